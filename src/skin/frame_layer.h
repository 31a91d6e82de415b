// FrameLayer: the frames of many buttons drawn in one paint. It lies over the buttons (mouse
// input goes through to them) and shows the parent's picture with a frame two pixels wide in
// each button's colour, as a button in frame mode looks, so that recolouring every frame many
// times a second costs one paint instead of one per button.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace qelvar {

class FrameLayer : public QWidget {
    Q_OBJECT

public:
    explicit FrameLayer(QWidget* parent);

    // `backdrop` is the parent's picture (what the parent paints at each of its points); the
    // layer covers the bounding rectangle of `places` (the buttons' rectangles in the parent).
    void SetPlaces(const std::vector<QRect>& places, const QPixmap& backdrop);
    // One colour (0x00BBGGRR) per place; repaints the part whose frames changed.
    void SetColours(const std::vector<uint32_t>& colours);
    const std::vector<uint32_t>& Colours() const { return colours_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QRect> places_; // in the layer's coordinates
    std::vector<uint32_t> colours_;
    QPixmap backdrop_;
};

} // namespace qelvar
