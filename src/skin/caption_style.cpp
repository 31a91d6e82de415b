/*
 * Gives buttons one shared caption look; only the point size varies by caller.
 */
#include "skin/caption_style.h"

namespace qelvar {

void StyleCaption(CPngButton& button, int pointSize) {
    button.SetTextStyle(true, pointSize, QString::fromUtf8(kCaptionFont), kCaptionColours,
                        kDefaultTextFormat);
}

} // namespace qelvar
