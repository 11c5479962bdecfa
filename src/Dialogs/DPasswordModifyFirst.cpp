/*
 * Runs the modal window that changes the trading password at first login. Run creates the window,
 * hands it the credentials and blocks in ShowModal; the confirm button leads to Submit, which
 * validates the fields, resets the result shared through CCtpTradeDataMgr to -1 and sends the
 * change. From then on a window timer calls PollAnswer until that result is 0 or more. The object
 * frees itself with its window, so control over its lifetime passes from Run to OnFinalMessage
 * once a window exists.
 */
#include "DPasswordModifyFirst.h"

#include "CControlUI.h"
#include "CCtpTradeDataMgr.h"
#include "ColorConfig.h"
#include "CtpRecords.h"
#include "DialogMessages.h"
#include "ResLoadColor.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "WipeSecret.h"

namespace {

constexpr wchar_t kIncomplete[] = L"还没有填写完整，请重新填写";
constexpr wchar_t kMismatch[] = L"新密码与确认密码不一致，请重新输入";
constexpr wchar_t kTooLong[] = L"您输入的新密码超过允许的最大长度，请检查后重新输入";
constexpr wchar_t kChanged[] = L"交易密码修改成功, 请重新登录";
constexpr wchar_t kNoFront[] = L"连接交易服务器失败";

// The new password goes out in GBK, whole or not at all; its field keeps the last byte for the terminating zero.
constexpr size_t kMaxPasswordBytes = sizeof(CThostFtdcUserPasswordUpdateField::NewPassword) - 1;

} // namespace

DUI_BEGIN_MESSAGE_MAP(DPasswordModifyFirst, WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

DPasswordModifyFirst::DPasswordModifyFirst() = default;

// Covers the exits that PollAnswer's success branch does not: after a cancel or Escape the old
// password is still in the member until the object goes.
DPasswordModifyFirst::~DPasswordModifyFirst() {
    WipeSecret(m_strOldPassword);
}

// The object must come from the heap, because OnFinalMessage ends in delete this. Once ShowModal
// returns, the pointer may already dangle, so nothing may touch the window after it.
int DPasswordModifyFirst::Run(HWND parent, const std::string& account, const std::string& oldPassword) {
    // OnFinalMessage clears this flag through m_pAlive. It is linked before Create because Create
    // itself may already destroy a half-made window.
    bool alive = true;
    auto* window = new DPasswordModifyFirst();
    window->m_pAlive = &alive;
    if (window->Create(parent, L"", WS_POPUP | WS_VISIBLE, 0) == nullptr) {
        // A window that failed after it existed has taken its object with it.
        if (alive) {
            // Still alive means OnFinalMessage never ran and nothing else will free the object;
            // deleting it after OnFinalMessage would be a double delete.
            delete window;
        }
        return 0;
    }
    window->CenterWindow();
    // Has to happen before the user can click confirm, as Submit sends nothing while either string
    // is empty.
    window->SetCredentials(account, oldPassword);
    return static_cast<int>(window->ShowModal());
}

void DPasswordModifyFirst::SetCredentials(const std::string& account, const std::string& oldPassword) {
    m_strAccount = account;
    // Wiped before the assignment, which may move to a new buffer and release the old one with its
    // text still in it.
    WipeSecret(m_strOldPassword);
    m_strOldPassword = oldPassword;
}

// The order matters: the base class and the m_pAlive write both need the object, so the delete
// comes last.
void DPasswordModifyFirst::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    if (m_pAlive != nullptr) {
        *m_pAlive = false;
    }
    delete this;
}

LRESULT DPasswordModifyFirst::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // Set before the base OnCreate, which builds the controls from the skin file and needs to know
    // where to find it.
    CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"resource\\");
    return WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
}

void DPasswordModifyFirst::PreInitWindow() {
    if (TerminalScalePercent() > 100) {
        m_PaintManager.SetDPIScale(TerminalScalePercent());
    }
}

void DPasswordModifyFirst::InitWindow() {
    // PollAnswer reads -1 as "no answer yet", so this clears whatever an earlier change left in
    // the shared manager.
    CCtpTradeDataMgr::GetInstance()->SetPasswordUpdateResult(-1, std::string());
    Recolour();
}

void DPasswordModifyFirst::Recolour() {
    // Only skin 2 is passed on as 2; any other setting falls back to 1.
    ResLoadColor::SetControlColor(ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? 2 : 1, &m_PaintManager);
}

void DPasswordModifyFirst::ShowTradingPasswordLine() {
    if (CControlUI* line = m_PaintManager.FindControl(L"password_modify_trade_line")) {
        line->SetVisible(true);
    }
    if (CControlUI* line = m_PaintManager.FindControl(L"password_modify_money_line")) {
        line->SetVisible(false);
    }
}

// A missing edit reads as empty text, which ValidateNewPassword then reports as an incomplete
// form.
CDuiString DPasswordModifyFirst::EditText(const wchar_t* name) const {
    CControlUI* edit = m_PaintManager.FindControl(name);
    return edit != nullptr ? edit->GetText() : CDuiString();
}

