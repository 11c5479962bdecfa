/*
 * Looks up a palette image on first request and remembers the answer.
 */
#include "PaletteImageOnUse.h"

#include "CPaletteAccess.h"

Gdiplus::Image* PaletteImageOnUse::Get() {
    if (!m_asked) {
        m_asked = true;
        m_image = CPaletteAccess::Image(m_name);
    }
    return m_image;
}
