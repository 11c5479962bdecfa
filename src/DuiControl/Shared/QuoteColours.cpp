/*
 * Turns the skin's configured quote colours into opaque ARGB values and picks one of them by the
 * sign of a number.
 */
#include "QuoteColours.h"

#include "GlobalConfig.h"
#include "NearZero.h"

namespace {

DWORD Opaque(COLORREF colour) {
    return GlobalConfig::RGB2ARGB(colour, 255);
}

} // namespace

DWORD RiseColour() {
    return Opaque(GlobalConfig::g_ClrQuoteTextRed);
}

DWORD FallColour() {
    return Opaque(GlobalConfig::g_ClrQuoteTextGreen);
}

DWORD NeutralColour() {
    return Opaque(GlobalConfig::g_ClrPankouDataValueText);
}

DWORD CloseColour() {
    return Opaque(GlobalConfig::g_ClrQuoteTextBlue);
}

DWORD SignColour(double value) {
    // Both limits are strict, so a value exactly on one is neutral, as is NaN, which fails both
    // comparisons.
    if (value > kNearZero) {
        return RiseColour();
    }
    if (value < -kNearZero) {
        return FallColour();
    }
    return NeutralColour();
}
