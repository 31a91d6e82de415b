// The seed of the user lighting-mode files: ten named per-key colour layouts, each laid out
// over the keyboard picture's own key positions.
#include "dialog_skins.h"
#include "keyboard_table.h"
#include "output_files.h"

#include <QColor>

#include <algorithm>
#include <functional>
#include <set>

namespace skingen {
namespace {

// The key field is 23 units wide and 6.35 units tall.
constexpr double kFieldWidth = 23.0;
// Dividing by the field's size gives positions from 0 to 1, and multiplying by it again, as Candy
// and Neon do, gives back whole key units.
constexpr double kFieldHeight = 6.35;

// A key reduced to what the colour functions and the seed file need. The position is that of the
// key's centre.
struct KeySpot {
    int matrixPosition;
    uint16_t keyCode; // 0 for Fn
    double x;         // 0..1 across the keyboard
    double y;         // 0..1 down the keyboard
};

// Turns the keyboard table into spots. A key one unit wide at column 0 has its centre at 0.5, so x
// is 0.5 / 23, about 0.022. Problems with the table go into the error list, which the caller has
// to check before it uses the result.
std::vector<KeySpot> Spots(QStringList& errors) {
    std::vector<KeySpot> spots;
    for (const KeyboardKey& key : KeyboardKeys(errors))
        spots.push_back({key.button->matrixPosition, key.button->keyCode,
                         (key.shape->column + key.shape->width / 2) / kFieldWidth,
                         (key.shape->row + key.shape->height / 2) / kFieldHeight});
    // Fn is added by hand with key code 0, and its centre is taken half a unit in from its column
    // and row, as for a key of one unit each way.
    spots.push_back({qelvar::kFnMatrixPosition, 0, (kFnColumn + 0.5) / kFieldWidth,
                     (kFnRow + 0.5) / kFieldHeight});
    // In the order of the device key map.
    std::sort(spots.begin(), spots.end(), [](const KeySpot& a, const KeySpot& b) {
        return a.matrixPosition < b.matrixPosition;
    });
    return spots;
}

struct KeyColour {
    QColor colour;
    // When this is set, the writer takes the mode's base colour and ignores the colour above; the
    // flag also becomes the last number of the key's line.
    bool base; // painted with the mode's base colour
};

// One named layout. The two colours are written at the head of its section, and the function is
// asked once for each key.
struct UserMode {
    const char* name;
    QColor base;
    QColor paint;
    std::function<KeyColour(const KeySpot&)> colourOf;
};

// Brings a hue into 0 to 359. The remainder of a negative number is negative in C++, so -20, which
// Sunset can ask for, becomes 340 by adding a full turn.
QColor Hsv(double hue, int saturation, int value) {
    int h = int(hue) % 360;
    if (h < 0)
        h += 360;
    return QColor::fromHsv(h, saturation, value);
}

std::vector<UserMode> Modes() {
    // Keys that stand out in the gaming layout: W, A, S, D, the arrows and Esc.
    static const std::set<uint16_t> gaming = {0x011, 0x01E, 0x01F, 0x020, 0x148,
                                              0x14B, 0x150, 0x14D, 0x001};
    // These two are captured by value below, because the functions outlive this call. The gaming
    // set is static and needs no capture.
    const QColor deepBlue(0, 40, 130);
    const QColor white(255, 255, 255);
    return {
        {"Aurora", QColor(0, 60, 90), white,
         [](const KeySpot& k) {
             // The hue runs from 170 at the left edge to 310 at the right; a key in the middle
             // gets 240.
             return KeyColour{Hsv(170 + 140 * k.x, 255, 255), false};
         }},
        {"Ocean", QColor(0, 70, 200), QColor(0, 210, 255),
         [](const KeySpot& k) {
             // 0.15 of the height is about 0.95 units, so a key one unit high in row 0, with its
             // centre at 0.5, is painted, and one in row 1 keeps the base colour.
             return k.y < 0.15 ? KeyColour{QColor(0, 210, 255), false}
                               : KeyColour{QColor(0, 70, 200), true};
         }},
        {"Ember", QColor(255, 40, 0), QColor(255, 200, 0),
         [](const KeySpot& k) {
             return KeyColour{Hsv(48 * (1.0 - k.y), 255, 255), false};
         }},
        {"Forest", QColor(20, 120, 30), QColor(180, 255, 60),
         [](const KeySpot& k) {
             return KeyColour{Hsv(80 + 70 * k.x, 230, 230), false};
         }},
        {"Candy", QColor(255, 60, 170), QColor(150, 70, 255),
         [](const KeySpot& k) {
             // Stripes one unit wide, chosen by the whole unit the centre falls in: a centre at
             // 1.5 units gives 1, which is odd and painted, and one at 2.5 gives 2 and the base
             // colour.
             return int(k.x * kFieldWidth) % 2 ? KeyColour{QColor(150, 70, 255), false}
                                               : KeyColour{QColor(255, 60, 170), true};
         }},
        {"Snow", white, QColor(255, 130, 0),
         [white](const KeySpot&) {
             return KeyColour{white, true};
         }},
        {"Arena", deepBlue, QColor(255, 130, 0),
         [deepBlue](const KeySpot& k) {
             return gaming.count(k.keyCode) ? KeyColour{QColor(255, 130, 0), false}
                                            : KeyColour{deepBlue, true};
         }},
        {"Sunset", QColor(110, 0, 160), QColor(255, 150, 0),
         [](const KeySpot& k) {
             // Keys with their centre below about 5.08 units take the base colour. Above that the
             // hue goes from -20 to 40, through red, and Hsv wraps the negative part.
             return k.y > 0.8 ? KeyColour{QColor(110, 0, 160), true}
                              : KeyColour{Hsv(-20 + 60 * k.x, 255, 255), false};
         }},
        {"Glacier", QColor(180, 240, 255), QColor(0, 160, 255),
         [](const KeySpot& k) {
             return KeyColour{Hsv(190 + 20 * k.y, int(60 + 190 * k.y), 255), false};
         }},
        {"Neon", QColor(0, 255, 220), QColor(255, 0, 160),
         [](const KeySpot& k) {
             int row = int(k.y * kFieldHeight);
             return row % 2 ? KeyColour{QColor(255, 0, 160), false}
                            : KeyColour{QColor(0, 255, 220), true};
         }},
    };
}

QString Rgb(const QColor& c) {
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

bool WriteUserModeSeed(const QString& path, QStringList& errors) {
    const qsizetype known = errors.size();
    const auto modes = Modes();
    const auto spots = Spots(errors);
    // The list is shared with the other writers and may already hold their errors, so only growth
    // since entry counts as a failure here. Nothing has been written at this point.
    if (errors.size() > known)
        return false;
    QString text = QStringLiteral("[PRESENTMODE]\nmode=0\n\n[MODENAME]\n");
    for (size_t n = 0; n < modes.size(); ++n)
        text += QStringLiteral("%1=%2\n").arg(n).arg(QString::fromUtf8(modes[n].name));
    // The section number is the same index as in MODENAME above, so both loops must go through the
    // modes in the same order.
    for (size_t n = 0; n < modes.size(); ++n) {
        const UserMode& mode = modes[n];
        text += QStringLiteral("\n[Mode%1]\ntool=0\njcolor=%2\ncolor=%3\n")
                    .arg(n)
                    .arg(Rgb(mode.base), Rgb(mode.paint));
        // In Snow, for example, a key at position p gives the line "p=255,255,255,1": its colour,
        // then 1 for the base colour or 0 for a colour of its own.
        for (const auto& spot : spots) {
            KeyColour c = mode.colourOf(spot);
            QColor colour = c.base ? mode.base : c.colour;
            text += QStringLiteral("%1=%2,%3\n")
                        .arg(spot.matrixPosition)
                        .arg(Rgb(colour))
                        .arg(c.base ? 1 : 0);
        }
    }
    return WriteFileBytes(path, text.toUtf8(), errors);
}

} // namespace skingen
