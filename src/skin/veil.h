// Veil: a translucent cover over a part of a window whose controls cannot be used now, with a
// short text saying why. A click on it is reported (its owner says more), and nothing under it
// can be clicked.
#pragma once

#include <QWidget>

namespace qelvar {

class Veil : public QWidget {
    Q_OBJECT

public:
    explicit Veil(QWidget* parent);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
};

} // namespace qelvar
