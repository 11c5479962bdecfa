#pragma once

// The client's skin settings, kept in <program dir>\config\Terminal.ini, section [Skin]: Color (1 dark, 2 white;
// other values show the dark skin) and Font (1 "微软雅黑", else "宋体").
class ColorConfig {
public:
    static ColorConfig* GetInstance();

    int GetClientSkinColor() const { return m_skinColor; }
    int GetClientSkinFont() const { return m_skinFont; }
    // Changes the skin of the running terminal and stores it.
    void SetClientSkinColor(int colour);
    // Changes the skin of the running terminal only; the stored setting stays.
    void SetClientSkinColorNotSave(int colour);
    // Reads the stored settings again.
    bool Reload();

private:
    ColorConfig();

    int m_skinColor = 1;
    int m_skinFont = 1;
};
