#pragma once

#include "CContainerUI.h"

class IDialogBuilderCallback;

// Builds a second skin file (attribute "xml") into itself when it is initialised; the window's
// control factory, when the skin was built with one, serves that skin too.
class CChildLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void Init() override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    void SetChildLayoutXML(LPCTSTR pXML);
    CDuiString GetChildLayoutXML() const { return m_pstrXMLFile; }
    void SetBuilderCallback(IDialogBuilderCallback* pCallback) { m_pCallback = pCallback; }

private:
    CDuiString m_pstrXMLFile;
    IDialogBuilderCallback* m_pCallback = nullptr;
};
