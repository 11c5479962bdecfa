#include "SoftKeyboardPlace.h"

#include <gtest/gtest.h>

namespace {

// The login dialog's own geometry at 100 % with its top-left corner at (x, y): the form from the password row
// (x 175, y 227) to the bar under the login button (x 508, y 423), the keyboard beside the password row at
// (527, 259), 19 pixels right of its button; the keyboard is 483 × 143.
SoftKeyboardRoom Room(RECT work, int x, int y) {
    return SoftKeyboardRoom{work, SIZE{483, 143}, RECT{x + 175, y + 227, x + 508, y + 423}, POINT{x + 527, y + 259},
                            19};
}

TEST(SoftKeyboardPlace, BesideThePasswordRowElseLeftBelowOrAboveTheFormInsideTheWorkArea) {
    struct Case {
        const char* what;
        SoftKeyboardRoom room;
        POINT corner;
    };
    const Case cases[] = {
        {"room beside the row", Room({0, 0, 2560, 1440}, 100, 100), {627, 359}},
        {"at the bottom edge", Room({0, 0, 2560, 1440}, 100, 938), {627, 1197}},
        {"partly below the bottom edge: moved up, still beside", Room({0, 0, 2560, 1440}, 100, 1100), {627, 1297}},
        {"at the right edge: left of the form", Room({0, 0, 1920, 1080}, 1250, 300), {923, 559}},
        {"right and bottom edge", Room({0, 0, 1920, 1080}, 1250, 578), {923, 837}},
        {"half off the right edge", Room({0, 0, 1920, 1080}, 1600, 300), {1273, 559}},
        {"1024 × 768, centred: below the form", Room({0, 0, 1024, 768}, 177, 133), {352, 575}},
        {"800 × 600, centred: above the form", Room({0, 0, 800, 600}, 65, 49), {240, 114}},
        {"a work area that does not start at 0", Room({100, 50, 1124, 818}, 277, 183), {452, 625}},
        {"640 × 480 at its corner: above the form, moved in", Room({0, 0, 640, 480}, 0, 0), {157, 65}},
        {"too small for any: beside, moved in", Room({0, 0, 560, 300}, 0, -100), {77, 157}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const POINT corner = PlaceSoftKeyboard(c.room);
        EXPECT_EQ(corner.x, c.corner.x);
        EXPECT_EQ(corner.y, c.corner.y);
        // Always inside the work area.
        EXPECT_GE(corner.x, c.room.work.left);
        EXPECT_GE(corner.y, c.room.work.top);
        EXPECT_LE(corner.x + c.room.board.cx, c.room.work.right);
        EXPECT_LE(corner.y + c.room.board.cy, c.room.work.bottom);
    }
}

} // namespace
