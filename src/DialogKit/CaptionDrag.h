#pragma once

#include <windows.h>

class WindowImplBase;

// A press at pt (client coordinates) on a static part of the top band of a borderless skin window, captionHeight
// pixels high at 100 %, drags the window's host: the window takes the focus and the host starts its move from the
// pressed point. False for any other press, which is then the window's own.
bool DragHostFromCaption(WindowImplBase& window, POINT pt, int captionHeight);
