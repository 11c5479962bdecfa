/*
 * Wraps CDlgMessageBox in a plain function call that blocks until the box closes; null strings
 * become empty ones.
 */
#include "DlgMessageBox.h"

#include "CDlgMessageBox.h"

int DlgMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, int type, int icon, LPCWSTR detail, int minTextHeight,
                  bool topMost) {
    const auto kind = icon == 2 ? CDlgMessageBox::Icon::Warning
                                : (icon == 1 ? CDlgMessageBox::Icon::Question : CDlgMessageBox::Icon::Information);
    CDlgMessageBox box(0, text != nullptr ? text : L"", caption != nullptr ? caption : L"", type == 1, kind,
                       detail != nullptr ? detail : L"", minTextHeight);
    box.SetOwnerWindow(owner);
    box.SetTopMost(topMost);
    // Any result but IDOK, a failed DoModal included, counts as Cancel.
    return box.DoModal() == IDOK ? IDOK : IDCANCEL;
}
