// TransientNotice: a short message shown over a part of a window for a few seconds, in place
// of a message box, for outcomes the user should see but need not answer (a file saved, a
// change the keyboard did not take). A click puts it away. Its owner places it.
#pragma once

#include <QLabel>

class QTimer;

namespace qelvar {

class TransientNotice : public QLabel {
    Q_OBJECT

public:
    enum class Kind {
        kDone,   // something the user asked for has happened
        kFailed, // something did not happen, or cannot be done now
    };

    // How long a notice stays unless clicked away.
    static constexpr int kShownMs = 6000;

    explicit TransientNotice(QWidget* parent);

    // Shows `text` where the notice lies (or over `area`, in the parent's coordinates) above
    // its siblings; a text too long for the area makes the notice grow upwards.
    void Show(const QString& text, Kind kind);
    void Show(const QString& text, Kind kind, const QRect& area);
    // The text shown now; empty when no notice is shown.
    QString Shown() const;
    Kind ShownKind() const { return kind_; }

signals:
    void shown(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer* timer_ = nullptr;
    QRect area_; // where the notice lies before any text made it grow
    Kind kind_ = Kind::kDone;
};

} // namespace qelvar
