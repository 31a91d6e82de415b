// The look of the standard controls (labels, lists, edit fields, check boxes, push buttons)
// that the skinned windows place over their pictures, matched to the skin's dark graphite
// surfaces and its one accent colour.
#pragma once

#include <QString>

class QLabel;

namespace qelvar {

// Accent and text colours of the skin, for controls drawn by the program.
inline constexpr const char* kSkinAccent = "#ff8200";
inline constexpr const char* kSkinText = "#e6e8eb";
inline constexpr const char* kSkinTextDim = "#9aa0a8";
// Labels on the skin's surfaces, and the ground of tooltips.
inline constexpr const char* kSkinLabelText = "#c9cdd3";
inline constexpr const char* kSkinTooltipBase = "#202226";

// A style sheet for a skinned dialog: set it on the dialog so that its standard child
// controls match the skin.
QString SkinStyleSheet();
// The rules of that sheet for edit fields and lists (and their pop-ups), for such a control
// placed on its own where the rest of the window goes without a sheet.
QString SkinFieldStyleSheet();

// The skin's colours for what a window shows without the style sheet (a sheet on a whole
// window costs it a style pass over every control it has, a hundred and more for the main
// window): tooltips, application-wide, and a label placed straight on a skin picture.
void UseSkinTooltipColours();
void UseSkinLabelColours(QLabel& label);

} // namespace qelvar
