/*
 * Builds a tree of controls from XML, given either as text or as a file. Create loads the
 * document, applies the attributes of a Window root to the paint manager and hands the root to
 * Parse, which walks its children and calls itself for nested elements. Font, Default and Include
 * elements act on the manager or pull in other files; other names become controls, from the
 * built-in table first and then from the callback. Parse returns the first control of its level,
 * and the rest are reached through their parent. The document in m_xml has to stay loaded while
 * Parse walks it.
 */
#include "CDialogBuilder.h"

#include "CAttributeParser.h"
#include "CButtonUI.h"
#include "CCheckBoxUI.h"
#include "CChildLayoutUI.h"
#include "CComboUI.h"
#include "CDateTimeUI.h"
#include "CEditCtrlUI.h"
#include "CEditUI.h"
#include "CHorizontalLayoutUI.h"
#include "CLabelUI.h"
#include "CListHeaderItemUI.h"
#include "CListHeaderUI.h"
#include "CListLabelElementUI.h"
#include "CListTextElementUI.h"
#include "CListUI.h"
#include "COptionTabUI.h"
#include "COptionUI.h"
#include "CPaintManagerUI.h"
#include "CRichEditUI.h"
#include "CScrollBarUI.h"
#include "CTabLayoutUI.h"
#include "CTextUI.h"
#include "CVerticalLayoutUI.h"
#include "IDialogBuilderCallback.h"

#include <functional>
#include <string>
#include <utility>

// Looks the name up in a table that is built on the first call. The match is exact and
// case-sensitive, so "button" finds nothing. The caller owns the new control; null means an
// unknown name, which lets Parse ask the callback.
CControlUI* CDialogBuilder::CreateStandardControl(LPCTSTR pstrClass) {
    static const std::pair<const wchar_t*, std::function<CControlUI*()>> factories[] = {
        {L"Control", [] { return new CControlUI; }},
        {L"Container", [] { return new CContainerUI; }},
        {L"VerticalLayout", [] { return new CVerticalLayoutUI; }},
        {L"HorizontalLayout", [] { return new CHorizontalLayoutUI; }},
        {L"TabLayout", [] { return new CTabLayoutUI; }},
        {L"ChildLayout", [] { return new CChildLayoutUI; }},
        {L"Label", [] { return new CLabelUI; }},
        {L"Text", [] { return new CTextUI; }},
        {L"Button", [] { return new CButtonUI; }},
        {L"Option", [] { return new COptionUI; }},
        {L"OptionTab", [] { return new COptionTabUI; }},
        {L"CheckBox", [] { return new CCheckBoxUI; }},
        {L"Edit", [] { return new CEditUI; }},
        {L"EditCtrl", [] { return new CEditCtrlUI; }},
        {L"Combo", [] { return new CComboUI; }},
        {L"List", [] { return new CListUI; }},
        {L"ListHeader", [] { return new CListHeaderUI; }},
        {L"ListHeaderItem", [] { return new CListHeaderItemUI; }},
        {L"ListLabelElement", [] { return new CListLabelElementUI; }},
        {L"ListTextElement", [] { return new CListTextElementUI; }},
        {L"RichEdit", [] { return new CRichEditUI; }},
        {L"ScrollBar", [] { return new CScrollBarUI; }},
        {L"DateTime", [] { return new CDateTimeUI; }},
    };
    if (pstrClass == nullptr) {
        return nullptr;
    }
    for (const auto& factory : factories) {
        if (wcscmp(factory.first, pstrClass) == 0) {
            return factory.second();
        }
    }
    return nullptr;
}

CControlUI* CDialogBuilder::Create(LPCTSTR xml, IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                   CControlUI* pParent) {
    return Create(xml, nullptr, pCallback, pManager, pParent);
}

