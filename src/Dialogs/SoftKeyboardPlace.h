#pragma once

#include <windows.h>

// Where the login dialog's soft keyboard goes, all in screen pixels. The keyboard hangs at its top-left corner and
// is kept inside the work area; it must leave the form free, from the password row down to the login button.
struct SoftKeyboardRoom {
    RECT work;    // the work area of the dialog's monitor
    SIZE board;   // the keyboard's size
    RECT form;    // what it must not cover
    POINT beside; // beside the password row, where the terminal hangs it
    int gap;      // between the keyboard and the form when it goes elsewhere
};

// The top-left corner of the keyboard: beside the password row; else left of the form at the same height, below
// the form, or above it: the first that, moved inside the work area, leaves the form free. On a screen too small
// for any, beside the password row, inside the work area.
POINT PlaceSoftKeyboard(const SoftKeyboardRoom& room);
