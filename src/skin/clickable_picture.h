// A picture control that reports clicks: the lighting panel's switches, direction and colour
// pictures. Mouse input on it stays with it (it does not drag its dialog). Given a focus
// policy, it shows the skin's focus frame and Space or Enter clicks it.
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
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qelvar
