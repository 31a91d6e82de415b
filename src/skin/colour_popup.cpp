/*
 * Builds a pop-up of colour choices and reports the pick through colourPicked. The constructor
 * stacks three parts: the automatic button, one swatch per palette entry, and the other button. A
 * click on either of the first two kinds emits the signal and closes; the last goes through
 * PickOther to the chooser, which may come back with nothing. The signal's flag tells the
 * automatic entry from a picked colour, even when both carry the same number.
 */
#include "skin/colour_popup.h"

#include "skin/colour_chooser.h"
#include "skin/skin_colour.h"

#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qelvar {
namespace {

constexpr int kSwatchSize = 18;

QString SwatchStyle(uint32_t colour) {
    QColor c = ColourFromBgr(colour);
    return QStringLiteral("QToolButton { background: %1; border: 1px solid #15171a; "
                          "border-radius: 3px; }"
                          "QToolButton:hover { border: 2px solid #ff8200; }")
        .arg(c.name());
}

} // namespace

const std::vector<uint32_t>& ColourPalette() {
    // Ten columns: a grey ramp, then ten hues in a deep, a full and a light shade.
    static const std::vector<uint32_t> palette = [] {
        std::vector<uint32_t> colours;
        for (int i = 0; i < 10; ++i) {
            // Multiplying before dividing keeps both ends exact: i = 0 gives 255, i = 1 gives 255
            // - 28 = 227, i = 9 gives 0.
            int v = 255 - i * 255 / 9;
            colours.push_back(MakeBgr(v, v, v));
        }
        static const int hues[10] = {0, 20, 40, 60, 100, 160, 195, 225, 270, 310};
        static const int shades[3][2] = {{255, 150}, {255, 255}, {110, 255}}; // saturation, value
        // Shades outside and hues inside, so each shade fills one run of ten; with the greys this
        // makes 40 entries.
        for (const auto& shade : shades) {
            for (int hue : hues) {
                QColor c = QColor::fromHsv(hue, shade[0], shade[1]);
                colours.push_back(BgrFromColour(c));
            }
        }
        return colours;
    }();
    return palette;
}

ColourPopup::ColourPopup(QWidget* parent, uint32_t current, uint32_t automatic, int columns,
                         const QString& automaticText, const QString& otherText,
                         ColourChooser& chooser)
    : QFrame(parent, Qt::Popup), current_(current), columns_(qMax(1, columns)), chooser_(chooser) {
    // Closing destroys the pop-up, so a pointer to it must not be used after a pick.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("qelvarColourPopup"));
    setStyleSheet(QStringLiteral(
        "#qelvarColourPopup { background: #202226; border: 1px solid #3a3e46; }"
        "QPushButton { color: #e6e8eb; background: #2b2e34; border: 1px solid #3a3e46; "
        "border-radius: 4px; padding: 3px 8px; }"
        "QPushButton:hover { border-color: #ff8200; color: #ff8200; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    automaticButton_ = new QPushButton(automaticText, this);
    if (automatic != kNoColour) {
        QPixmap swatch(12, 12);
        swatch.fill(ColourFromBgr(automatic));
        automaticButton_->setIcon(QIcon(swatch));
    }
    // The colour is captured by value because the constructor's parameter is gone by the time of a
    // click.
    connect(automaticButton_, &QPushButton::clicked, this, [this, automatic] {
        emit colourPicked(automatic, true);
        close();
    });
    layout->addWidget(automaticButton_);

    auto* grid = new QGridLayout();
    grid->setSpacing(3);
    const auto& palette = ColourPalette();
    for (size_t i = 0; i < palette.size(); ++i) {
        auto* swatch = new QToolButton(this);
        swatch->setFixedSize(kSwatchSize, kSwatchSize);
        swatch->setStyleSheet(SwatchStyle(palette[i]));
        swatch->setToolTip(ColourFromBgr(palette[i]).name());
        const uint32_t colour = palette[i];
        connect(swatch, &QToolButton::clicked, this, [this, colour] {
            emit colourPicked(colour, false);
            close();
        });
        // With ten columns, entry 23 lands in row 2, column 3. The constructor keeps columns_ at 1
        // or more, so the division is always defined.
        grid->addWidget(swatch, int(i) / columns_, int(i) % columns_);
        swatches_.push_back(swatch);
    }
    layout->addLayout(grid);

    otherButton_ = new QPushButton(otherText, this);
    connect(otherButton_, &QPushButton::clicked, this, &ColourPopup::PickOther);
    layout->addWidget(otherButton_);
}

// An index outside the palette gives null, so callers must check the result.
QToolButton* ColourPopup::Swatch(int index) const {
    if (index < 0 || size_t(index) >= swatches_.size())
        return nullptr;
    return swatches_[size_t(index)];
}

void ColourPopup::PickOther() {
    // The pop-up closes first so that the standard dialog gets the input.
    QWidget* owner = parentWidget();
    // Hiding keeps the object alive while the chooser runs; close() would already schedule its
    // deletion.
    hide();
    if (std::optional<uint32_t> chosen = chooser_.ChooseColour(owner, current_))
        emit colourPicked(*chosen, false);
    close();
}

} // namespace qelvar
