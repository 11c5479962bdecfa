#pragma once

#include "WindowImplBase.h"

#include <string>
#include <vector>

// A popup that builds a skin given as XML text at a DPI percentage, makes the trading window's own layout classes
// for their tags, and records the notifications it receives (type and sender name).
class ControlHostWindow : public WindowImplBase {
public:
    ControlHostWindow(std::wstring xml, int dpi) : m_xml(std::move(xml)), m_dpi(dpi) {}

    HWND CreatePopup();
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    void Notify(TNotifyUI& msg) override;

    template <typename T> T* Find(const wchar_t* name) { return dynamic_cast<T*>(m_PaintManager.FindControl(name)); }
    // How many notifications of the type the control sent.
    int CountOf(const wchar_t* type, const CControlUI* sender) const;

    struct Recorded {
        std::wstring type;
        const CControlUI* sender;
    };
    std::vector<Recorded> notifications;

protected:
    LPCTSTR GetWindowClassName() const override { return L"DuiControlTestHost"; }
    CDuiString GetSkinFile() override { return CDuiString(m_xml.c_str()); }
    void PreInitWindow() override;
    void OnFinalMessage(HWND) override {}

private:
    std::wstring m_xml;
    int m_dpi;
};
