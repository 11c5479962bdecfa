/*
 * Runs the popup list of a combo as a window with its own paint manager. Init works out size and
 * place and creates the window; WM_CREATE then builds a vertical layout and adds the combo's own
 * item pointers to it. The items are on loan, so ReturnItems must empty the layout and point them
 * back at the combo before either side is destroyed. Closing is posted rather than done inside a
 * handler, and the object deletes itself in OnFinalMessage. After Detach m_pOwner is null, which
 * the closing paths check for.
 */
#include "CComboWnd.h"

#include "CComboUI.h"
#include "CListElementUI.h"
#include "CScrollBarUI.h"
#include "CVerticalLayoutUI.h"

#include <windowsx.h>

#include <algorithm>

bool CComboWnd::Init() {
    CPaintManagerUI* ownerManager = m_pOwner->GetManager();
    m_iOldSel = m_pOwner->GetCurSel();
    const RECT owner = m_pOwner->GetPos();
    const SIZE drop = m_pOwner->GetDropBoxSize();
    int height = drop.cy;
    if (height <= 0) {
        const SIZE available{owner.right - owner.left, 9999};
        int rows = 0;
        // Only visible items count towards the ten rows: three rows of 20 give 60, twelve give
        // 200.
        for (int i = 0; i < m_pOwner->GetCount() && rows < 10; ++i) {
            CControlUI* item = m_pOwner->GetItemAt(i);
            if (item->IsVisible()) {
                SIZE size = item->EstimateSize(available);
                if (size.cy == 0) {
                    // An item that reports no height gets one line of the list font plus 8, so a
                    // font 16 high makes a row of 24.
                    size.cy = ownerManager->GetFontInfo(m_pOwner->GetListInfo()->nFont)->tm.tmHeight + 8;
                }
                height += size.cy;
                ++rows;
            }
        }
        // Room for the default inset of 1 at the top and at the bottom.
        height += 2;
    }
    RECT rc{owner.left, owner.bottom, drop.cx > 0 ? owner.left + drop.cx : owner.right, owner.bottom + height};
    // The combo's rectangle is relative to its window, while a popup is placed in screen
    // coordinates; the 2 converts both corners.
    MapWindowPoints(ownerManager->GetPaintWindow(), HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    // Open upwards when there is no room below.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &monitor);
    if (rc.bottom > monitor.rcWork.bottom) {
        POINT top{owner.left, owner.top};
        ClientToScreen(ownerManager->GetPaintWindow(), &top);
        // The list's lower edge goes to the combo's top: with that at y = 900 on the screen and a
        // height of 200 the list spans 700 to 900.
        rc.bottom = top.y;
        rc.top = top.y - height;
    }
    // WM_CREATE is handled inside this call, so the layout is filled by the time Create returns.
    if (Create(ownerManager->GetPaintWindow(), nullptr, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, rc) == nullptr) {
        return false;
    }
    ::ShowWindow(m_hWnd, SW_SHOW);
    // Keep the caption of the window below looking active while the list has the focus.
    HWND top = GetAncestor(ownerManager->GetPaintWindow(), GA_ROOT);
    ::SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    return true;
}

LPCTSTR CComboWnd::GetWindowClassName() const {
    return L"ComboWnd";
}

UINT CComboWnd::GetClassStyle() const {
    return CS_DBLCLKS;
}

// Scrolls by the least distance that brings the item inside the inset area: an item at 150 to 170
// in an area ending at 160 scrolls by 10. Item positions already include the current scrolling, so
// they compare directly with the area.
void CComboWnd::EnsureVisible(int iIndex) {
    if (m_pLayout == nullptr || m_pOwner == nullptr) {
        return;
    }
    CControlUI* item = m_pOwner->GetItemAt(iIndex);
    if (item == nullptr) {
        return;
    }
    const RECT pos = item->GetPos();
    RECT area = m_pLayout->GetPos();
    const RECT inset = m_pLayout->GetInset();
    area.top += inset.top;
    area.bottom -= inset.bottom;
    int offset = 0;
    if (pos.top < area.top) {
        offset = pos.top - area.top;
    } else if (pos.bottom > area.bottom) {
        offset = pos.bottom - area.bottom;
    }
    if (offset != 0) {
        SIZE scroll = m_pLayout->GetScrollPos();
        scroll.cy += offset;
        m_pLayout->SetScrollPos(scroll);
    }
}

// Runs more than once in some closings (WM_CLOSE, then OnFinalMessage); the later call finds the
// layout empty and sets the same values again.
void CComboWnd::ReturnItems() {
    if (m_pOwner == nullptr || m_pLayout == nullptr) {
        return;
    }
    m_pLayout->RemoveAll();
    // Adding the items to the layout made it their parent and gave them the popup's manager; this
    // puts the combo and its manager back.
    m_pOwner->SetManager(m_pOwner->GetManager(), m_pOwner->GetParent(), false);
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
        m_pOwner->GetItemAt(i)->SetPos(RECT{}, false);
    }
}

