#pragma once

#include "WindowImplBase.h"

#include "CStringT.h"

struct CThostFtdcInstrumentField;
struct _PARAM_INSTRUMENT_QUOTE_;
class DTradeSetLayout;

// The content of the simulated-trading instrument chooser (DSimMoxInstrumentCTP.xml), a child of its host
// dialog: an exchange, then a product, then a contract, with a note line on the picked contract. Every selected
// contract is stored in the caller's record; the host is asked to end with OK (confirm, or activating a contract
// row) or Cancel (close, cancel). Lives as long as its window.
class DMoxInstrument : public WindowImplBase {
public:
    // The record may be null: then nothing is stored.
    explicit DMoxInstrument(_PARAM_INSTRUMENT_QUOTE_* param);

    // Height of the strip at the top that drags the host, at 100 %.
    static constexpr int kCaptionHeight = 35;

    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    void Notify(TNotifyUI& msg) override;

    // Appends an option row of the list's group; a row that is not selectable is a contract row, whose
    // activation confirms the choice.
    void AddRow(DTradeSetLayout* list, LPCTSTR text, LPCTSTR value, bool selectable);
    void OnRowSelected(const CDuiString& group, const CDuiString& text, const CDuiString& previous);
    void ShowOptionNote(const CThostFtdcInstrumentField& instrument);

protected:
    LPCTSTR GetWindowClassName() const override { return L"DSimMoxInstrumentCTP"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DSimMoxInstrumentCTP.xml"); }
    void OnFinalMessage(HWND hWnd) override;
    void PreInitWindow() override;
    void InitWindow() override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    DTradeSetLayout* FindList(const wchar_t* name) const;
    void FillVarieties(const CDuiString& marketName);
    void FillCodes();
    void ShowCodeNote();
    void SetNote(const CString& note);
    void EndHost(LPARAM ok);

    _PARAM_INSTRUMENT_QUOTE_* m_pParam;
};
