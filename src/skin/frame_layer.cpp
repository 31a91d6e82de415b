/*
 * Paints the frames of many buttons as one widget. SetPlaces fixes the geometry and must come
 * before SetColours, which ignores colours that have no place. The two vectors run in parallel,
 * and paintEvent walks them together, redrawing only what meets the dirty area.
 */
#include "skin/frame_layer.h"

#include "skin/picture_set.h"
#include "skin/png_button.h"

#include <QPaintEvent>
#include <QPainter>

namespace qelvar {

// Starts hidden, so the owner has to show it.
FrameLayer::FrameLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FrameLayer::SetPlaces(const std::vector<QRect>& places, const QPixmap& backdrop) {
    QRect area;
    for (const QRect& r : places)
        area |= r;
    setGeometry(area);
    places_.clear();
    // From the parent's coordinates to the layer's, whose origin is the area's top left corner.
    for (const QRect& r : places)
        places_.push_back(r.translated(-area.topLeft()));
    colours_.assign(places_.size(), 0);
    backdrop_ = backdrop;
    // With the parent's picture the layer paints every point itself; without it the parent
    // paints under it.
    setAttribute(Qt::WA_OpaquePaintEvent, !backdrop_.isNull());
    update();
}

void FrameLayer::SetColours(const std::vector<uint32_t>& colours) {
    QRect changed;
    for (size_t i = 0; i < places_.size() && i < colours.size(); ++i) {
        if (colours_[i] == colours[i])
            continue;
        colours_[i] = colours[i];
        changed |= places_[i];
    }
    if (!changed.isEmpty())
        update(changed);
}

void FrameLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    // The picture is in the parent's coordinates: with the layer at (40, 20), its point (5, 5)
    // takes picture point (45, 25).
    if (!backdrop_.isNull())
        DrawPictureArea(painter, dirty, backdrop_, dirty.translated(pos()));
    for (size_t i = 0; i < places_.size(); ++i)
        if (places_[i].intersects(dirty))
            DrawButtonFrame(painter, places_[i], colours_[i]);
}

} // namespace qelvar
