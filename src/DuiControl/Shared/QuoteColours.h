#pragma once

#include <windows.h>

// The terminal's quote colours of the current skin (GlobalConfig), opaque, as the DuiLib controls take them. They
// are read at each call, so a skin change shows on the next refresh.
DWORD RiseColour();
DWORD FallColour();
DWORD NeutralColour();
// Closing orders and fills.
DWORD CloseColour();
// The rise colour above 0.00001, the fall colour below -0.00001, else the neutral colour.
DWORD SignColour(double value);
