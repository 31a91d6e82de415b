// Colours as the keyboard's files and messages carry them: 0x00BBGGRR.
#pragma once

#include <QColor>

#include <cstdint>

namespace qelvar {

// "No colour": the value a colour button holds when neither a colour nor an automatic colour
// is set.
constexpr uint32_t kNoColour = 0xFFFFFFFFu;

constexpr uint32_t MakeBgr(int r, int g, int b) {
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}
constexpr int BgrRed(uint32_t bgr) {
    return int(bgr & 0xFF);
}
constexpr int BgrGreen(uint32_t bgr) {
    return int((bgr >> 8) & 0xFF);
}
constexpr int BgrBlue(uint32_t bgr) {
    return int((bgr >> 16) & 0xFF);
}

QColor ColourFromBgr(uint32_t bgr);
uint32_t BgrFromColour(const QColor& colour);

} // namespace qelvar
