#pragma once

#include <windows.h>

// GDI+ looks up its image codecs the first time it decodes, which takes longer than any of the login dialog's
// images. One throwaway decode on a thread of its own does that while the frame and the dialog are made.
class ImageCodecWarmUp {
public:
    ImageCodecWarmUp() = default;
    ImageCodecWarmUp(const ImageCodecWarmUp&) = delete;
    ImageCodecWarmUp& operator=(const ImageCodecWarmUp&) = delete;

    // After GdiplusStartup.
    void Start();
    // Before GdiplusShutdown: the decode must not outlive GDI+.
    void Wait();

private:
    HANDLE m_thread = nullptr;
};
