#pragma once

#include "CDuiString.h"

// Attribute lists of the flat scroll bars of the trading window and its lists, for ApplyAttributeList: no arrow
// buttons, a rail in the skin's background colour and a thumb with a hover colour. Each builder picks the white or
// the dark variant by the client skin colour; with scale, thickness and thumb padding follow the terminal's DPI
// setting once the system scale is above 100 %.
CDuiString MakeVScrollBarAttributes(bool scale);
CDuiString MakeHScrollBarAttributes(bool scale);
CDuiString MakeSlimVScrollBarAttributes(bool scale);
CDuiString MakeGraphiteHScrollBarAttributes(bool scale);
CDuiString MakeSoftHScrollBarAttributes(bool scale);
CDuiString MakeSoftVScrollBarAttributes(bool scale);
// The same light bar in every skin.
CDuiString MakeLightVScrollBarAttributes(bool scale);

// A 5-pixel bar whose thumb colour and background colour (the two %s, in that order) the user fills in.
extern const wchar_t g_ThinVScrollBarTemplate[];
extern const wchar_t g_ThinHScrollBarTemplate[];
