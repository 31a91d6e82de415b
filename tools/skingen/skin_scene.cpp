/*
 * Holds one window's elements and named positions, and turns them into skin pictures, a window
 * mask and a layout file. Add and Place fill a scene; Render then paints the background and the
 * elements over it, with a callback choosing the look of each element. The layout writer checks
 * the same positions against the table of entries the window reads, so pictures and coordinates
 * come from one source. Pictures are encoded in memory and then handed to the shared file writer.
 * Failures are appended to the caller's error list and reported as false.
 */
#include "skin_scene.h"

#include "output_files.h"

#include "skin/skin_pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainterPath>

#include <map>
#include <set>

namespace skingen {

Scene::Scene(QSize size, int cornerRadius) : size_(size), radius_(cornerRadius) {}

void Scene::SetBackground(std::function<void(QPainter&)> background) {
    background_ = std::move(background);
}

Element& Scene::Add(Element element) {
    // The position is recorded first, because the move on the next line may leave the element's
    // key empty.
    placements_.emplace_back(element.key, element.rect);
    elements_.push_back(std::move(element));
    return elements_.back();
}

// Records a position without anything to draw, so the key reaches the layout file but no picture.
void Scene::Place(const std::string& key, const QRect& rect) {
    placements_.emplace_back(key, rect);
}

// Returns the first position recorded under the key, or a null rectangle when there is none.
QRect Scene::RectOf(const std::string& key) const {
    for (const auto& [name, rect] : placements_)
        if (name == key)
            return rect;
    return QRect();
}

QImage Scene::Render(const std::function<Look(const Element&)>& lookOf, Origin origin,
                     qreal ratio) const {
    QImage image = BlankPicture(size_, Qt::white, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Button pictures are shifted one logical pixel up and left, background included: what a scene
    // places at (10, 20) lands at (9, 19), or at device pixel (18, 38) when the ratio is 2.
    if (origin == Origin::ButtonPicture)
        p.translate(-1, -1);
    if (background_)
        background_(p);
    // Elements are painted in the order they were added, so a later one covers an earlier one
    // where they overlap.
    for (const auto& element : elements_) {
        if (!element.paint || (origin == Origin::Background && !element.inBackground))
            continue;
        Look look = lookOf(element);
        if (look != Look::Hidden)
            element.paint(p, element.rect, look);
    }
    return image;
}

QImage Scene::RenderPicture(PictureIndex index, qreal ratio) const {
    return Render([index](const Element& e) { return e.looks[size_t(index)]; },
                  Origin::ButtonPicture, ratio);
}

QImage Scene::RenderBackground(qreal ratio) const {
    return Render([](const Element& e) { return e.looks[kNormalPicture]; }, Origin::Background,
                  ratio);
}

// Black marks the inside of the rounded window and white the corners outside it. The mask is made
// at single density only.
QImage Scene::Mask() const {
    QImage mask(size_, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    // Whole pixels only: a pixel is inside when its centre is.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size_)), radius_, radius_);
    p.fillPath(path, Qt::black);
    return mask;
}

bool WriteLayoutFile(const QString& path,
                     const std::vector<std::pair<std::string, std::string>>& screen,
                     const Scene& scene, const qelvar::DialogLayout& table, QStringList& errors) {
    // Only errors added from here on stop the writing; the list may already hold some from earlier
    // work.
    const qsizetype known = errors.size();
    const QString file = QString::fromStdString(table.skinFile);
    std::map<std::string, QRect> placed;
    for (const auto& [key, rect] : scene.Placements()) {
        // Repeating a key with the same rectangle is accepted; only a differing one is an error.
        if (placed.count(key) && placed[key] != rect)
            errors << file + ": " + QString::fromStdString(key) + " is placed twice";
        placed[key] = rect;
        // In a window 100 wide, a control at x = 90 may be 10 wide but not 11.
        if (!QRect(QPoint(0, 0), scene.Size()).contains(rect))
            errors << file + ": " + QString::fromStdString(key) + " lies outside the window";
    }
    std::set<std::string> listed;
    const QSize positionOnly(qelvar::kPositionOnlyControlSize.width,
                             qelvar::kPositionOnlyControlSize.height);
    for (const auto& entry : table.entries) {
        listed.insert(entry.key);
        const QString key = QString::fromStdString(entry.key);
        if (!placed.count(entry.key))
            errors << file + ": no position for " + key;
        else if (entry.reader == qelvar::LayoutReader::Position &&
                 placed[entry.key].size() != positionOnly)
            errors << file + ": " + key +
                          QStringLiteral(" is placed by position only and keeps the size "
                                         "%1 x %2, but its slot is %3 x %4")
                              .arg(positionOnly.width())
                              .arg(positionOnly.height())
                              .arg(placed[entry.key].width())
                              .arg(placed[entry.key].height());
    }
    // The reverse check: a placed key that the table doesn't list is an error too.
    for (const auto& [key, rect] : placed)
        if (!listed.count(key))
            errors << file + ": " + QString::fromStdString(key) + " is not read by the window";
    // All problems are gathered before giving up, and no file is written if there are any. Past
    // this point every table entry has a position, so the lookups below can't insert empty
    // rectangles.
    if (errors.size() > known)
        return false;

    QString text = QStringLiteral("[SCREEN]\n");
    for (const auto& [key, value] : screen)
        text += QString::fromStdString(key + "=" + value + "\n");
    text += QStringLiteral("\n[BUTTONINFO]\n");
    // Lines follow the table's order, not the order of placement; a rectangle at (10, 20) sized 30
    // x 40 gives "key=10,20,30,40".
    for (const auto& entry : table.entries) {
        const QRect& r = placed[entry.key];
        text += QStringLiteral("%1=%2,%3,%4,%5\n")
                    .arg(QString::fromStdString(entry.key))
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height());
    }
    return WriteFileBytes(path, text.toUtf8(), errors);
}

bool SavePicture(const QImage& picture, const QString& path, QStringList& errors) {
    // Encoding goes to memory, so a picture that can't be encoded never reaches the file writer.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, QByteArray());
    if (path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) {
        writer.setFormat("jpeg");
        writer.setQuality(95);
    } else if (path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
        writer.setFormat("bmp");
    } else {
        // Any other extension, or none, is encoded as PNG.
        writer.setFormat("png");
    }
    if (!writer.write(picture)) {
        errors << "cannot encode " + path + ": " + writer.errorString();
        return false;
    }
    return WriteFileBytes(path, encoded.data(), errors);
}

bool SavePictures(const DrawnPicture& draw, const QString& path, QStringList& errors) {
    const QString doubled = QString::fromStdString(qelvar::DoubleDensityName(path.toStdString()));
    const bool ok = SavePicture(draw(1), path, errors);
    // The save stands before "&& ok" so that the double-density picture is attempted even when the
    // first one failed.
    return SavePicture(draw(2), doubled, errors) && ok;
}

QImage BlankPicture(const QSize& size, const QColor& colour, qreal ratio) {
    // The image holds size times ratio device pixels, while painters keep using logical
    // coordinates: 100 x 50 at ratio 2 is stored as 200 x 100. The format has no alpha channel, so
    // the fill colour shows wherever nothing is painted.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(colour);
    return image;
}

} // namespace skingen
