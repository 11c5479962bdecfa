/*
 * Checks how the suggestion list pages, scrolls and finds the row under a point, as plain
 * arithmetic without a window. Page() builds a list of a given length, and the tests then send
 * keys or points and read the outcome. A position is a pair: First() is the result at the top of
 * the page and Selected() the row within it, so 12 and 7 mean result 19. The rectangles of the
 * scroll bar come from Layout(), which has to be called again after a key has moved the page.
 */
#include "SuggestListPaging.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 242 pixels of client: eight rows of 30 and the border.
SuggestListPaging Page(int count, int clientHeight = 242, int rowHeight = 30) {
    SuggestListPaging paging;
    // The height gives the number of whole rows, 242 / 30 = 8, and the count then starts the list
    // at its top.
    paging.SetClientHeight(clientHeight, rowHeight);
    paging.Reset(count, clientHeight);
    return paging;
}

struct KeyCase {
    const char* what;
    int count;
    // How far a page key moves: 1 for a single row, 8 for a full page of this list.
    int pageStep;
    std::vector<UINT> keys;
    int first;
    int selected;
};

// With 20 results, nine Downs use seven to reach row 7 and two to scroll, so first is 2. By single
// rows the page stops at 12, where it is still full; by eights it goes on to 16, which holds four
// rows. There a selection on row 5 would be result 21, so it is pulled back to row 3. End goes to
// 16 as well, but 16 results divide evenly, and the last one then stands alone at the top.
const KeyCase kKeys[] = {
    {"down moves the selection", 20, 1, {VK_DOWN, VK_DOWN}, 0, 2},
    {"down past the page scrolls", 20, 1, std::vector<UINT>(9, VK_DOWN), 2, 7},
    {"down stops at the last result", 20, 1, std::vector<UINT>(30, VK_DOWN), 12, 7},
    {"down stops at the last of a short list", 3, 1, std::vector<UINT>(5, VK_DOWN), 0, 2},
    {"up at the top does nothing", 20, 1, {VK_UP}, 0, 0},
    {"up scrolls back from the page's top", 20, 1, {VK_NEXT, VK_NEXT, VK_UP}, 1, 0},
    {"page down moves one row", 20, 1, {VK_DOWN, VK_NEXT}, 1, 1},
    {"page down on the last page selects the last",
     20,
     1,
     {VK_END, VK_HOME, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT,
      VK_NEXT, VK_NEXT, VK_NEXT},
     12,
     7},
    {"page up at the top selects the first row", 20, 1, {VK_DOWN, VK_DOWN, VK_PRIOR}, 0, 0},
    {"page up moves one row", 20, 1, {VK_NEXT, VK_NEXT, VK_DOWN, VK_PRIOR}, 1, 1},
    {"end shows the partly filled last page", 20, 1, {VK_END}, 16, 3},
    {"end on a whole number of pages", 16, 1, {VK_END}, 15, 0},
    {"end on a short list", 5, 1, {VK_END}, 0, 4},
    {"home goes back to the top", 20, 1, {VK_END, VK_HOME}, 0, 0},
    {"page down by pages: results 8 to 15", 20, 8, {VK_NEXT}, 8, 0},
    {"then 16 to 19", 20, 8, {VK_NEXT, VK_NEXT}, 16, 0},
    {"then the last result", 20, 8, {VK_NEXT, VK_NEXT, VK_NEXT}, 16, 3},
    {"a page down that would leave the selection past the end",
     20,
     8,
     {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_NEXT, VK_NEXT},
     16,
     3},
    {"page up by pages, never above the top", 20, 8, {VK_NEXT, VK_NEXT, VK_PRIOR, VK_PRIOR}, 0, 0},
    {"an empty list ignores every key", 0, 1, {VK_DOWN, VK_NEXT, VK_END, VK_UP, VK_PRIOR, VK_HOME}, 0, 0},
};

