/*
 * Gives read access to a parsed tree through small handles that each point at one element without
 * owning it. A handle with no element can still be used: navigation yields an empty node, counts
 * yield 0 and strings yield null, so a chain of lookups needs just one check at its end. Handles
 * and the strings they return last only as long as the tree that CMarkup holds.
 */
#include "CMarkupNode.h"

CMarkupNode CMarkupNode::GetParent() const {
    return CMarkupNode(m_element != nullptr ? m_element->parent : nullptr);
}

// An element does not store its own position, so the parent's children are searched from the front
// on each call; stepping through a long list this way takes quadratic time. The root and a last
// child give an empty node.
CMarkupNode CMarkupNode::GetSibling() const {
    if (m_element == nullptr || m_element->parent == nullptr) {
        return CMarkupNode();
    }
    const auto& siblings = m_element->parent->children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i) {
        if (siblings[i].get() == m_element) {
            return CMarkupNode(siblings[i + 1].get());
        }
    }
    return CMarkupNode();
}

CMarkupNode CMarkupNode::GetChild() const {
    if (m_element == nullptr || m_element->children.empty()) {
        return CMarkupNode();
    }
    return CMarkupNode(m_element->children.front().get());
}

CMarkupNode CMarkupNode::GetChild(LPCTSTR name) const {
    if (m_element != nullptr && name != nullptr) {
        for (const auto& child : m_element->children) {
            if (child->name == name) {
                return CMarkupNode(child.get());
            }
        }
    }
    return CMarkupNode();
}

bool CMarkupNode::HasChildren() const {
    return m_element != nullptr && !m_element->children.empty();
}

bool CMarkupNode::HasAttributes() const {
    return m_element != nullptr && !m_element->attributes.empty();
}

bool CMarkupNode::HasAttribute(LPCTSTR name) const {
    // An attribute written as `a=""` counts as present, since its value is an empty string and not
    // null.
    return GetAttributeValue(name) != nullptr;
}

LPCTSTR CMarkupNode::GetName() const {
    return m_element != nullptr ? m_element->name.c_str() : nullptr;
}

LPCTSTR CMarkupNode::GetValue() const {
    return m_element != nullptr ? m_element->text.c_str() : nullptr;
}

int CMarkupNode::GetAttributeCount() const {
    return m_element != nullptr ? static_cast<int>(m_element->attributes.size()) : 0;
}

LPCTSTR CMarkupNode::GetAttributeName(int index) const {
    if (index < 0 || index >= GetAttributeCount()) {
        return nullptr;
    }
    return m_element->attributes[static_cast<size_t>(index)].first.c_str();
}

LPCTSTR CMarkupNode::GetAttributeValue(int index) const {
    if (index < 0 || index >= GetAttributeCount()) {
        return nullptr;
    }
    return m_element->attributes[static_cast<size_t>(index)].second.c_str();
}

// Names are compared with case, and the first match wins when a name is repeated.
LPCTSTR CMarkupNode::GetAttributeValue(LPCTSTR name) const {
    if (m_element == nullptr || name == nullptr) {
        return nullptr;
    }
    for (const auto& attribute : m_element->attributes) {
        if (attribute.first == name) {
            return attribute.second.c_str();
        }
    }
    return nullptr;
}
