#pragma once

#include "CMarkup.h"

class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;

// Builds a control tree from a skin: a file name below the resource path, or the XML text itself
// when it starts with '<'. The root element "Window" carries the window's settings (size,
// caption, sizebox, mininfo, maxinfo, roundcorner and the default colours; dpi_ forms are scaled)
// and holds <Font>, <Default> and <Include> elements besides the controls.
class CDialogBuilder {
public:
    CControlUI* Create(LPCTSTR xml, LPCTSTR type = nullptr, IDialogBuilderCallback* pCallback = nullptr,
                       CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
    CControlUI* Create(LPCTSTR xml, IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                       CControlUI* pParent = nullptr);

    const CMarkup& GetMarkup() const { return m_xml; }
    LPCTSTR GetLastErrorMessage() const { return m_xml.GetLastErrorMessage(); }

    // The standard control for a skin element name ("Button", "VerticalLayout", ...), or null.
    static CControlUI* CreateStandardControl(LPCTSTR pstrClass);

private:
    CControlUI* Parse(const CMarkupNode& root, CControlUI* pParent, CPaintManagerUI* pManager);
    void ApplyWindowAttributes(const CMarkupNode& window, CPaintManagerUI* pManager);

    CMarkup m_xml;
    IDialogBuilderCallback* m_pCallback = nullptr;
};
