#include "skin_scene.h"

#include <QFile>
#include <QImageWriter>
#include <QPainterPath>
#include <QSaveFile>

#include <map>
#include <set>

namespace skingen {

Scene::Scene(QSize size, int cornerRadius) : size_(size), radius_(cornerRadius) {}

void Scene::SetBackground(std::function<void(QPainter&)> background) {
    background_ = std::move(background);
}

Element& Scene::Add(Element element) {
    placements_.emplace_back(element.key, element.rect);
    elements_.push_back(std::move(element));
    return elements_.back();
}

void Scene::Place(const std::string& key, const QRect& rect) {
    placements_.emplace_back(key, rect);
}

QRect Scene::RectOf(const std::string& key) const {
    for (const auto& [name, rect] : placements_)
        if (name == key)
            return rect;
    return QRect();
}

QImage Scene::Render(const std::function<Look(const Element&)>& lookOf) const {
    QImage image(size_, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (background_)
        background_(p);
    for (const auto& element : elements_) {
        if (!element.paint)
            continue;
        Look look = lookOf(element);
        if (look != Look::Hidden)
            element.paint(p, element.rect, look);
    }
    return image;
}

QImage Scene::RenderPicture(PictureIndex index) const {
    return Render([index](const Element& e) { return e.looks[size_t(index)]; });
}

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
    const QString file = QString::fromStdString(table.skinFile);
    std::map<std::string, QRect> placed;
    for (const auto& [key, rect] : scene.Placements()) {
        if (placed.count(key) && placed[key] != rect)
            errors << file + ": " + QString::fromStdString(key) + " is placed twice";
        placed[key] = rect;
        if (!QRect(QPoint(0, 0), scene.Size()).contains(rect))
            errors << file + ": " + QString::fromStdString(key) + " lies outside the window";
    }
    std::set<std::string> listed;
    for (const auto& entry : table.entries) {
        listed.insert(entry.key);
        if (!placed.count(entry.key))
            errors << file + ": no position for " + QString::fromStdString(entry.key);
    }
    for (const auto& [key, rect] : placed)
        if (!listed.count(key))
            errors << file + ": " + QString::fromStdString(key) + " is not read by the window";
    if (!errors.isEmpty())
        return false;

    QString text = QStringLiteral("[SCREEN]\n");
    for (const auto& [key, value] : screen)
        text += QString::fromStdString(key + "=" + value + "\n");
    text += QStringLiteral("\n[BUTTONINFO]\n");
    for (const auto& entry : table.entries) {
        const QRect& r = placed[entry.key];
        text += QStringLiteral("%1=%2,%3,%4,%5\n")
                    .arg(QString::fromStdString(entry.key))
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height());
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        errors << "cannot write " + path;
        return false;
    }
    return true;
}

bool SavePicture(const QImage& picture, const QString& path, QStringList& errors) {
    QImageWriter writer(path);
    if (path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) {
        writer.setFormat("jpeg");
        writer.setQuality(95);
    } else if (path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
        writer.setFormat("bmp");
    } else {
        writer.setFormat("png");
    }
    if (!writer.write(picture)) {
        errors << "cannot write " + path + ": " + writer.errorString();
        return false;
    }
    return true;
}

} // namespace skingen
