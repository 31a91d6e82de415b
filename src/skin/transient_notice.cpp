/*
 * Shows a message label over part of its parent and hides it after a single-shot timer or a click.
 * Each Show restyles, sizes and raises the label, restarts the timer and announces the text. The
 * area is remembered apart from the geometry, so a long text does not leave later ones with its
 * height.
 */
#include "skin/transient_notice.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace qelvar {
namespace {

QString StyleOf(TransientNotice::Kind kind) {
    const char* background =
        kind == TransientNotice::Kind::kFailed ? "rgb(150, 32, 24)" : "rgb(24, 96, 48)";
    return QStringLiteral("QLabel { color: #ffffff; background: %1; border: 1px solid #ff8200;"
                          " border-radius: 5px; padding: 2px 6px; }")
        .arg(QLatin1String(background));
}

} // namespace

TransientNotice::TransientNotice(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
}

void TransientNotice::Show(const QString& text, Kind kind, const QRect& area) {
    area_ = area;
    Show(text, kind);
}

void TransientNotice::Show(const QString& text, Kind kind) {
    kind_ = kind;
    setStyleSheet(StyleOf(kind));
    setText(text);
    ensurePolished(); // the style's padding counts in the height the text needs
    if (!area_.isValid())
        area_ = geometry();
    QRect place = area_;
    const int needed = heightForWidth(area_.width());
    // The bottom edge stays put: an area 30 high at y = 100 ends at 129, so a text needing 50 gets
    // top 80. The top stops at 0.
    if (needed > place.height())
        place.setTop(std::max(0, place.bottom() + 1 - needed));
    setGeometry(place);
    raise();
    show();
    // Starting a running timer restarts it, so a second message gets its full time.
    timer_->start(kShownMs);
    // Screen readers announce the text as it appears.
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    emit shown(text);
}

QString TransientNotice::Shown() const {
    return isHidden() ? QString() : text();
}

void TransientNotice::mouseReleaseEvent(QMouseEvent* event) {
    hide();
    event->accept();
}

} // namespace qelvar
