// The keyboard picture: every key of the main window's keyboard with its KeyCode, its place in
// the device key map, its legends and where it sits, in key units.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace skingen {

struct KeyDef {
    uint16_t keyCode;
    int matrixPosition;
    double column; // key units from the left edge of the key field
    double row;    // key units from the top of the function-key row
    double width = 1;
    double height = 1;
    const char* legend = "";
    const char* top = ""; // the small upper legend of two-legend keys
};

// The 106 ordinary keys.
const std::vector<KeyDef>& KeyboardKeys();

// The nine extra keys (G1..G9, above the function row) share matrix position 125; Fn sits in
// the bottom row at matrix position 110.
inline constexpr int kExtraKeyMatrixPosition = 125;
inline constexpr int kFnMatrixPosition = 110;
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
