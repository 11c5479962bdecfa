#include "ThreadStack.h"

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int kDepth = 64;
constexpr int kFrameBytes = 8 * 1024;

// Fills kDepth frames of kFrameBytes with a pattern, checks it on the way back and answers the deepest frame's
// address: half a megabyte of stack in use, then given up.
__attribute__((noinline)) ULONG_PTR Descend(int depth, bool& intact) {
    volatile unsigned char frame[kFrameBytes];
    for (int i = 0; i < kFrameBytes; ++i) {
        frame[i] = static_cast<unsigned char>(depth + i);
    }
    const ULONG_PTR deepest = depth + 1 < kDepth ? Descend(depth + 1, intact) : reinterpret_cast<ULONG_PTR>(frame);
    for (int i = 0; i < kFrameBytes; ++i) {
        intact = intact && frame[i] == static_cast<unsigned char>(depth + i);
    }
    return deepest;
}

bool Resident(ULONG_PTR address) {
    PSAPI_WORKING_SET_EX_INFORMATION page = {};
    page.VirtualAddress = reinterpret_cast<void*>(address & ~ULONG_PTR{4095});
    return QueryWorkingSetEx(GetCurrentProcess(), &page, sizeof page) && page.VirtualAttributes.Valid;
}

TEST(ThreadStack, PagesBelowTheFramesInUseLeaveAndComeBackWhenNeeded) {
    std::thread([] {
        bool intact = true;
        const ULONG_PTR deepest = Descend(0, intact);
        ASSERT_TRUE(intact);
        ASSERT_TRUE(Resident(deepest));
        const ULONG_PTR here = reinterpret_cast<ULONG_PTR>(&intact);

        ReleaseUnusedThreadStack();
        EXPECT_FALSE(Resident(deepest));
        // The frames above the margin are untouched.
        EXPECT_TRUE(Resident(here));

        // The same depth again works as before.
        EXPECT_EQ(Descend(0, intact), deepest);
        EXPECT_TRUE(intact);
        EXPECT_TRUE(Resident(deepest));
    }).join();
}

} // namespace
