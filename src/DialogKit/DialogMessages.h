#pragma once

#include <windows.h>

// A DuiLib window inside an MFC host dialog asks its host to end; what lParam means is the host's.
inline constexpr UINT WM_HOST_END_DIALOG = 1025;
// The terminal changed its skin colour: the receiving window recolours its controls.
inline constexpr UINT WM_SKIN_CHANGED = 1231;
