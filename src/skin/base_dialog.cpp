#include "skin/base_dialog.h"

#include "skin/outline_region.h"
#include "skin/picture_file.h"
#include "skin/picture_set.h"

#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <cstdio>
#include <future>

namespace qelvar {
namespace {

bool LoadPicture(const QString& path, QImage& out) {
    out = ReadPictureFile(path);
    if (!out.isNull())
        return true;
    std::fprintf(stderr, "qelvar: cannot read the skin picture %s\n",
                 path.toLocal8Bit().constData());
    return false;
}

} // namespace

struct CBaseDialog::PendingSkin {
    struct Outline {
        bool read = false;
        QRegion region;
    };
    QString mainPath;
    QString maskPath;
    double scale = 1.0;
    double ratio = 1.0;
    std::future<QImage> background;
    std::future<Outline> outline;
};

CBaseDialog::CBaseDialog(int templateId, QWidget* parent, const std::string& skinFile,
                         const std::string& skinFolder)
    : QDialog(parent), templateId_(templateId), skinFile_(skinFile), skinFolder_(skinFolder) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The background picture covers every pixel painted: no fill of the palette's colour
    // beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBaseDialog::~CBaseDialog() = default;

bool CBaseDialog::OnInitDialog() {
    return LoadSkin();
}

bool CBaseDialog::LoadSkin() {
    return BeginSkin() && FinishSkin();
}

bool CBaseDialog::SkinFailed(const QString& picture) {
    std::fprintf(stderr, "qelvar: cannot read the skin picture %s\n",
                 picture.toLocal8Bit().constData());
    missingPicture_ = picture.toStdString();
    loading_ = false;
    return false;
}

bool CBaseDialog::BeginSkin() {
    // Decoded once, and kept until the dialog is closed: showing it again needs nothing new
    // (unless the scale or the screen's density changed).
    const PictureDensity density{skinScale_, devicePixelRatioF()};
    if (pending_ && pending_->scale == skinScale_ && pending_->ratio == density.ratio)
        return true;
    pending_.reset(); // a decoding at another scale: its pictures are not wanted
    if (!background_.isNull() && loadedScale_ == skinScale_ && loadedRatio_ == density.ratio)
        return true;
    loading_ = true;
    missingPicture_.clear();
    ini_.SetPath(skinFile_);
    std::string mainName = ini_.GetString(kScreenSection, kScreenMainKey).value_or("");
    std::string maskName = ini_.GetString(kScreenSection, kScreenMaskKey, mainName).value_or("");

    // A missing "Main" key leaves the bare folder as the picture path, which cannot be read.
    QDir folder(QString::fromStdString(skinFolder_));
    auto pending = std::make_unique<PendingSkin>();
    pending->mainPath = folder.filePath(QString::fromStdString(mainName));
    pending->maskPath = folder.filePath(QString::fromStdString(maskName));
    pending->scale = skinScale_;
    pending->ratio = density.ratio;
    // The headers give the sizes; the pixels are decoded meanwhile.
    const QSize drawn = PictureFileSize(pending->mainPath);
    if (drawn.isEmpty())
        return SkinFailed(pending->mainPath);
    if (PictureFileSize(pending->maskPath).isEmpty())
        return SkinFailed(pending->maskPath);
    pending->background = std::async(std::launch::async, [path = pending->mainPath, density] {
        return ReadSkinPicture(path, density);
    });
    pending->outline =
        std::async(std::launch::async, [path = pending->maskPath, scale = skinScale_] {
            PendingSkin::Outline o;
            QImage mask;
            o.read = LoadPicture(path, mask);
            // Scaled as the background; the outline keeps hard edges: no blending of the mask's
            // inside and outside colours.
            if (o.read && scale != 1.0)
                mask = mask.scaled(ScaledSize(mask.size(), scale), Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation);
            if (o.read)
                o.region = BuildOutlineRegion(mask, qRgb(255, 255, 255), 0);
            return o;
        });
    drawnSize_ = drawn;
    // The dialog keeps its top-left corner and takes the background's size.
    setFixedSize(ScaledSize(drawn, skinScale_));
    pending_ = std::move(pending);
    return true;
}

bool CBaseDialog::FinishSkin() {
    if (!pending_)
        return !background_.isNull() && missingPicture_.empty();
    const std::unique_ptr<PendingSkin> pending = std::move(pending_);
    const QImage backgroundPicture = pending->background.get();
    const PendingSkin::Outline mask = pending->outline.get();
    if (backgroundPicture.isNull())
        return SkinFailed(pending->mainPath);
    if (!mask.read) {
        missingPicture_ = pending->maskPath.toStdString();
        loading_ = false;
        return false;
    }
    background_ = QPixmap::fromImage(backgroundPicture);
    loadedScale_ = pending->scale;
    loadedRatio_ = pending->ratio;
    setFixedSize(background_.deviceIndependentSize().toSize());
    // Only the outline is kept of the mask.
    outline_ = mask.region;
    if (outline_.isEmpty()) {
        std::fprintf(stderr, "qelvar: the mask %s is all white: the window has no visible area\n",
                     pending->maskPath.toLocal8Bit().constData());
        // An empty region would remove the mask; a region outside the window hides it all.
        setMask(QRegion(-1, -1, 1, 1));
    } else {
        setMask(outline_);
    }
    update();
    loading_ = false;
    return true;
}

const QPixmap& CBaseDialog::Background() {
    if (pending_)
        FinishSkin();
    return background_;
}

const QRegion& CBaseDialog::Outline() {
    if (pending_)
        FinishSkin();
    return outline_;
}

void CBaseDialog::ReleaseSkin() {
    pending_.reset();
    background_ = QPixmap();
}

bool CBaseDialog::PrepareShowing() {
    if (!preparedForShowing_)
        preparedForShowing_ = OnInitDialog();
    return preparedForShowing_;
}

void CBaseDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!PrepareShowing())
            return;
    }
    QDialog::setVisible(visible);
    if (!visible)
        preparedForShowing_ = false;
}

int CBaseDialog::exec() {
    // A dialog whose skin cannot be loaded is never shown, so it must not start a modal loop
    // that nothing would end.
    if (!PrepareShowing())
        return QDialog::Rejected;
    return QDialog::exec();
}

void CBaseDialog::accept() {
    ReleaseSkin();
    QDialog::accept();
}

void CBaseDialog::reject() {
    ReleaseSkin();
    QDialog::reject();
}

void CBaseDialog::paintEvent(QPaintEvent* event) {
    if (pending_)
        FinishSkin();
    // Only what needs painting: a blinking cursor asks for a few pixels, not the window.
    QPainter painter(this);
    if (background_.isNull()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    for (const QRect& r : event->region())
        DrawPictureArea(painter, r, background_, r);
}

void CBaseDialog::mousePressEvent(QMouseEvent* event) {
    // Presses that no child control takes arrive here: they drag the window.
    if (event->button() == Qt::LeftButton) {
        QWindow* window = windowHandle();
        if (!window || !window->startSystemMove()) {
            manualDrag_ = true;
            dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        }
        update();
    }
    QDialog::mousePressEvent(event);
}

void CBaseDialog::mouseMoveEvent(QMouseEvent* event) {
    if (manualDrag_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        manualDrag_ = false;
    QDialog::mouseReleaseEvent(event);
}

} // namespace qelvar
