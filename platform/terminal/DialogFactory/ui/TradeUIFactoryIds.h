#pragma once

// Dialog templates of TradeUIFactory.dll, by the factory's kinds. Shared with the resource script.
#define IDD_EXIT_CONFIRM 14
