#pragma once

#include "CDlgFundLogon.h"

// The login dialog's texts, colours and layout at 100 %, shared by the sources of the dialog.
namespace FundLogonLook {

inline constexpr UINT WM_LOGON_SUBMIT = 1257;
inline constexpr wchar_t kPasswordDefault[] = L"交易密码";
inline constexpr wchar_t kCodeDefault[] = L"验证码";
inline constexpr wchar_t kBullet = L'\x25CF';
inline constexpr int kUsageEvent = 205;

inline constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kAccent = RGB(0xFD, 0x6B, 0x3A);
inline constexpr COLORREF kAccentHot = RGB(0xFF, 0x8D, 0x5F);
inline constexpr COLORREF kAccentPressed = RGB(0xCD, 0x55, 0x2C);
inline constexpr COLORREF kOpenAccountPressed = RGB(0xCF, 0x5A, 0x33);
inline constexpr COLORREF kLink = RGB(0x33, 0x93, 0xE4);
inline constexpr COLORREF kLinkHot = RGB(0x00, 0xB4, 0xE7);
inline constexpr COLORREF kLinkPressed = RGB(0x00, 0x5A, 0xA6);
inline constexpr COLORREF kStaticText = RGB(0x88, 0x86, 0x86);
inline constexpr COLORREF kFrame = RGB(0x66, 0x66, 0x66);
inline constexpr COLORREF kErrorColour = RGB(0xFE, 0x30, 0x2F);

// The account box at 100 %; the form's fields sit 9 pixels inside it.
inline constexpr int kBoxX = 166;
inline constexpr int kBoxY = 182;
inline constexpr int kBoxWidth = 323;
inline constexpr int kBoxHeight = 36;
inline constexpr int kBoxInset = 9;
inline constexpr int kEditHeight = 31;
// The bottom block counts from the dialog's height: the login button, the progress bar right under it, the status
// line below.
inline constexpr int kLogonY = CDlgFundLogon::kHeight - 80 - 35 - 1;
inline constexpr int kBarTop = kLogonY + 35;
inline constexpr int kStatusTop = kBarTop + 10;
inline constexpr int kStatusBottom = kStatusTop + 18;

// The colours that follow the skin: white skin 2, dark otherwise.
struct SkinColours {
    COLORREF back;    // the dialog's background
    COLORREF band;    // the band under the header picture
    COLORREF strong;  // the server name, the account, the digits
    COLORREF muted;   // the status line
    COLORREF caption; // the check boxes' captions
    COLORREF line;    // the underlines and the separator while unfocused
};

inline constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

} // namespace FundLogonLook
