#include "skin/layout_readers.h"

namespace qelvar {

LayoutKey LayoutImageButton(CPngButton& button, const std::string& skinFile,
                            const std::string& section, const std::string& key,
                            const ButtonPictures& pictures) {
    LayoutKey at = ReadLayoutKey(skinFile, section, key);
    button.setGeometry(at.x, at.y, at.w, at.h);
    button.SetPictures(at.x, at.y, pictures);
    if (at.IsUnused())
        button.setEnabled(false);
    return at;
}

LayoutKey LayoutControl(QWidget& control, const std::string& skinFile, const std::string& section,
                        const std::string& key) {
    LayoutKey at = ReadLayoutKey(skinFile, section, key);
    control.setGeometry(at.x, at.y, at.w, at.h);
    return at;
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
                         const std::string& key) {
    LayoutKey at = ReadLayoutKey(skinFile, section, key);
    control.move(at.x, at.y);
    control.update();
    return at;
}

} // namespace qelvar