TEST(SuggestListPaging, KeysMoveThePageAndTheSelection) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.what);
        // A fresh list for each case, so no row of the table depends on the one before.
        SuggestListPaging paging = Page(c.count);
        for (UINT key : c.keys) {
            paging.OnKey(key, c.pageStep);
        }
        EXPECT_EQ(paging.First(), c.first) << c.what;
        EXPECT_EQ(paging.Selected(), c.selected) << c.what;
    }
}

TEST(SuggestListPaging, KeysWithoutRowsDoNothingAndReportNoChange) {
    // A popup not yet sized has no rows: End must not divide by them.
    SuggestListPaging paging = Page(5, 0);
    EXPECT_EQ(paging.VisibleRows(), 0);
    for (UINT key : {VK_END, VK_NEXT, VK_DOWN, VK_HOME}) {
        SCOPED_TRACE(::testing::Message() << "key " << key);
        // The result tells whether anything moved.
        EXPECT_FALSE(paging.OnKey(key, 1));
    }
    EXPECT_EQ(paging.First(), 0);
    EXPECT_EQ(paging.Selected(), 0);
    SuggestListPaging empty = Page(0);
    EXPECT_FALSE(empty.OnKey(VK_DOWN, 1));
    EXPECT_FALSE(empty.HasSelection());
}

TEST(SuggestListPaging, ThumbFollowsThePageAndKeepsItsSize) {
    SuggestListPaging paging = Page(100);
    const RECT track{1, 1, 282, 241};
    paging.Layout(track, 12);
    ASSERT_TRUE(paging.IsBarShown());
    EXPECT_EQ(paging.Thumb().bottom - paging.Thumb().top, SuggestListPaging::kMinThumb) << "8 x 242 / 100 is below";
    // The bar takes the right 12 pixels of the track: 282 - 12 = 270.
    EXPECT_EQ(paging.Thumb().left, 270);
    // At the top of the list the thumb touches the track's start, so the part above it is empty.
    EXPECT_EQ(paging.UpperTrack().bottom, 1);
    paging.OnKey(VK_END, 1);
    // End shows results 96 to 99. A thumb of the minimum size placed in proportion there would run
    // past the track.
    paging.Layout(track, 12);
    EXPECT_EQ(paging.Thumb().bottom, track.bottom) << "pushed back into the track";
    EXPECT_EQ(paging.LowerTrack().top, paging.LowerTrack().bottom);

    SuggestListPaging fits = Page(8);
    fits.Layout(track, 12);
    EXPECT_FALSE(fits.IsBarShown());
    // The point lies where a bar would be, but eight results fit in eight rows and there is none.
    EXPECT_FALSE(fits.InBar(POINT{275, 10}));
}

TEST(SuggestListPaging, HoverSkipsTheEdgesAndThePagesFirstRow) {
    SuggestListPaging paging = Page(20);
    const RECT client{0, 0, 282, 242};
    EXPECT_EQ(paging.RowAt(POINT{50, 5}, client, 30, 12), 0);
    // 95 / 30 = 3, counting rows from 0.
    EXPECT_EQ(paging.RowAt(POINT{50, 95}, client, 30, 12), 3);
    EXPECT_EQ(paging.RowAt(POINT{275, 95}, client, 30, 12), -1) << "on the bar";
    EXPECT_EQ(paging.RowAt(POINT{50, 241}, client, 30, 12), -1) << "below the eighth row";
    // The first row can be clicked but does not light up under the pointer, and neither does a
    // point close to the left edge, such as x = 6 below.
    EXPECT_EQ(paging.HoverRowAt(POINT{50, 5}, client, 30, 12), -1);
    EXPECT_EQ(paging.HoverRowAt(POINT{50, 95}, client, 30, 12), 3);
    EXPECT_EQ(paging.HoverRowAt(POINT{6, 95}, client, 30, 12), -1);
}

} // namespace
