// The main window on the screen: laid out at a scale that fits the room the screen has, and
// kept inside that room when it opens.
#include "app/main_window.h"

#include "skin/window_scale.h"

#include <QApplication>
#include <QScreen>

namespace qelvar {

QRect CQelvarDlg::AvailableArea() const {
    if (!options_.availableArea.isEmpty())
        return options_.availableArea;
    const QScreen* where = screen();
    return where ? where->availableGeometry() : QRect();
}

void CQelvarDlg::FitToScreen() {
    const double scale = FitScale(DrawnSize(), AvailableArea());
    controls_->SetScale(scale);
    if (scale == 1.0)
        return;
    SetSkinScale(scale);
    BeginSkin(); // the background and outline again, at the scale
}

void CQelvarDlg::ScaleControlTexts() {
    const double scale = controls_->Scale();
    if (scale == 1.0)
        return;
    // The texts of the ordinary controls shrink with the pictures they stand on (the skinned
    // buttons scale their captions themselves). Windows of their own keep their size.
    QFont scaled = QApplication::font();
    if (scaled.pointSizeF() > 0)
        scaled.setPointSizeF(scaled.pointSizeF() * scale);
    else
        scaled.setPixelSize(qMax(1, qRound(scaled.pixelSize() * scale)));
    for (QWidget* w : findChildren<QWidget*>())
        if (w->window() == this && !qobject_cast<CPngButton*>(w))
            w->setFont(scaled);
}

void CQelvarDlg::KeepOnScreen() {
    const QRect area = AvailableArea();
    const QRect frame = frameGeometry();
    if (area.isEmpty() || area.contains(frame))
        return;
    move(PlaceInside(frame, area) + (pos() - frame.topLeft()));
}

} // namespace qelvar