LRESULT CComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_CREATE: {
        m_pm.Init(m_hWnd);
        m_pm.UseParentResource(m_pOwner->GetManager());
        m_pLayout = new CVerticalLayoutUI;
        m_pLayout->SetManager(&m_pm, nullptr, false);
        // The combo owns the items, so the layout must not delete them in RemoveAll or in its
        // destructor.
        m_pLayout->SetAutoDestroy(false);
        m_pLayout->ApplyAttributeList(
            L"bkcolor=\"0xFFFFFFFF\" bordersize=\"1\" bordercolor=\"0xFFC6C7D2\" inset=\"1,1,1,1\"");
        // Applied after the defaults, so the combo's own attributes override them.
        m_pLayout->ApplyAttributeList(m_pOwner->GetDropBoxAttributeList());
        m_pLayout->EnableScrollBar();
        for (int i = 0; i < m_pOwner->GetCount(); ++i) {
            m_pLayout->Add(m_pOwner->GetItemAt(i));
        }
        m_pm.AttachDialog(m_pLayout);
        EnsureVisible(m_pOwner->GetCurSel());
        return 0;
    }
    case WM_CLOSE:
        ReturnItems();
        if (m_pOwner != nullptr) {
            m_pOwner->SetFocus();
        }
        break;
    case WM_LBUTTONUP: {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Looked up before the manager handles the release, which may change what lies under the
        // mouse.
        CControlUI* control = m_pm.FindControl(pt);
        LRESULT lRes = 0;
        m_pm.MessageHandler(uMsg, wParam, lParam, lRes);
        if (control != nullptr && control->GetInterface(L"ListItem") != nullptr) {
            PostMessage(WM_CLOSE);
        }
        return lRes;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE || wParam == VK_RETURN) {
            // Escape puts the selection back as it was when the list opened.
            if (wParam == VK_ESCAPE && m_pOwner != nullptr) {
                // This sends "itemselect" again if the selection had moved: opened on 1 and moved
                // to 3, Escape reports 1 as new and 3 as old.
                m_pOwner->SelectItem(m_iOldSel, false);
            }
            PostMessage(WM_CLOSE);
        } else if (m_pOwner != nullptr) {
            TEventUI event;
            event.Type = UIEVENT_KEYDOWN;
            event.chKey = static_cast<wchar_t>(wParam);
            event.wParam = wParam;
            event.lParam = lParam;
            event.dwTimestamp = GetTickCount();
            // The popup has the keyboard focus, so the remaining keys are passed to the combo,
            // whose DoEvent moves the selection.
            m_pOwner->DoEvent(event);
            EnsureVisible(m_pOwner->GetCurSel());
        }
        return 0;
    case WM_KILLFOCUS:
        // For this message wParam is the window that gets the focus; the list closes when that is
        // any other window or none.
        if (m_hWnd != reinterpret_cast<HWND>(wParam)) {
            PostMessage(WM_CLOSE);
        }
        break;
    default:
        break;
    }
    LRESULT lRes = 0;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) {
        return lRes;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CComboWnd::OnFinalMessage(HWND) {
    ReturnItems();
    // The owner is still set when the popup closed by itself; then the combo has to forget the
    // window and drop its pushed look here. After CloseDropDown it is null and the combo is left
    // alone.
    if (m_pOwner != nullptr) {
        m_pOwner->m_pWindow = nullptr;
        m_pOwner->m_uButtonState &= ~UISTATE_PUSHED;
        m_pOwner->Invalidate();
    }
    // The manager deletes the (now empty) layout with itself.
    delete this;
}
