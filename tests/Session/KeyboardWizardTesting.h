#pragma once

#include "IHotKeyManager.h"

// The terminal's keyboard wizard, with GlobalEnvironment.dll loaded and initialised as the program does it when no
// test of the process has done so yet. The caller releases the answer; null when the DLL would not load.
IHotKeyManager* LoadKeyboardWizard();
