// CSkinColorBtn: a colour chooser button with a face of its own: a swatch of the current colour
// on the left and a grey drop-down part with a black mark on the right. A click opens a pop-up
// with an "automatic" entry, a palette of ten columns and an "other" button that asks a colour
// chooser (the standard colour dialog unless told otherwise).
#pragma once

#include "skin/colour_chooser.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

namespace qelvar {

class ColourPopup;

class CSkinColorBtn : public QAbstractButton {
    Q_OBJECT

public:
    explicit CSkinColorBtn(QWidget* parent = nullptr);
    ~CSkinColorBtn() override;

    // The chosen colour (0x00BBGGRR); ClearColour leaves none chosen.
    void SetColour(uint32_t colour);
    void ClearColour();
    std::optional<uint32_t> ChosenColour() const { return chosen_; }
    // What the button stands for: the chosen colour, else the automatic one (kNoColour when
    // neither is set).
    uint32_t Colour() const;

    void SetAutomaticColour(uint32_t colour);
    uint32_t AutomaticColour() const { return automatic_; }
    void SetAutomaticText(const QString& text) { automaticText_ = text; }
    void SetOtherText(const QString& text) { otherText_ = text; }
    void SetColumns(int columns) { columns_ = columns; }
    // What "other" asks; null brings back the standard colour dialog. Kept, not owned.
    void SetColourChooser(ColourChooser* chooser) { chooser_ = chooser; }
    int Columns() const { return columns_; }

    // Opens the pop-up under the button (also what a click does); the open pop-up, if any.
    void ShowPopup();
    ColourPopup* Popup() const;

    QSize sizeHint() const override;

signals:
    // The user picked a colour: `colour` is the automatic colour when `automatic` is set.
    void colourChosen(uint32_t colour, bool automatic);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnPicked(uint32_t colour, bool automatic);

    std::optional<uint32_t> chosen_;
    uint32_t automatic_;
    QString automaticText_ = QStringLiteral("Automatic");
    QString otherText_ = QStringLiteral("other");
    int columns_ = 10;
    bool hover_ = false;
    QPointer<ColourPopup> popup_;
    StandardColourChooser standardChooser_;
    ColourChooser* chooser_ = nullptr;
};

} // namespace qelvar
