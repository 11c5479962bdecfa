/*
 * Holds the steps that the login tests share: reading the dialog's state from its pixels and
 * focus, posting keys, preparing the account history file, and disturbing or replacing the
 * simulated front. Helpers that act on the program only post messages, so callers wait for the
 * effect themselves.
 */
#include "LoginRoadTesting.h"

#include "WindowLookup.h"
#include "resource.h"

#include <algorithm>
#include <vector>

bool LoginRoadTesting::ShowsErrorLine(HWND logon) {
    // The status line from x 175 to 481 and y 431 to 449; its error text is #FE302F.
    const std::vector<DWORD> pixels = PixelsOf(logon, RECT{175, 431, 481, 449});
    // Pixels are 0x00RRGGBB, red in the high byte. #FE302F passes with FE above E0 and 30 and 2F
    // below 60; white fails on its green.
    const auto red = [](DWORD rgb) {
        return ((rgb >> 16) & 0xFF) > 0xE0 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
    };
    return std::count_if(pixels.begin(), pixels.end(), red) > 20;
}

// Null means either that no window of that thread has the focus or that the query failed.
HWND LoginRoadTesting::FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

HWND LoginRoadTesting::AccountEdit(HWND logon) {
    return FindDescendant(logon, IDC_ACCOUNT_BOX, L"Edit");
}

HWND LoginRoadTesting::PasswordEdit(HWND logon) {
    return FindDescendant(logon, IDC_LOGON_PASSWORD, L"Edit");
}

void LoginRoadTesting::Type(HWND logon, UINT virtualKey, wchar_t character) {
    // Without a focused window the key goes to the active one.
    HWND focus = FocusOf(logon) != nullptr ? FocusOf(logon) : logon;
    // The scan code belongs in bits 16 to 23 and the repeat count of 1 in the low word: Esc, scan
    // code 1, gives 0x00010001.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(focus, WM_KEYDOWN, virtualKey, scan | 1);
    if (character != L'\0') {
        PostMessageW(focus, WM_CHAR, character, scan | 1);
    }
    // Bits 30 and 31 mark a key that was down and is now released. It goes to the window chosen at
    // the start, even if the key has moved the focus since.
    PostMessageW(focus, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{3} << 30));
}

bool LoginRoadTesting::WriteAccountHistory(const std::wstring& last, const std::wstring& accounts, bool hide,
                                           bool remember) const {
    const std::wstring file = m_sandbox->Path(L"config\\tradeusersetprofile.ini");
    return WritePrivateProfileStringW(L"Logon", L"LastLogonMoxHistory", last.c_str(), file.c_str()) &&
           WritePrivateProfileStringW(L"Logon", L"UserNameMoxHistory", accounts.c_str(), file.c_str()) &&
           WritePrivateProfileStringW(L"Logon", L"HideUserName", hide ? L"1" : L"0", file.c_str()) &&
           WritePrivateProfileStringW(L"Logon", L"SaveUserName", remember ? L"1" : L"0", file.c_str());
}

std::wstring LoginRoadTesting::ReadAccountHistory(const wchar_t* key) const {
    wchar_t value[256] = {};
    GetPrivateProfileStringW(L"Logon", key, L"<none>", value, 256,
                             m_sandbox->Path(L"config\\tradeusersetprofile.ini").c_str());
    return value;
}

void LoginRoadTesting::DelayFront(int ms) {
    // rfind from position 0 matches only at the start, so a reply that begins with "ok" passes
    // whatever follows.
    EXPECT_EQ(m_front->Command("delay " + std::to_string(ms)).rfind("ok", 0), 0u);
}

void LoginRoadTesting::RestartFront() {
    // The ports are read while the old front still exists, because the new one must listen where
    // the program reconnects.
    const int tradePort = m_front->TradePort();
    const int mdPort = m_front->MdPort();
    ASSERT_TRUE(m_front->Quit());
    // Released first, since a plain assignment would construct the new front before destroying the
    // old one.
    m_front.reset();
    m_front = std::make_unique<SimulatedFront>(m_sandbox->Path(L"frontsim.state"),
                                               m_sandbox->Path(L"frontsim.again.out"), tradePort, mdPort);
    ASSERT_TRUE(m_front->Ready()) << "frontsim.exe did not come back on its ports: " << m_front->Problem();
    ASSERT_EQ(m_front->TradePort(), tradePort);
}

bool LoginRoadTesting::WaitForTradeConnection(const ProgramProcess& program, size_t connectsBefore) {
    return WaitUntil(
        [&] {
            return m_front->Command("status").find("trade_connections=1") != std::string::npos &&
                   TradeConnects(program) > connectsBefore;
        },
        kStepTimeout);
}
