/*
 * Converts between 0x00BBGGRR values and QColor; the top byte is dropped, so kNoColour becomes
 * white.
 */
#include "skin/skin_colour.h"

namespace qelvar {

QColor ColourFromBgr(uint32_t bgr) {
    return QColor(BgrRed(bgr), BgrGreen(bgr), BgrBlue(bgr));
}

uint32_t BgrFromColour(const QColor& colour) {
    return MakeBgr(colour.red(), colour.green(), colour.blue());
}

} // namespace qelvar
