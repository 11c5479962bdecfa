#pragma once

// The terminal's colour style: it sets the GlobalConfig colours, font and images of a skin. Made once at start-up,
// before any window, with the client skin of ColorConfig. The contract flags wait for the trading window, which
// draws them: the login dialog need not wait for their decode.
class ColorStyle {
public:
    static ColorStyle* GetInstance();

    // Skin 2 is the white skin, every other number the dark skin 1. The environment's palettes follow.
    void ApplySkin(int skin);
    int GetSkin() const { return m_skin; }
    // Sets g_pImageFuturesMain and g_pImageFuturesSubprime for the skin, once; a later skin brings its own.
    void LoadContractFlags();

private:
    ColorStyle();
    void DecodeContractFlags();

    int m_skin = 0;
    bool m_flagsLoaded = false;
};
