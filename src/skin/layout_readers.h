// The layout readers: every skinned dialog places its child controls with these, each given the
// control, the skin file, the section ("BUTTONINFO") and the key, and the scale at which the
// dialog is laid out (its pictures scaled alike). They return the key as the file gives it.
#pragma once

#include "skin/layout_key.h"
#include "skin/png_button.h"

#include <QWidget>

#include <string>

namespace qelvar {

// Image button: moves and sizes the button to (x, y, w, h), gives it its five picture sets with
// the picture offset (x, y), and disables it when the skin does not use it (x = y = 1).
LayoutKey LayoutImageButton(CPngButton& button, const std::string& skinFile,
                            const std::string& section, const std::string& key,
                            const ButtonPictures& pictures, double scale = 1.0);

// Plain control: moves and sizes it to (x, y, w, h).
LayoutKey LayoutControl(QWidget& control, const std::string& skinFile, const std::string& section,
                        const std::string& key, double scale = 1.0);

// Image control with a separate picture key: the first key places it, x and y of the second
// become its picture offset, and one picture set serves all five states. Returns the first key.
LayoutKey LayoutImageControl(CPngButton& button, const std::string& skinFile,
                             const std::string& section, const std::string& key,
                             const std::string& pictureKey, const PictureSet& picture);

// Position only: moves the control to (x, y), keeps its size, and repaints it.
LayoutKey LayoutPosition(QWidget& control, const std::string& skinFile, const std::string& section,
                         const std::string& key, double scale = 1.0);

} // namespace qelvar
