#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One element of a parsed skin: its name, attributes in document order, text and children.
struct TMarkupElement {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::wstring text;
    std::vector<std::unique_ptr<TMarkupElement>> children;
    TMarkupElement* parent = nullptr;
};

// A light handle on an element of a CMarkup document; valid while the document lives.
class CMarkupNode {
public:
    CMarkupNode() = default;
    explicit CMarkupNode(const TMarkupElement* element) : m_element(element) {}

    bool IsValid() const { return m_element != nullptr; }
    CMarkupNode GetParent() const;
    CMarkupNode GetSibling() const;
    CMarkupNode GetChild() const;
    CMarkupNode GetChild(LPCTSTR name) const;
    bool HasChildren() const;
    bool HasAttributes() const;
    bool HasAttribute(LPCTSTR name) const;

    LPCTSTR GetName() const;
    LPCTSTR GetValue() const;
    int GetAttributeCount() const;
    LPCTSTR GetAttributeName(int index) const;
    LPCTSTR GetAttributeValue(int index) const;
    LPCTSTR GetAttributeValue(LPCTSTR name) const;

private:
    const TMarkupElement* m_element = nullptr;
};
