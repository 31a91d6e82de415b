// The captions the program draws on the skin's text buttons (profile, macro, OK, Apply...):
// one face and one set of state colours for every window, in two sizes.
#pragma once

#include "skin/png_button.h"

namespace qelvar {

inline constexpr const char* kCaptionFont = "Arial Unicode MS";
// White, orange on hover, amber when pressed, grey when disabled, white when selected
// (0x00BBGGRR).
inline constexpr ButtonTextColours kCaptionColours{0xFFFFFF, 0x0082FF, 0x049BFF, 0x7F7F7F,
                                                   0xFFFFFF};
// Point sizes: the large captions (profiles, macro editor, profile list) and the small ones
// (defaults, OK, Cancel, Apply).
inline constexpr int kLargeCaptionPoints = 10;
inline constexpr int kSmallCaptionPoints = 8;

// Shows the button's text as a caption in the skin's caption face and colours, single line,
// centred.
void StyleCaption(CPngButton& button, int pointSize);

} // namespace qelvar
