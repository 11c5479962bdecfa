#include "ThreadStack.h"

#include <windows.h>

namespace {

constexpr ULONG_PTR kPageSize = 4096;
// Left in place below the caller's frame, for the calls it makes next.
constexpr ULONG_PTR kMargin = 64 * 1024;

// The lowest committed address of the calling thread's stack. (GCC 12 takes the TEB's fixed offset in the segment
// for an access out of bounds.)
ULONG_PTR StackLimit() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const auto* tib = reinterpret_cast<const NT_TIB*>(NtCurrentTeb());
#pragma GCC diagnostic pop
    return reinterpret_cast<ULONG_PTR>(tib->StackLimit);
}

} // namespace

void ReleaseUnusedThreadStack() {
    const ULONG_PTR lowest = StackLimit();
    const auto frame = reinterpret_cast<ULONG_PTR>(__builtin_frame_address(0));
    if (frame < lowest + kMargin + kPageSize) {
        return;
    }
    // Below the stack pointer nothing is live (x64 has no red zone): those pages stay committed and lose only their
    // contents.
    const ULONG_PTR end = (frame - kMargin) & ~(kPageSize - 1);
    VirtualAlloc(reinterpret_cast<void*>(lowest), end - lowest, MEM_RESET, PAGE_READWRITE);
}
