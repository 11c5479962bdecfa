/*
 * Tries four corners in order of preference for the soft keyboard. Each is first moved into the
 * work area and only then tested against the form, because the move can push it back over the
 * form.
 */
#include "SoftKeyboardPlace.h"

#include <algorithm>

namespace {

// The outer max wins when the board is larger than the work area: with a work area from 0 to 800
// and a board 1000 wide, min gives at most -200 and max brings it back to 0.
POINT InsideWork(const SoftKeyboardRoom& room, POINT corner) {
    return POINT{std::max<LONG>(room.work.left, std::min<LONG>(corner.x, room.work.right - room.board.cx)),
                 std::max<LONG>(room.work.top, std::min<LONG>(corner.y, room.work.bottom - room.board.cy))};
}

bool LeavesFormFree(const SoftKeyboardRoom& room, POINT corner) {
    const RECT board{corner.x, corner.y, corner.x + room.board.cx, corner.y + room.board.cy};
    RECT overlap{};
    return !::IntersectRect(&overlap, &board, &room.form);
}

} // namespace

POINT PlaceSoftKeyboard(const SoftKeyboardRoom& room) {
    const POINT wanted[] = {
        room.beside,
        {room.form.left - room.gap - room.board.cx, room.beside.y},
        {room.form.left, room.form.bottom + room.gap},
        {room.form.left, room.form.top - room.gap - room.board.cy},
    };
    for (const POINT& corner : wanted) {
        const POINT inside = InsideWork(room, corner);
        if (LeavesFormFree(room, inside)) {
            return inside;
        }
    }
    return InsideWork(room, room.beside);
}
