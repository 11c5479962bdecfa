/*
 * Fills a container from a second skin file. SetAttribute or SetChildLayoutXML only stores the
 * file name; Init does the building, so the name and the callback must be set before it runs.
 */
#include "CChildLayoutUI.h"

#include "CDialogBuilder.h"

LPCTSTR CChildLayoutUI::GetClass() const {
    return L"ChildLayoutUI";
}

LPVOID CChildLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"ChildLayout") == 0) {
        return this;
    }
    return CContainerUI::GetInterface(pstrName);
}

void CChildLayoutUI::Init() {
    // The count test keeps a repeated Init from building the skin twice, and leaves children added
    // by other means alone.
    if (!m_pstrXMLFile.IsEmpty() && GetCount() == 0) {
        CDialogBuilder builder;
        CControlUI* child = builder.Create(m_pstrXMLFile, nullptr, m_pCallback, m_pManager);
        if (child != nullptr) {
            Add(child);
        }
    }
    CContainerUI::Init();
}

void CChildLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && wcscmp(pstrName, L"xml") == 0) {
        SetChildLayoutXML(pstrValue);
        return;
    }
    CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CChildLayoutUI::SetChildLayoutXML(LPCTSTR pXML) {
    m_pstrXMLFile = pXML;
}
