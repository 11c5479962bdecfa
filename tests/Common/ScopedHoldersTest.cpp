#include "ScopedGdiObject.h"
#include "ScopedHandle.h"
#include "ScopedMemoryDC.h"
#include "ScopedSelection.h"

#include <gtest/gtest.h>

namespace {

bool IsLiveGdiObject(HGDIOBJ object) {
    return ::GetObjectType(object) != 0;
}

} // namespace

// A holder's object is gone when the holder goes or takes another; the one it takes stays until then.
TEST(ScopedHoldersTest, AGdiObjectIsDeletedWhenItsHolderGoesOrTakesAnother) {
    HBRUSH first = nullptr;
    HBRUSH second = nullptr;
    {
        ScopedGdiObject<HBRUSH> brush(::CreateSolidBrush(RGB(1, 2, 3)));
        first = brush.Get();
        second = ::CreateSolidBrush(RGB(4, 5, 6));
        brush.Reset(second);
        EXPECT_FALSE(IsLiveGdiObject(first));
        EXPECT_TRUE(IsLiveGdiObject(second));
    }
    EXPECT_FALSE(IsLiveGdiObject(second));
}

// The object a selection replaced is back when the selection ends, so the selected one can be deleted right after;
// a null object selects nothing and puts nothing back.
TEST(ScopedHoldersTest, ASelectionPutsBackWhatItReplaced) {
    const ScopedMemoryDC dc(nullptr);
    ASSERT_NE(dc.Get(), nullptr);
    const HGDIOBJ original = ::GetCurrentObject(dc.Get(), OBJ_FONT);
    const ScopedGdiObject<HFONT> font(
        ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    ASSERT_NE(font.Get(), nullptr);
    for (const HFONT selected : {font.Get(), HFONT{}}) {
        SCOPED_TRACE(selected != nullptr ? "a font" : "no font");
        {
            const ScopedSelection selection(dc.Get(), selected);
            EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_FONT), selected != nullptr ? selected : original);
        }
        EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_FONT), original);
    }
}

TEST(ScopedHoldersTest, AHandleIsClosedWhenItsHolderGoes) {
    HANDLE event = nullptr;
    {
        const ScopedHandle held(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        event = held.Get();
        DWORD flags = 0;
        EXPECT_TRUE(::GetHandleInformation(event, &flags));
    }
    DWORD flags = 0;
    EXPECT_FALSE(::GetHandleInformation(event, &flags));
}