// The unnamed second argument is ignored; the overload above passes null for it.
CControlUI* CDialogBuilder::Create(LPCTSTR xml, LPCTSTR, IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                   CControlUI* pParent) {
    if (xml == nullptr || *xml == L'\0') {
        return nullptr;
    }
    bool loaded = false;
    // Only the very first character decides: text that starts with a space or line break before
    // its first tag is taken for a file name.
    if (*xml == L'<') {
        loaded = m_xml.Load(xml);
    } else {
        const std::wstring name(xml);
        const bool absolute = name.size() > 1 && (name[1] == L':' || (name[0] == L'\\' && name[1] == L'\\'));
        const std::wstring path = absolute ? name : std::wstring(CPaintManagerUI::GetResourcePath().GetData()) + name;
        loaded = m_xml.LoadFromFile(path.c_str());
    }
    if (!loaded) {
        return nullptr;
    }
    // Kept in a member because Parse needs it at each level and passes it on to included files.
    m_pCallback = pCallback;
    CMarkupNode root = m_xml.GetRoot();
    // A Window root configures the manager only when the tree is built without a parent. A file
    // included into an existing container leaves the window's size, caption and colours alone. The
    // root itself never becomes a control, as Parse begins with its children.
    if (wcscmp(root.GetName(), L"Window") == 0 && pManager != nullptr && pParent == nullptr) {
        ApplyWindowAttributes(root, pManager);
    }
    return Parse(root, pParent, pManager);
}

void CDialogBuilder::ApplyWindowAttributes(const CMarkupNode& window, CPaintManagerUI* pManager) {
    for (int i = 0; i < window.GetAttributeCount(); ++i) {
        std::wstring name = window.GetAttributeName(i);
        std::wstring value = window.GetAttributeValue(i);
        // Matches the prefix only at the start of the name. For example, dpi_size becomes size
        // with a value scaled by the manager, so the branches below serve both spellings. Names
        // that match no branch are ignored.
        if (name.rfind(L"dpi_", 0) == 0) {
            name = name.substr(4);
            value = pManager->ScaleAttributeValue(name.c_str(), value.c_str());
        }
        const wchar_t* v = value.c_str();
        if (name == L"size") {
            const SIZE size = CAttributeParser::ParseSize(v);
            pManager->SetInitSize(size.cx, size.cy);
        } else if (name == L"sizebox") {
            pManager->SetSizeBox(CAttributeParser::ParseRect(v));
        } else if (name == L"caption") {
            pManager->SetCaptionRect(CAttributeParser::ParseRect(v));
        } else if (name == L"roundcorner") {
            const SIZE size = CAttributeParser::ParseSize(v);
            pManager->SetRoundCorner(size.cx, size.cy);
        } else if (name == L"mininfo") {
            const SIZE size = CAttributeParser::ParseSize(v);
            pManager->SetMinInfo(size.cx, size.cy);
        } else if (name == L"maxinfo") {
            const SIZE size = CAttributeParser::ParseSize(v);
            pManager->SetMaxInfo(size.cx, size.cy);
        } else if (name == L"defaultfontcolor") {
            pManager->SetDefaultFontColor(CAttributeParser::ParseColor(v));
        } else if (name == L"disabledfontcolor") {
            pManager->SetDefaultDisabledColor(CAttributeParser::ParseColor(v));
        } else if (name == L"selectedcolor") {
            pManager->SetDefaultSelectedBkColor(CAttributeParser::ParseColor(v));
        }
    }
}

