// The keyboard picture: where each key of the main window's keyboard sits, in key units, and
// the legends it carries. Which keys there are, their button ids and their places in the
// device key map come from the model's key tables (model/key_tables.h); this table only adds
// their looks, by KeyCode.
#pragma once

#include "model/key_tables.h"

#include <QRect>
#include <QStringList>

#include <vector>

namespace skingen {

struct KeyShape {
    qelvar::KeyCode keyCode;
    double column; // key units from the left edge of the key field
    double row;    // key units from the top of the function-key row
    double width = 1;
    double height = 1;
    const char* legend = "";
    const char* top = ""; // the small upper legend of two-legend keys
};

// One ordinary key of the keyboard picture: its row of the key button table and its shape.
struct KeyboardKey {
    const qelvar::KeyButton* button;
    const KeyShape* shape;
};

// The 106 ordinary keys in the order of the key button table. A key without a shape, or a
// shape of a key the table does not have, is reported in `errors`.
std::vector<KeyboardKey> KeyboardKeys(QStringList& errors);

// Fn (kFnButtonId) sits in the bottom row beside the right Alt and Win keys.
inline constexpr double kFnColumn = 12;
inline constexpr double kFnRow = 5.35; // RowOffset(5), the bottom row

// Pixel geometry of the key field.
struct KeyField {
    int originX; // left edge of column 0
    int originY; // top edge of row 0 (the function-key row)
    int unit;    // pixels per key unit
    int gap;     // pixels between neighbouring key buttons

    QRect RectOf(double column, double row, double width, double height) const;
};

// The row (in key units) of each of the six rows: function keys, then the five main rows.
double RowOffset(int row);

} // namespace skingen
