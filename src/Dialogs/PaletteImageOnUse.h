#pragma once

namespace Gdiplus {
class Image;
}

// A skin image decoded the first time a paint asks for it: hover, focus and error pictures are not needed before
// the window first shows, and a start-up waits for every image decoded ahead of time.
class PaletteImageOnUse {
public:
    explicit PaletteImageOnUse(const wchar_t* name) : m_name(name) {}

    // The palette's image, or null when it has none; a missing image is asked for once.
    Gdiplus::Image* Get();

private:
    const wchar_t* m_name;
    Gdiplus::Image* m_image = nullptr;
    bool m_asked = false;
};