void DPasswordModifyFirst::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && msg.pSender != nullptr &&
        msg.pSender->GetName() == L"password_modify_trade") {
        m_nMode = kTradingPassword;
        ShowTradingPasswordLine();
    }
    // Forwarded in every case: the base class dispatches through the message map, which is how
    // clicks reach OnClick.
    WindowImplBase::Notify(msg);
}

void DPasswordModifyFirst::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString name = msg.pSender->GetName();
    if (name == L"password_modify_close" || name == L"password_modify_cancel") {
        Close(0);
    } else if (name == L"password_modify_clear") {
        if (m_nMode == kTradingPassword) {
            ClearPasswordFields();
        }
    } else if (name == L"password_modify_confirm") {
        Submit();
    }
}

void DPasswordModifyFirst::ClearPasswordFields() {
    for (const wchar_t* edit : {L"password_modify_old_pw", L"password_modify_new_pw", L"password_modify_confirm_pw"}) {
        if (CControlUI* control = m_PaintManager.FindControl(edit)) {
            control->SetText(L"");
        }
    }
}

// Empty fields are reported first, then excess length, then a mismatch, so the user sees one
// prompt at a time. The length is counted in GBK bytes, where a Chinese character takes two, so
// such a password reaches the limit at half the characters of an ASCII one. newPassword is written
// only on success.
bool DPasswordModifyFirst::ValidateNewPassword(std::wstring& newPassword) {
    if (m_nMode != kTradingPassword) {
        return false;
    }
    std::wstring typed = EditText(L"password_modify_new_pw").GetData();
    std::wstring again = EditText(L"password_modify_confirm_pw").GetData();
    const wchar_t* fault = nullptr;
    if (typed.empty() || again.empty()) {
        fault = kIncomplete;
    } else if (GbkLength(typed) > kMaxPasswordBytes) {
        fault = kTooLong;
    } else if (typed != again) {
        fault = kMismatch;
    }
    WipeSecret(again);
    if (fault != nullptr) {
        // Wiped before the prompt, so the text is not held in this copy while the box waits for
        // the user.
        WipeSecret(typed);
        PromptBox(m_hWnd, fault, PromptButtons::Ok, 2);
        return false;
    }
    newPassword = std::move(typed);
    return true;
}

void DPasswordModifyFirst::Submit() {
    // One change at a time: a second one would go out with the old password that the first has just replaced, and
    // its refusal could overwrite the first one's success before the poll reads it.
    if (m_bWaiting) {
        return;
    }
    std::wstring newPassword;
    if (!ValidateNewPassword(newPassword)) {
        return;
    }
    if (m_strAccount.empty() || m_strOldPassword.empty()) {
        WipeSecret(newPassword);
        return;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // Reset before sending: done afterwards, it could erase an answer that had already arrived,
    // and the poll would wait for good.
    manager->SetPasswordUpdateResult(-1, std::string());
    std::string newGbk = WideToGbk(newPassword);
    WipeSecret(newPassword);
    const bool sent = manager->ChangePassword(m_strOldPassword, newGbk);
    WipeSecret(newGbk);
    // A request that never went out gets no answer: waiting for one would leave the window dead to every click.
    if (!sent) {
        PromptBox(m_hWnd, kNoFront, PromptButtons::Ok, 2);
        return;
    }
    m_bWaiting = true;
    ::SetTimer(m_PaintManager.GetPaintWindow(), TIMER_PASSWORD_ANSWER, kPollMs, nullptr);
}

// Runs on each timer tick, every 200 ms. A negative code means keep waiting, 0 is success, and a
// positive one is a refusal with its reason in GBK.
void DPasswordModifyFirst::PollAnswer() {
    std::string text;
    const int code = CCtpTradeDataMgr::GetInstance()->GetPasswordUpdateResult(text);
    if (code < 0) {
        return;
    }
    ::KillTimer(m_PaintManager.GetPaintWindow(), TIMER_PASSWORD_ANSWER);
    // The timer is stopped and the flag cleared before any prompt; ticks handled while a box is
    // open would find the same code and open another.
    m_bWaiting = false;
    if (code == 0) {
        // The passwords are done with: they do not stay in the fields while the answer shows.
        ClearPasswordFields();
        WipeSecret(m_strOldPassword);
        PromptBox(m_hWnd, kChanged);
        Close(1);
    } else {
        // After a refusal the window stays open and keeps the old password, so the user can
        // confirm again with a different new one.
        PromptBox(m_hWnd, GbkToWide(text), PromptButtons::Ok, 2);
    }
}

LRESULT DPasswordModifyFirst::ResponseDefaultKeyEvent(WPARAM wParam) {
    if (wParam == VK_ESCAPE) {
        Close(0);
        return TRUE;
    }
    return WindowImplBase::ResponseDefaultKeyEvent(wParam);
}

LRESULT DPasswordModifyFirst::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg == WM_TIMER && wParam == TIMER_PASSWORD_ANSWER) {
        bHandled = TRUE;
        PollAnswer();
        return 0;
    }
    if (uMsg == WM_SKIN_CHANGED) {
        bHandled = TRUE;
        Recolour();
        return 0;
    }
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}
