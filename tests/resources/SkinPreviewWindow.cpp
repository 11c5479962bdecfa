#include "SkinPreviewWindow.h"

#include "CChildLayoutUI.h"
#include "CEditCtrlUI.h"
#include "CHorizontalLayoutUI.h"
#include "CVerticalLayoutUI.h"
#include "DButtonDeal.h"

HWND SkinPreviewWindow::CreatePopup() {
    return Create(nullptr, m_class.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0);
}

void SkinPreviewWindow::PreInitWindow() {
    if (m_dpi > 100) {
        m_PaintManager.SetDPIScale(m_dpi);
    }
}

CControlUI* SkinPreviewWindow::CreateControl(LPCTSTR pstrClass) {
    const std::wstring cls(pstrClass);
    if (cls == L"DEditBorderLayout" || cls == L"TitleRowLayout") {
        return new CHorizontalLayoutUI;
    }
    if (cls == L"DuiSmartKeyBoard") {
        return new CEditCtrlUI;
    }
    if (cls == L"ButtonDeal") {
        return new DButtonDeal(false);
    }
    if (cls == L"CloseButton") {
        return new CButtonUI;
    }
    if (cls == L"QueryContainer") {
        auto* container = new CChildLayoutUI;
        container->SetChildLayoutXML(L"QueryContainerCTP.xml");
        return container;
    }
    for (const wchar_t* list : {L"DTradeCtpPositionList", L"DTradeCtpHangList", L"DTradeCtpDealList", L"DPosition",
                                L"DQueryDrwt", L"DQueryDrcj", L"DHangOrder", L"DAsset", L"DTradeCtpNetList"}) {
        if (cls == list) {
            return new CVerticalLayoutUI;
        }
    }
    return nullptr;
}

std::wstring UseProgramResourceFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1) + L"resource\\";
    CPaintManagerUI::SetResourcePath(folder.c_str());
    return folder;
}
