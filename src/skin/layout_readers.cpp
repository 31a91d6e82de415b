/*
 * Turns a key of a skin file into the place of a control. The key is read, ScaleLayoutKey makes a
 * second one at the dialog's scale for the widget, and the caller gets the first, so that values
 * in file units are never scaled twice. LayoutImageControl has no scale and applies both of its
 * keys as read.
 */
#include "skin/layout_readers.h"

namespace qelvar {

LayoutKey LayoutImageButton(CPngButton& button, const std::string& skinFile,
                            const std::string& section, const std::string& key,
                            const ButtonPictures& pictures, double scale) {
    LayoutKey read = ReadLayoutKey(skinFile, section, key);
    LayoutKey at = ScaleLayoutKey(read, scale);
    button.setGeometry(at.x, at.y, at.w, at.h);
    button.SetPictures(at.x, at.y, pictures);
    button.SetTextScale(scale);
    // Tested on the key as read, because scaling could turn the marker x = y = 1 into other
    // numbers. Nothing here enables the button again, so one disabled by an earlier layout stays
    // disabled.
    if (read.IsUnused())
        button.setEnabled(false);
    return read;
}

LayoutKey LayoutControl(QWidget& control, const std::string& skinFile, const std::string& section,
                        const std::string& key, double scale) {
    LayoutKey read = ReadLayoutKey(skinFile, section, key);
    LayoutKey at = ScaleLayoutKey(read, scale);
    control.setGeometry(at.x, at.y, at.w, at.h);
    return read;
}

LayoutKey LayoutImageControl(CPngButton& button, const std::string& skinFile,
                             const std::string& section, const std::string& key,
                             const std::string& pictureKey, const PictureSet& picture) {
    LayoutKey at = ReadLayoutKey(skinFile, section, key);
    LayoutKey pictureAt = ReadLayoutKey(skinFile, section, pictureKey);
    button.setGeometry(at.x, at.y, at.w, at.h);
    button.SetPictures(pictureAt.x, pictureAt.y, picture, picture, picture, picture, picture);
    return at;
}

LayoutKey LayoutPosition(QWidget& control, const std::string& skinFile, const std::string& section,
                         const std::string& key, double scale) {
    LayoutKey read = ReadLayoutKey(skinFile, section, key);
    LayoutKey at = ScaleLayoutKey(read, scale);
    control.move(at.x, at.y);
    control.update();
    return read;
}

} // namespace qelvar
