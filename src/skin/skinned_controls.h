// The child controls of a skinned dialog, made from the dialog's layout table: one control per
// control id, of the kind the table names, placed by its layout key (the first key of its id),
// image buttons with their picture sets, controls placed by position only at the shared size
// kPositionOnlyControlSize. The picture sets are built once per file and shared by all buttons.
#pragma once

#include "skin/layout_key.h"
#include "skin/picture_set.h"
#include "skin/png_button.h"
#include "skin/skin_layout_keys.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace qelvar {

class SkinnedControls {
public:
    // `dialog` is the parent of every control; `skinFile` and `skinFolder` are the dialog's.
    SkinnedControls(QWidget& dialog, const DialogLayout& layout, std::string skinFile,
                    std::string skinFolder);

    // The scale at which the dialog is laid out (1 unless the skin does not fit the screen):
    // every position, size and picture of the controls is scaled by it. Set before Build.
    void SetScale(double scale) { scale_ = scale; }
    double Scale() const { return scale_; }
    // The scale and the device pixel ratio of the dialog's screen: how its pictures are shown.
    PictureDensity Density() const;

    // Makes and places every control; picture sets are built for a client area of
    // `clientSize` (the dialog's, at its scale). Controls the table marks as always hidden
    // stay hidden.
    void Build(const QSize& clientSize);
    // Starts decoding, on threads of their own, the normal pictures that many image buttons
    // show first, so that they are ready when the dialog is first painted while the dialog does
    // its other work meanwhile. Called before Build.
    void DecodeFirstPicturesAhead();

    QWidget* Widget(int id) const;
    // The control a layout key places (any key of its id); null for a key the table lacks.
    QWidget* WidgetByKey(const std::string& key) const;
    template <typename T>
    T* Get(int id) const {
        return qobject_cast<T*>(Widget(id));
    }
    CPngButton* Button(int id) const { return Get<CPngButton>(id); }
    // Runs `handler` (in `context`'s lifetime) each time the button or check box `id` is
    // clicked; nothing for an id that is not one.
    void OnClicked(int id, QObject* context, std::function<void()> handler) const;
    // The ids of the controls made, in table order.
    const std::vector<int>& Ids() const { return ids_; }

    // False when a picture file named by the layout could not be read.
    bool AllPicturesLoaded() const { return missingPictures_.empty(); }
    // The paths of the picture files that could not be read, in the order they were asked for.
    const std::vector<std::string>& MissingPictures() const { return missingPictures_; }

    // The picture set of a picture file of the skin folder (built on first use).
    const PictureSet& Pictures(const std::string& file);
    ButtonPictures PicturesOf(const LayoutEntry& entry);

    // Places a control by another key of the table (a variant key of the same control); the
    // key's position is in the dialog's coordinates, whichever of its widgets holds the control.
    void Place(int id, const std::string& key);
    // The geometry the skin gives a key, at the dialog's scale.
    LayoutKey Geometry(const std::string& key) const;

    const std::string& SkinFile() const { return skinFile_; }
    const std::string& SkinFolder() const { return skinFolder_; }

private:
    QWidget* Make(const LayoutEntry& entry);
    QString PicturePath(const std::string& file) const;

    QWidget& dialog_;
    const DialogLayout& layout_;
    std::string skinFile_;
    std::string skinFolder_;
    QSize clientSize_;
    double scale_ = 1.0;
    std::map<int, QWidget*> widgets_;
    std::vector<int> ids_;
    std::map<std::string, PictureSet> pictures_;
    // Decodings begun ahead, by picture name: the file read (which the density chose) and its
    // picture.
    std::map<std::string, std::pair<QString, std::shared_future<QImage>>> decodingAhead_;
    std::vector<std::string> missingPictures_;
};

} // namespace qelvar
