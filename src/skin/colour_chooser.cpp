/*
 * Asks the standard dialog for a colour, converting between 0x00BBGGRR numbers and QColor;
 * kNoColour starts it on white, and an invalid answer becomes an empty result.
 */
#include "skin/colour_chooser.h"

#include "skin/skin_colour.h"
#include "skin/standard_dialogs.h"

namespace qelvar {

std::optional<uint32_t> StandardColourChooser::ChooseColour(QWidget* parent, uint32_t initial) {
    QColor start = initial == kNoColour ? QColor(Qt::white) : ColourFromBgr(initial);
    QColor chosen = ChooseStandardColour(start, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return BgrFromColour(chosen);
}

} // namespace qelvar
