#pragma once

#include "CHorizontalLayoutUI.h"

#include <functional>
#include <vector>

class CEditCtrlUI;
class DPopupEditBorderLayout;

// A selectable row of an option group (one selected row per group) that paints its text items itself and reports
// a selection through its callback. A row may carry a lots spinner and an order spinner (minus, edit, plus),
// shown only while the row is selected.
class DTradeLayout : public CHorizontalLayoutUI {
public:
    // (group, text of this row's first item, first text of the row of the group that was selected before)
    using SelectCallback = std::function<void(const CDuiString&, const CDuiString&, const CDuiString&)>;

    // Kinds of AddItem.
    static constexpr int kTextItem = 0;
    static constexpr int kLotsItem = 1;
    static constexpr int kOrderItem = 2;

    struct Item {
        RECT rc{}; // relative to the row
        POINT offset{};
        CDuiString text;
        CDuiString value; // painted only while the text is empty
        bool isEdit = false;
        UINT style = 0; // DT_ flags
    };

    // simulation: the simulation spinner images and the blue hot border instead of the trading ones.
    explicit DTradeLayout(bool simulation = false);
    ~DTradeLayout() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;

    // Leaves the old group and joins the new one; an empty name leaves the group.
    void SetOptionGroup(LPCTSTR name);
    void SetSelectCallback(SelectCallback callback) { m_callback = std::move(callback); }
    void SetNormalTextColor(DWORD colour);
    void SetHotTextColor(DWORD colour);
    void SetSelectedTextColor(DWORD colour);
    void SetHotBackColor(DWORD colour);
    void SetSelectedBackColor(DWORD colour);
    // A skin font index; the DPI set of the font (index + 2000) while the paint manager scales.
    void SetFont(int index);

    // Appends an item; kinds 1 and 2 also build the lots or the order spinner in the item's rectangle, whose edit
    // takes editAttributes.
    void AddItem(LPCTSTR text, LPCTSTR value, int kind, UINT style, RECT rc, POINT offset, LPCTSTR editAttributes);
    int GetItemCount() const { return static_cast<int>(m_rowItems.size()); }
    // Empty for an index out of range.
    CDuiString GetItemText(int index) const;
    CDuiString GetItemValue(int index) const;

    void Select(bool selected);
    bool IsSelected() const { return m_bSelected; }
    bool IsRowHot() const { return (m_uState & UISTATE_HOT) != 0; }
    bool Activate() override;

    // Steps or checks a spinner by the name of the control that asked.
    void OnSpinnerCommand(LPCTSTR name);
    CEditCtrlUI* GetLotsEdit() const { return m_lots.edit; }
    CEditCtrlUI* GetOrderEdit() const { return m_order.edit; }

    void DoEvent(TEventUI& event) override;
    void PaintBkColor(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    struct Spinner {
        DPopupEditBorderLayout* frame = nullptr;
        CEditCtrlUI* edit = nullptr;
    };

    void AddSpinner(int kind, const Item& item, LPCTSTR editAttributes);
    void ShowSpinners(bool visible);
    void ClearOthersOfGroup(CDuiString& previous);
    void SendActivate();
    int Scale(int value) const;
    int DpiFont(int index) const;

    bool m_bSimulation;
    bool m_bSelected = false;
    CDuiString m_sGroup;
    std::vector<Item> m_rowItems;
    Spinner m_lots;
    Spinner m_order;
    SelectCallback m_callback;
    UINT m_uState = 0;
    DWORD m_dwNormalTextColor = 0;
    DWORD m_dwHotTextColor = 0;
    DWORD m_dwSelectedTextColor = 0;
    DWORD m_dwHotBackColor = 0;
    DWORD m_dwSelectedBackColor = 0;
    int m_iFont = -1;
};
