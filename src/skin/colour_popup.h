// The pop-up of a colour button: an "automatic" entry, a palette of swatches in a grid, and an
// "other" button that asks a colour chooser (the standard colour dialog).
#pragma once

#include <QFrame>
#include <QString>

#include <cstdint>
#include <vector>

class QPushButton;
class QToolButton;

namespace qelvar {

class ColourChooser;

// The palette offered by every colour button (0x00BBGGRR), row by row.
const std::vector<uint32_t>& ColourPalette();

class ColourPopup : public QFrame {
    Q_OBJECT

public:
    // "other" asks `chooser`, which must outlive the pop-up.
    ColourPopup(QWidget* parent, uint32_t current, uint32_t automatic, int columns,
                const QString& automaticText, const QString& otherText, ColourChooser& chooser);

    int Columns() const { return columns_; }
    // The swatch of palette entry `index`, for keyboard-free use and tests.
    QToolButton* Swatch(int index) const;
    QPushButton* AutomaticButton() const { return automaticButton_; }
    QPushButton* OtherButton() const { return otherButton_; }

signals:
    void colourPicked(uint32_t colour, bool automatic);

private:
    void PickOther();

    const uint32_t current_;
    const int columns_;
    ColourChooser& chooser_;
    std::vector<QToolButton*> swatches_;
    QPushButton* automaticButton_ = nullptr;
    QPushButton* otherButton_ = nullptr;
};

} // namespace qelvar
