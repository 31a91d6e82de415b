#include "skin/picture_set.h"

#include <QPainter>

#include <cstdio>

namespace qelvar {
namespace {

constexpr int kSurfaceMargin = 100;

QSize SurfaceSize(const QSize& clientSize) {
    return QSize(qMax(0, clientSize.width()) + kSurfaceMargin,
                 qMax(0, clientSize.height()) + kSurfaceMargin);
}

} // namespace

QImage ScaledPicture(const QImage& picture, double scale) {
    if (scale == 1.0 || picture.isNull())
        return picture;
    const QSize size(qMax(1, qRound(picture.width() * scale)),
                     qMax(1, qRound(picture.height() * scale)));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PictureSet::Build(const QImage& original, const QSize& clientSize, double scale) {
    QSize size = SurfaceSize(clientSize);
    surface_ = QPixmap(size);
    surface_.fill(kMissingPictureColour);
    hasPicture_ = !original.isNull();
    if (!hasPicture_)
        return;
    const QImage picture = ScaledPicture(original, scale);
    // Unscaled, from the top-left corner, into a square of the surface's width.
    int side = size.width();
    QRect source = QRect(0, 0, side, side) & picture.rect();
    QPainter painter(&surface_);
    painter.drawImage(source.topLeft(), picture, source);
}

bool PictureSet::Load(const QString& file, const QSize& clientSize, double scale) {
    QImage picture(file);
    if (picture.isNull())
        std::fprintf(stderr, "qelvar: cannot read the skin picture %s\n",
                     file.toLocal8Bit().constData());
    Build(picture, clientSize, scale);
    return hasPicture_;
}

} // namespace qelvar
