// The program's icons: a key-cap tile with a keyboard, grey when no keyboard is present (128),
// lit in the accent colour when one is (141), and with a signal badge when the keyboard has
// signalled (142). The desktop's launcher shows the lit one, in the sizes of the icon theme and
// as a scalable picture.
#include "dialog_skins.h"
#include "output_files.h"
#include "paint_kit.h"
#include "skin_scene.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainterPath>
#include <QSvgGenerator>

namespace skingen {
namespace {

using namespace colours;

enum class IconState { NoKeyboard, Present, Signalled };

constexpr int kIconUnits = 256; // the icon is drawn on a square of this side
constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr const char* kDesktopIconName = "qelvar";

void PaintAppIcon(QPainter& p, IconState state) {

    QPainterPath tile;
    tile.addRoundedRect(QRectF(12, 12, 232, 232), 52, 52);
    QLinearGradient g(0, 12, 0, 244);
    g.setColorAt(0, QColor(0x34, 0x37, 0x3e));
    g.setColorAt(1, QColor(0x15, 0x16, 0x19));
    p.fillPath(tile, g);
    p.setPen(QPen(QColor(0x4a, 0x4e, 0x57), 4));
    p.drawPath(tile);

    const bool lit = state != IconState::NoKeyboard;
    const QColor keyColour = lit ? kAccent : QColor(0x6b, 0x70, 0x79);
    const QColor body = lit ? QColor(0x25, 0x19, 0x0d) : QColor(0x22, 0x24, 0x28);
    QRectF board(40, 78, 176, 104);
    p.setPen(QPen(keyColour, 6));
    p.setBrush(body);
    p.drawRoundedRect(board, 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(keyColour);
    // Three rows of keys and a space bar.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 6; ++col)
            p.drawRoundedRect(QRectF(56 + col * 25, 94 + row * 25, 19, 17), 4, 4);
    p.drawRoundedRect(QRectF(80, 148, 96, 17), 5, 5);

    if (state == IconState::NoKeyboard) {
        // A slash across the tile: no keyboard.
        p.setPen(QPen(QColor(0x15, 0x16, 0x19), 22, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(60, 206), QPointF(196, 50));
        p.setPen(QPen(QColor(0x9a, 0xa0, 0xa8), 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(60, 206), QPointF(196, 50));
    } else if (state == IconState::Signalled) {
        // A bright badge in the upper right corner.
        p.setPen(QPen(QColor(0x15, 0x16, 0x19), 10));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(206, 50), 34, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(206, 50), 16, 16);
    }
}

QImage DrawAppIcon(IconState state, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(double(side) / kIconUnits, double(side) / kIconUnits);
    PaintAppIcon(p, state);
    return image;
}

QByteArray ScalableAppIcon(IconState state) {
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kIconUnits, kIconUnits));
    svg.setViewBox(QRect(0, 0, kIconUnits, kIconUnits));
    svg.setTitle(QStringLiteral("qelvar"));
    {
        QPainter p(&svg);
        PaintAppIcon(p, state);
    }
    return buffer.data();
}

} // namespace

bool WriteIcons(const QString& iconFolder, QStringList& errors) {
    QDir dir(iconFolder);
    const std::pair<IconState, const char*> icons[] = {{IconState::NoKeyboard, "icon128.png"},
                                                       {IconState::Present, "icon141.png"},
                                                       {IconState::Signalled, "icon142.png"}};
    bool ok = true;
    for (const auto& [state, name] : icons)
        ok = SavePicture(DrawAppIcon(state, kIconUnits), dir.filePath(QString::fromUtf8(name)),
                         errors) &&
             ok;
    return ok;
}

bool WriteDesktopIcons(const QString& themeFolder, QStringList& errors) {
    const QDir theme(themeFolder);
    const QString name = QString::fromUtf8(kDesktopIconName);
    // Writes one picture of the icon into a folder of the theme that holds nothing else.
    auto write = [&](const QString& subfolder, const QString& file, auto&& save) {
        const QString folder = theme.filePath(subfolder);
        if (!QDir().mkpath(folder)) {
            errors << "cannot create " + folder;
            return false;
        }
        return save(QDir(folder).filePath(file)) && RemoveFilesNotProduced(folder, errors);
    };
    bool ok = true;
    for (int side : kThemeSizes)
        ok = write(QStringLiteral("%1x%1/apps").arg(side), name + ".png",
                   [&](const QString& path) {
                       return SavePicture(DrawAppIcon(IconState::Present, side), path, errors);
                   }) &&
             ok;
    ok = write(QStringLiteral("scalable/apps"), name + ".svg",
               [&](const QString& path) {
                   return WriteFileBytes(path, ScalableAppIcon(IconState::Present), errors);
               }) &&
         ok;
    return ok;
}

} // namespace skingen