// Each new control goes through a fixed order: create, build its children, add it to the parent,
// set the manager, apply defaults, apply its own attributes. The result of the recursive call can
// be dropped because the children are already held by their parent.
CControlUI* CDialogBuilder::Parse(const CMarkupNode& root, CControlUI* pParent, CPaintManagerUI* pManager) {
    CControlUI* first = nullptr;
    for (CMarkupNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        const wchar_t* cls = node.GetName();
        if (wcscmp(cls, L"Image") == 0) {
            continue;
        }
        if (wcscmp(cls, L"Font") == 0) {
            if (pManager != nullptr) {
                const wchar_t* face = node.GetAttributeValue(L"name");
                const int size = CAttributeParser::ParseInt(node.GetAttributeValue(L"size"));
                const bool bold = CAttributeParser::ParseBool(node.GetAttributeValue(L"bold"));
                const bool underline = CAttributeParser::ParseBool(node.GetAttributeValue(L"underline"));
                const bool italic = CAttributeParser::ParseBool(node.GetAttributeValue(L"italic"));
                const wchar_t* id = node.GetAttributeValue(L"id");
                // A font without an id can't be registered but may still become the default below.
                // A size that parses to zero or less is replaced by 12 in both cases.
                if (id != nullptr) {
                    pManager->AddFont(CAttributeParser::ParseInt(id), face != nullptr ? face : L"",
                                      size > 0 ? size : 12, bold, underline, italic);
                }
                if (CAttributeParser::ParseBool(node.GetAttributeValue(L"default"))) {
                    pManager->SetDefaultFont(face != nullptr ? face : L"", size > 0 ? size : 12, bold, underline,
                                             italic);
                }
            }
            continue;
        }
        if (wcscmp(cls, L"Default") == 0) {
            if (pManager != nullptr) {
                const wchar_t* name = node.GetAttributeValue(L"name");
                const wchar_t* value = node.GetAttributeValue(L"value");
                // The list is looked up when a control gets its attributes, so a Default element
                // has no effect on controls finished before it in the document.
                if (name != nullptr && value != nullptr) {
                    pManager->AddDefaultAttributeList(name, value);
                }
            }
            continue;
        }
        if (wcscmp(cls, L"Include") == 0) {
            const wchar_t* source = node.GetAttributeValue(L"source");
            if (source == nullptr) {
                continue;
            }
            int count = 1;
            if (const wchar_t* c = node.GetAttributeValue(L"count")) {
                // Limits the repeats to 0 to 100: a count of 250 gives 100, and -3 gives 0, which
                // includes nothing. Without the attribute the file is included once.
                count = std::max(0, std::min(100, CAttributeParser::ParseInt(c)));
            }
            for (int i = 0; i < count; ++i) {
                // A separate builder is needed because Create loads into m_xml; reusing this one
                // would replace the document that node is still walking.
                CDialogBuilder builder;
                CControlUI* included = builder.Create(source, nullptr, m_pCallback, pManager, pParent);
                if (first == nullptr) {
                    first = included;
                }
            }
            continue;
        }

        // Without a parent only the first control can be handed back; further ones are skipped.
        if (pParent == nullptr && first != nullptr) {
            continue;
        }
        CControlUI* pControl = CreateStandardControl(cls);
        // The callback is asked only for names the table lacks, so it can't replace a built-in
        // class. If it has no answer either, the element is skipped together with everything
        // inside it.
        if (pControl == nullptr && m_pCallback != nullptr) {
            pControl = m_pCallback->CreateControl(cls);
        }
        if (pControl == nullptr) {
            continue;
        }
        // Set before the attributes are applied further down, so the callback is already in place
        // when they arrive.
        if (auto* child = static_cast<CChildLayoutUI*>(pControl->GetInterface(L"ChildLayout"))) {
            child->SetBuilderCallback(m_pCallback);
        }
        // Children first, while this control has no manager yet, so nothing is initialised before
        // the whole tree is attached.
        if (node.HasChildren()) {
            Parse(node, pControl, pManager);
        }
        if (pParent != nullptr) {
            auto* container = static_cast<CContainerUI*>(pParent->GetInterface(L"IContainer"));
            // Fails when the parent is no container or refuses the control. Nobody else holds the
            // control then, so it is deleted here, and it can't become the returned first one
            // either.
            if (container == nullptr || !container->Add(pControl)) {
                delete pControl;
                continue;
            }
        }
        if (pManager != nullptr) {
            // Comes before any attribute, since dpi_ values need the manager's scale. The parent
            // passed is the one the control already has, and false holds back initialisation while
            // the tree is incomplete.
            pControl->SetManager(pManager, pControl->GetParent(), false);
            // Looked up by the element name in the XML, not by GetClass(), so a control made by
            // the callback can have defaults too.
            if (const wchar_t* defaults = pManager->GetDefaultAttributeList(cls)) {
                pControl->ApplyAttributeList(defaults);
            }
        }
        // Runs after the defaults, so a value written on the element overrides the one from its
        // Default list. Without a manager the attributes are still set, and dpi_ ones wait in the
        // control.
        for (int i = 0; i < node.GetAttributeCount(); ++i) {
            pControl->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
        }
        if (first == nullptr) {
            first = pControl;
        }
    }
    // Null when this level produced no control, for instance when it holds only fonts and
    // defaults.
    return first;
}
