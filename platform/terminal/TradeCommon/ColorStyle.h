#pragma once

// The terminal's colour style: it sets the GlobalConfig colours, font and images of a skin. Made once at start-up,
// before any window, with the client skin of ColorConfig.
class ColorStyle {
public:
    static ColorStyle* GetInstance();

    // Skin 2 is the white skin, every other number the dark skin 1. The environment's palettes follow.
    void ApplySkin(int skin);
    int GetSkin() const { return m_skin; }

private:
    ColorStyle();

    int m_skin = 0;
};
