#include "skin/picture_set.h"

#include "skin/picture_file.h"
#include "skin/skin_pictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace qelvar {
namespace {

constexpr int kSurfaceMargin = 100;
// Parts few enough to be decoded one by one when they lie far apart.
constexpr size_t kFewParts = 4;

QSize SurfaceSizeFor(const QSize& clientSize) {
    return QSize(qMax(0, clientSize.width()) + kSurfaceMargin,
                 qMax(0, clientSize.height()) + kSurfaceMargin);
}

using RectKey = std::tuple<int, int, int, int>;

RectKey KeyOf(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect RectOf(const RectKey& k) {
    return QRect(std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k));
}

} // namespace

QSize ScaledSize(const QSize& size, double scale) {
    if (scale == 1.0)
        return size;
    return QSize(qMax(1, qRound(size.width() * scale)), qMax(1, qRound(size.height() * scale)));
}

QImage ScaledPicture(const QImage& picture, double scale) {
    if (scale == 1.0 || picture.isNull())
        return picture;
    return picture.scaled(ScaledSize(picture.size(), scale), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

QString PictureFileFor(const QString& file, const PictureDensity& density) {
    if (!density.WantsDoubleDensity())
        return file;
    const QString doubled = QString::fromStdString(DoubleDensityName(file.toStdString()));
    return QFileInfo::exists(doubled) ? doubled : file;
}

QImage PictureAtDensity(const QImage& read, bool doubleDensity, const PictureDensity& density) {
    if (!doubleDensity || read.isNull())
        return ScaledPicture(read, density.scale);
    QImage shown = ScaledPicture(read, density.scale * density.ratio / 2.0);
    shown.setDevicePixelRatio(density.ratio);
    return shown;
}

void DrawPictureArea(QPainter& painter, const QRect& target, const QPixmap& picture,
                     const QRect& area) {
    const qreal ratio = picture.devicePixelRatio();
    painter.drawPixmap(QRectF(target), picture,
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

QImage ReadSkinPicture(const QString& file, const PictureDensity& density, QSize* drawnSize) {
    const QString chosen = PictureFileFor(file, density);
    bool doubled = chosen != file;
    QImage read = ReadPictureFile(chosen);
    if (doubled && read.isNull()) { // a damaged double-density picture: the plain one
        read = ReadPictureFile(file);
        doubled = false;
    }
    if (drawnSize)
        *drawnSize = doubled ? read.size() / 2 : read.size();
    return PictureAtDensity(read, doubled, density);
}

struct PictureSet::Source : std::enable_shared_from_this<PictureSet::Source> {
    QString file;  // empty for a picture given in memory
    QSize surface; // the surface size
    // The dialog's: the decoded picture is brought to it; a double-density file is read.
    PictureDensity density;
    bool doubleDensity = false;
    bool readable = false;
    QSize fileSize; // from the file's header
    // Decoded and at the density, while parts are cut (always, for a picture in memory): the
    // whole picture, or the rectangle of it at `origin` that the parts asked for needed.
    QImage picture;
    QPoint origin;
    bool wholeHeld = false;
    std::shared_future<QImage> decoding; // a decoding begun ahead, until it is taken
    std::set<RectKey> announced;
    std::map<RectKey, PicturePart> parts;

    PicturePart Cut(const QRect& source) const {
        PicturePart part;
        const QRect visible = source & QRect(QPoint(0, 0), surface);
        if (visible.isEmpty())
            return part;
        part.at = visible.topLeft() - source.topLeft();
        // The piece holds the picture's device pixels under the rectangle (one per pixel unless
        // the picture is of a double density); its painter works in the dialog's pixels.
        const qreal ratio = picture.isNull() ? 1.0 : picture.devicePixelRatio();
        const QRect pictureRect(origin, picture.deviceIndependentSize().toSize());
        const QRect drawn = visible & QRect(0, 0, surface.width(), surface.width()) & pictureRect;
        const QRectF from(QPointF(drawn.topLeft() - origin) * ratio, QSizeF(drawn.size()) * ratio);
        if (drawn == visible && !picture.hasAlphaChannel() && from == QRectF(from.toRect()) &&
            ScaledSize(visible.size(), ratio) == from.toRect().size()) {
            // Wholly on an opaque picture, in whole device pixels: its pixels as they are.
            QImage piece = picture.copy(from.toRect()).convertToFormat(QImage::Format_RGB32);
            piece.setDevicePixelRatio(ratio);
            part.pixmap = QPixmap::fromImage(std::move(piece));
            return part;
        }
        QImage piece(ScaledSize(visible.size(), ratio), QImage::Format_RGB32);
        piece.setDevicePixelRatio(ratio);
        piece.fill(kMissingPictureColour);
        // As it is (at the dialog's scale), from the top-left corner, into a square of the
        // surface's width.
        if (!drawn.isEmpty()) {
            QPainter painter(&piece);
            painter.drawImage(QRectF(drawn.translated(-visible.topLeft())), picture, from);
        }
        part.pixmap = QPixmap::fromImage(std::move(piece));
        return part;
    }

    // Whether the picture held has the pixels of `area` (as far as the picture reaches).
    bool Holds(const QRect& area) const {
        if (picture.isNull())
            return false;
        return wholeHeld || QRect(origin, picture.size()).contains(area & FileRect());
    }

    QRect FileRect() const { return QRect(QPoint(0, 0), fileSize); }

    // Whether rectangles of the file can be decoded on their own: a file shown as it is
    // (neither scaled nor of double density) that is not being decoded whole already.
    bool CanDecodeRectangles() const { return AsItIs() && !decoding.valid(); }
    bool AsItIs() const { return !doubleDensity && density.scale == 1.0; }

    // Whether a rectangle is a small share of the picture, decoded many times faster on its
    // own than the whole (a JPEG decodes only the blocks under it).
    bool Small(const QRect& area) const {
        return 2 * qint64(area.width()) * area.height() <
               qint64(fileSize.width()) * fileSize.height();
    }

    // Decodes what the parts under `needed` ask for: only that rectangle when it is a small
    // one and rectangles can be decoded, the whole picture otherwise.
    void Decode(const QRect& needed) {
        const QRect clip = needed & FileRect();
        if (file.isEmpty() || Holds(needed) || (AsItIs() && clip.isEmpty()))
            return; // held already, or nothing of the picture lies under the parts
        picture = QImage();
        origin = QPoint();
        wholeHeld = !(CanDecodeRectangles() && !clip.isEmpty() && Small(clip));
        if (decoding.valid()) {
            picture = decoding.get();
            decoding = {};
        } else if (readable) {
            picture = wholeHeld ? ReadPictureFile(file) : ReadPictureFile(file, clip);
            if (!wholeHeld)
                origin = clip.topLeft();
        }
        picture = PictureAtDensity(picture, doubleDensity, density);
        if (readable && picture.isNull())
            std::fprintf(stderr, "qelvar: cannot decode the skin picture %s\n",
                         file.toLocal8Bit().constData());
    }

    // Cuts every announced part not cut yet: from one decoding of the rectangle that holds
    // them all, or, for a few parts far apart (the buttons disabled at start), each from a
    // decoding of its own rectangle, or from the whole picture decoded once.
    void CutAnnounced() {
        std::vector<QRect> pending;
        QRect needed;
        for (const RectKey& key : announced)
            if (!parts.count(key)) {
                pending.push_back(RectOf(key));
                needed |= pending.back();
            }
        announced.clear();
        if (pending.empty())
            return;
        const bool oneByOne = file.size() > 0 && CanDecodeRectangles() && !Small(needed) &&
                              pending.size() <= kFewParts && !Holds(needed);
        if (!oneByOne)
            Decode(needed);
        for (const QRect& rect : pending) {
            if (oneByOne)
                Decode(rect);
            parts.emplace(KeyOf(rect), Cut(rect));
        }
        if (file.isEmpty())
            return;
        // Let go once the work under way is done: buttons that change their face one after
        // the other in it (keys marked as assigned) take their parts from this one decoding.
        // The file stays for parts asked for later.
        QTimer::singleShot(0, [weak = weak_from_this()] {
            if (const std::shared_ptr<Source> source = weak.lock())
                source->picture = QImage();
        });
    }
};

std::shared_future<QImage> DecodeAhead(const QString& file) {
    return std::async(std::launch::async, [file] { return ReadPictureFile(file); }).share();
}

PictureSet::PictureSet() = default;
PictureSet::~PictureSet() = default;
PictureSet::PictureSet(const PictureSet&) = default;
PictureSet& PictureSet::operator=(const PictureSet&) = default;

bool PictureSet::Load(const QString& file, const QSize& clientSize, double scale,
                      std::shared_future<QImage> decoding) {
    return Load(file, clientSize, PictureDensity{scale, 1.0}, std::move(decoding));
}

bool PictureSet::Load(const QString& file, const QSize& clientSize, const PictureDensity& density,
                      std::shared_future<QImage> decoding) {
    source_ = std::make_shared<Source>();
    source_->file = PictureFileFor(file, density);
    source_->doubleDensity = source_->file != file;
    source_->surface = SurfaceSizeFor(clientSize);
    source_->density = density;
    // The header tells whether the file is a picture; the pixels wait until a part is needed.
    source_->fileSize = PictureFileSize(source_->file);
    source_->readable = source_->fileSize.isValid();
    if (!source_->readable && source_->doubleDensity) {
        // A damaged double-density picture: the plain one, decoded when needed.
        source_->file = file;
        source_->doubleDensity = false;
        source_->fileSize = PictureFileSize(file);
        source_->readable = source_->fileSize.isValid();
        decoding = {};
    }
    if (!source_->readable)
        std::fprintf(stderr, "qelvar: cannot read the skin picture %s\n",
                     source_->file.toLocal8Bit().constData());
    else
        source_->decoding = std::move(decoding);
    return source_->readable;
}

void PictureSet::Build(const QImage& picture, const QSize& clientSize, double scale) {
    source_ = std::make_shared<Source>();
    source_->surface = SurfaceSizeFor(clientSize);
    source_->density.scale = scale;
    source_->readable = !picture.isNull();
    source_->picture = ScaledPicture(picture, scale);
}

void PictureSet::Announce(const QRect& source) const {
    if (source_ && !source.isEmpty() && !source_->parts.count(KeyOf(source)))
        source_->announced.insert(KeyOf(source));
}

PicturePart PictureSet::Part(const QRect& source) const {
    if (!source_ || source.isEmpty())
        return {};
    const RectKey key = KeyOf(source);
    auto it = source_->parts.find(key);
    if (it == source_->parts.end()) {
        source_->announced.insert(key);
        source_->CutAnnounced();
        it = source_->parts.find(key);
    }
    return it->second;
}

QSize PictureSet::SurfaceSize() const {
    return source_ ? source_->surface : QSize();
}

bool PictureSet::HasPicture() const {
    return source_ && source_->readable;
}

bool PictureSet::IsNull() const {
    return !source_;
}

bool PictureSet::HoldsPicture() const {
    return source_ && !source_->picture.isNull();
}

} // namespace qelvar
