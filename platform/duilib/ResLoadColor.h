#pragma once

class CPaintManagerUI;

// Recolours DuiLib windows for the terminal's skin: 1 = dark, 2 = white.
//
// A control takes its per-skin values from its skin attributes, written "skin1_<attribute>" and
// "skin2_<attribute>" (for example skin1_bkcolor="0xFF191919" skin2_bkcolor="0xFFFFFFFF"); any
// attribute the control understands may be given so. SetControlColor applies the chosen skin's
// values to every control of every live paint manager (or of one), and remembers the skin so that
// controls initialised later (child skins, rows added at run time) take it as well.
class ResLoadColor {
public:
    static void SetControlColor(int skin, CPaintManagerUI* pManager = nullptr);
    // The skin last applied, 0 before the first call.
    static int GetControlSkin();
};
