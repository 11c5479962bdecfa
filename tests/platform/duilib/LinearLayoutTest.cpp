#include "CHorizontalLayoutUI.h"
#include "CVerticalLayoutUI.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The horizontal cases below, mirrored across the diagonal, are the vertical ones: both layouts must place the
// same way along their own axis.
RECT Transposed(RECT rc) {
    return RECT{rc.top, rc.left, rc.bottom, rc.right};
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

// Three children in a 100 x 40 row with 5 between them: a fixed 30 x 10, a flexible one with padding 2,3,4,5, and
// a fixed length of 20 whose breadth fills the row up to at most 25.
std::array<CControlUI*, 3> AddRowChildren(CContainerUI& layout, bool horizontal) {
    auto* fixed = new CControlUI;
    auto* flexible = new CControlUI;
    auto* capped = new CControlUI;
    const RECT padding{2, 3, 4, 5};
    if (horizontal) {
        fixed->SetFixedWidth(30);
        fixed->SetFixedHeight(10);
        flexible->SetPadding(padding);
        capped->SetFixedWidth(20);
        capped->SetMaxHeight(25);
    } else {
        fixed->SetFixedHeight(30);
        fixed->SetFixedWidth(10);
        flexible->SetPadding(Transposed(padding));
        capped->SetFixedHeight(20);
        capped->SetMaxWidth(25);
    }
    layout.Add(fixed);
    layout.Add(flexible);
    layout.Add(capped);
    layout.SetChildPadding(5);
    return {fixed, flexible, capped};
}

TEST(LinearLayoutTest, PlacesChildrenAlongAndAcrossEitherAxis) {
    struct Case {
        const wchar_t* horizontalAlign;
        const wchar_t* verticalAlign;
        std::array<RECT, 3> expected;
    };
    const Case cases[] = {
        {L"top", L"left", {RECT{0, 0, 30, 10}, RECT{37, 3, 71, 35}, RECT{80, 0, 100, 25}}},
        {L"vcenter", L"center", {RECT{0, 15, 30, 25}, RECT{37, 3, 71, 35}, RECT{80, 7, 100, 32}}},
        {L"bottom", L"right", {RECT{0, 30, 30, 40}, RECT{37, 3, 71, 35}, RECT{80, 15, 100, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "horizontalAlign " << c.horizontalAlign << " verticalAlign " << c.verticalAlign);
        CHorizontalLayoutUI row;
        const auto rowChildren = AddRowChildren(row, true);
        row.SetAttribute(L"childvalign", c.horizontalAlign);
        row.SetPos(RECT{0, 0, 100, 40}, false);

        CVerticalLayoutUI column;
        const auto columnChildren = AddRowChildren(column, false);
        column.SetAttribute(L"childalign", c.verticalAlign);
        column.SetPos(RECT{0, 0, 40, 100}, false);

        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "i " << i);
            EXPECT_TRUE(SameRect(rowChildren[i]->GetPos(), c.expected[i])) << c.horizontalAlign << " child " << i;
            EXPECT_TRUE(SameRect(columnChildren[i]->GetPos(), Transposed(c.expected[i])))
                << c.verticalAlign << " child " << i;
        }
    }
}

TEST(LinearLayoutTest, LastFlexibleChildTakesTheRoundingLeftOver) {
    CHorizontalLayoutUI row;
    auto* first = new CControlUI;
    auto* second = new CControlUI;
    row.Add(first);
    row.Add(second);
    row.SetPos(RECT{0, 0, 101, 10}, false);
    EXPECT_TRUE(SameRect(first->GetPos(), RECT{0, 0, 50, 10}));
    EXPECT_TRUE(SameRect(second->GetPos(), RECT{50, 0, 101, 10}));
}

// Like a list's body, whose rows are never narrower than the header's columns.
class WideRowsLayout : public CVerticalLayoutUI {
protected:
    int GetMinChildBreadth() const override { return 70; }
};

TEST(LinearLayoutTest, ChildrenWithoutFixedBreadthKeepTheLayoutsLeast) {
    WideRowsLayout body;
    auto* stretched = new CControlUI;
    auto* fixed = new CControlUI;
    fixed->SetFixedWidth(20);
    body.Add(stretched);
    body.Add(fixed);
    body.SetPos(RECT{0, 0, 40, 40}, false);
    EXPECT_TRUE(SameRect(stretched->GetPos(), RECT{0, 0, 70, 20}));
    EXPECT_TRUE(SameRect(fixed->GetPos(), RECT{0, 20, 20, 40}));
}

} // namespace
