#pragma once

#include "WindowImplBase.h"

#include <string>

// A borderless window that builds one of the program's skins at a DPI percentage, the way the program's own DuiLib
// windows do. The order buttons are the program's own; its other control classes are not part of this test, so their
// skin tags are built as stand-ins of the same kind: layouts for the lists and the query container (which builds its
// own skin file, as the real one does), an edit for the code box and a horizontal layout for the edit frames.
class SkinPreviewWindow : public WindowImplBase {
public:
    SkinPreviewWindow(const wchar_t* skin, const wchar_t* windowClass, int dpi)
        : m_skin(skin), m_class(windowClass), m_dpi(dpi) {}

    HWND CreatePopup();
    CControlUI* CreateControl(LPCTSTR pstrClass) override;

    template <typename T> T* Find(const wchar_t* name) { return static_cast<T*>(m_PaintManager.FindControl(name)); }

protected:
    LPCTSTR GetWindowClassName() const override { return m_class.c_str(); }
    CDuiString GetSkinFile() override { return CDuiString(m_skin.c_str()); }
    void PreInitWindow() override;
    void OnFinalMessage(HWND) override {}

private:
    std::wstring m_skin;
    std::wstring m_class;
    int m_dpi;
};

// The folder beside the test binary that holds the skins, made DuiLib's resource path.
std::wstring UseProgramResourceFolder();
