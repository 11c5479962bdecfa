#pragma once

#include "CHorizontalLayoutUI.h"
#include "INotifyUI.h"

class CEditCtrlUI;

// The frame around an input field, lit in its own hot colour while the mouse is over it or its edit has the
// focus. A short timer runs while lit and puts the border out once the cursor has left and the edit has lost the
// focus, or at once when the edit is disabled. The skin names its colour "hotbordercolor".
class DEditBorderLayout : public CHorizontalLayoutUI, public INotifyUI {
public:
    DEditBorderLayout() = default;
    ~DEditBorderLayout() override;

    static constexpr UINT kHotTimer = 100;
    static constexpr UINT kHotTimerMs = 20;

    // The edit whose state drives the border; not owned.
    void SetEdit(CEditCtrlUI* edit) { m_pEdit = edit; }
    void SetHotBorderColor(DWORD colour) { m_dwHotColour = colour; }
    DWORD GetHotBorderColor() const { return m_dwHotColour; }
    bool IsBorderHot() const { return m_bBorderHot; }
    // Only an existing, enabled edit lights the border.
    bool IsEditEnabled() const;

    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintBorder(HDC hDC) override;
    void Notify(TNotifyUI& msg) override;

protected:
    // The border's own part of an event: the timer tick, mouse input passed on while the layout takes none, and
    // the mouse entering (which repaints once more when repaintOnEnter). False when the event stops here.
    bool RunHotSteps(TEventUI& event, bool repaintOnEnter);

private:
    void TurnHotOn();
    void TurnHotOff();
    // The tick of the hot timer; false when the event stops here.
    bool OnHotTick();

    DWORD m_dwHotColour = 0;
    bool m_bBorderHot = false;
    CEditCtrlUI* m_pEdit = nullptr;
};
