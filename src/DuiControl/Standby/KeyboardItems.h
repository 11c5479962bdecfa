#pragma once

#include "CPackager.h"
#include "KeyboardItemInfo.h"

class CCtpTradeDataMgr;

// A box holding a copy of the entry; the copy takes a reference of its own on the entry's attached object and
// gives it back when the box goes. The caller holds the box's one reference.
CPackager<KeyboardItemInfo>* PackageKeyboardItem(const KeyboardItemInfo& item);

// Registers the manager's instruments with the terminal's keyboard wizard, each entry carrying a packaged copy of
// itself; combinations ("&" in the code) and instruments without a product are left out. Answers the number of
// entries built, which is the number handed to the wizard when there is one.
int BuildKeyboardItems(CCtpTradeDataMgr& manager);
