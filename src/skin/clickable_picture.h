// A picture control that reports clicks: the lighting panel's switches, direction and colour
// pictures. Mouse input on it stays with it (it does not drag its dialog).
#pragma once

#include <QLabel>

namespace qelvar {

class ClickablePicture : public QLabel {
    Q_OBJECT

public:
    explicit ClickablePicture(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace qelvar
