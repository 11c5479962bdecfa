#pragma once

#include "CLabelUI.h"

class CDateTimeWnd;

// A date field. It shows the date as yyyy-mm-dd; while it has the focus a native date picker
// (with its drop-down calendar) sits over it. A change sends "datetimechange".
class CDateTimeUI : public CLabelUI {
    friend class CDateTimeWnd;

public:
    CDateTimeUI();
    ~CDateTimeUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    SYSTEMTIME& GetTime();
    void SetTime(SYSTEMTIME* pst);
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void UpdateText();
    HWND GetNativeHWND() const;

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;

private:
    void OpenPicker();
    void ClosePicker();

    SYSTEMTIME m_sysTime{};
    bool m_bReadOnly = false;
    CDateTimeWnd* m_pWindow = nullptr;
};
