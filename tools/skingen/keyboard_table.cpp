/*
 * Joins the looks of the keys with the model's table of key buttons and converts key units to
 * pixels. KeyShapes holds position, size and legends by key code; KeyboardKeys looks up the shape
 * of each button and reports mismatches in both directions. RowOffset supplies the vertical
 * positions used in the shapes, and KeyField::RectOf later turns such positions into pixel
 * rectangles.
 */
#include "keyboard_table.h"

#include <cmath>
#include <map>

namespace skingen {

// Row 1 starts at 1.35 and row 5 at 5.35, which leaves 0.35 of a unit free below the function row.
// The header's kFnRow repeats the value for row 5 and must change with this formula.
double RowOffset(int row) {
    // The function row stands a little apart from the five main rows.
    return row == 0 ? 0.0 : 0.35 + row;
}

// The gap is taken off the right and bottom only, so a key starts exactly on its column. With unit
// 40 and gap 4, a key of width 1 is 36 pixels wide and one of width 2 is 76, covering the gap it
// spans.
QRect KeyField::RectOf(double column, double row, double width, double height) const {
    int x = originX + int(std::lround(column * unit));
    int y = originY + int(std::lround(row * unit));
    // Position and size are rounded separately, so a space can be a pixel off. With unit 33, a key
    // at column 1.25 of width 1.25 starts at 41 and takes 41 less the gap, while its neighbour at
    // 2.5 starts at 83, one pixel further than the gap alone would put it.
    int w = int(std::lround(width * unit)) - gap;
    int h = int(std::lround(height * unit)) - gap;
    return QRect(x, y, w, h);
}

namespace {

// The shapes of the ordinary keys, by row of the keyboard.
const std::vector<KeyShape>& KeyShapes() {
    // These offsets matter only on the first call, when the static list below is built. A key of
    // height 2 also fills the row under it, so the next row has no entry in that column: "+" at
    // column 22 covers the home row as well.
    const double r0 = RowOffset(0), r1 = RowOffset(1), r2 = RowOffset(2), r3 = RowOffset(3),
                 r4 = RowOffset(4), r5 = RowOffset(5);
    // KeyCode, column, row, width, height, legend, upper legend.
    static const std::vector<KeyShape> keys = {
        // Function row.
        {0x001, 0, r0, 1, 1, "Esc"},
        {0x03B, 2, r0, 1, 1, "F1"},
        {0x03C, 3, r0, 1, 1, "F2"},
        {0x03D, 4, r0, 1, 1, "F3"},
        {0x03E, 5, r0, 1, 1, "F4"},
        {0x03F, 6.5, r0, 1, 1, "F5"},
        {0x040, 7.5, r0, 1, 1, "F6"},
        {0x041, 8.5, r0, 1, 1, "F7"},
        {0x042, 9.5, r0, 1, 1, "F8"},
        {0x043, 11, r0, 1, 1, "F9"},
        {0x044, 12, r0, 1, 1, "F10"},
        {0x057, 13, r0, 1, 1, "F11"},
        {0x058, 14, r0, 1, 1, "F12"},
        {0x137, 15.5, r0, 1, 1, "PrtSc"},
        {0x046, 16.5, r0, 1, 1, "ScrLk"},
        {0x045, 17.5, r0, 1, 1, "Pause"},
        // Number row.
        {0x029, 0, r1, 1, 1, "`", "~"},
        {0x002, 1, r1, 1, 1, "1", "!"},
        {0x003, 2, r1, 1, 1, "2", "@"},
        {0x004, 3, r1, 1, 1, "3", "#"},
        {0x005, 4, r1, 1, 1, "4", "$"},
        {0x006, 5, r1, 1, 1, "5", "%"},
        {0x007, 6, r1, 1, 1, "6", "^"},
        {0x008, 7, r1, 1, 1, "7", "&"},
        {0x009, 8, r1, 1, 1, "8", "*"},
        {0x00A, 9, r1, 1, 1, "9", "("},
        {0x00B, 10, r1, 1, 1, "0", ")"},
        {0x00C, 11, r1, 1, 1, "-", "_"},
        {0x00D, 12, r1, 1, 1, "=", "+"},
        {0x00E, 13, r1, 2, 1, "Backspace"},
        {0x152, 15.5, r1, 1, 1, "Ins"},
        {0x147, 16.5, r1, 1, 1, "Home"},
        {0x149, 17.5, r1, 1, 1, "PgUp"},
        {0x145, 19, r1, 1, 1, "Num"},
        {0x135, 20, r1, 1, 1, "/"},
        {0x037, 21, r1, 1, 1, "*"},
        {0x04A, 22, r1, 1, 1, "-"},
        // Top letter row.
        {0x00F, 0, r2, 1.5, 1, "Tab"},
        {0x010, 1.5, r2, 1, 1, "Q"},
        {0x011, 2.5, r2, 1, 1, "W"},
        {0x012, 3.5, r2, 1, 1, "E"},
        {0x013, 4.5, r2, 1, 1, "R"},
        {0x014, 5.5, r2, 1, 1, "T"},
        {0x015, 6.5, r2, 1, 1, "Y"},
        {0x016, 7.5, r2, 1, 1, "U"},
        {0x017, 8.5, r2, 1, 1, "I"},
        {0x018, 9.5, r2, 1, 1, "O"},
        {0x019, 10.5, r2, 1, 1, "P"},
        {0x01A, 11.5, r2, 1, 1, "[", "{"},
        {0x01B, 12.5, r2, 1, 1, "]", "}"},
        {0x02B, 13.5, r2, 1.5, 1, "\\", "|"},
        {0x153, 15.5, r2, 1, 1, "Del"},
        {0x14F, 16.5, r2, 1, 1, "End"},
        {0x151, 17.5, r2, 1, 1, "PgDn"},
        {0x047, 19, r2, 1, 1, "7"},
        {0x048, 20, r2, 1, 1, "8"},
        {0x049, 21, r2, 1, 1, "9"},
        {0x04E, 22, r2, 1, 2, "+"},
        // Home row.
        {0x03A, 0, r3, 1.75, 1, "Caps Lock"},
        {0x01E, 1.75, r3, 1, 1, "A"},
        {0x01F, 2.75, r3, 1, 1, "S"},
        {0x020, 3.75, r3, 1, 1, "D"},
        {0x021, 4.75, r3, 1, 1, "F"},
        {0x022, 5.75, r3, 1, 1, "G"},
        {0x023, 6.75, r3, 1, 1, "H"},
        {0x024, 7.75, r3, 1, 1, "J"},
        {0x025, 8.75, r3, 1, 1, "K"},
        {0x026, 9.75, r3, 1, 1, "L"},
        {0x027, 10.75, r3, 1, 1, ";", ":"},
        {0x028, 11.75, r3, 1, 1, "'", "\""},
        {0x01C, 12.75, r3, 2.25, 1, "Enter"},
        {0x04B, 19, r3, 1, 1, "4"},
        {0x04C, 20, r3, 1, 1, "5"},
        {0x04D, 21, r3, 1, 1, "6"},
        // Bottom letter row.
        {0x02A, 0, r4, 1.25, 1, "Shift"},
        {0x056, 1.25, r4, 1, 1, "<", ">"},
        {0x02C, 2.25, r4, 1, 1, "Z"},
        {0x02D, 3.25, r4, 1, 1, "X"},
        {0x02E, 4.25, r4, 1, 1, "C"},
        {0x02F, 5.25, r4, 1, 1, "V"},
        {0x030, 6.25, r4, 1, 1, "B"},
        {0x031, 7.25, r4, 1, 1, "N"},
        {0x032, 8.25, r4, 1, 1, "M"},
        {0x033, 9.25, r4, 1, 1, ",", "<"},
        {0x034, 10.25, r4, 1, 1, ".", ">"},
        {0x035, 11.25, r4, 1, 1, "/", "?"},
        {0x073, 12.25, r4, 1, 1, "\\", "_"},
        {0x036, 13.25, r4, 1.75, 1, "Shift"},
        {0x148, 16.5, r4, 1, 1, "\u2191"},
        {0x04F, 19, r4, 1, 1, "1"},
        {0x050, 20, r4, 1, 1, "2"},
        {0x051, 21, r4, 1, 1, "3"},
        {0x11C, 22, r4, 1, 2, "Enter"},
        // Space row (Fn sits at column 12).
        {0x01D, 0, r5, 1.25, 1, "Ctrl"},
        {0x15B, 1.25, r5, 1.25, 1, "Win"},
        {0x038, 2.5, r5, 1.25, 1, "Alt"},
        {0x039, 3.75, r5, 6.25, 1, ""},
        {0x138, 10, r5, 1, 1, "Alt"},
        {0x15C, 11, r5, 1, 1, "Win"},
        {0x15D, 13, r5, 1, 1, "Menu"},
        {0x11D, 14, r5, 1, 1, "Ctrl"},
        {0x14B, 15.5, r5, 1, 1, "\u2190"},
        {0x150, 16.5, r5, 1, 1, "\u2193"},
        {0x14D, 17.5, r5, 1, 1, "\u2192"},
        {0x052, 19, r5, 2, 1, "0"},
        {0x053, 21, r5, 1, 1, "."},
    };
    // KeyboardKeys hands out pointers to the elements, which stay valid because the list is static
    // and const; returning a copy would leave them dangling.
    return keys;
}

} // namespace

std::vector<KeyboardKey> KeyboardKeys(QStringList& errors) {
    // Two shapes with the same key code would collapse into one here, the later replacing the
    // earlier without an error.
    std::map<qelvar::KeyCode, const KeyShape*> shapes;
    for (const KeyShape& shape : KeyShapes())
        shapes[shape.keyCode] = &shape;
    std::vector<KeyboardKey> keys;
    // Walking the button table, not the shapes, gives the result its order.
    for (const qelvar::KeyButton& button : qelvar::KeyButtonTable) {
        auto it = shapes.find(button.keyCode);
        if (it == shapes.end()) {
            errors << QStringLiteral("the keyboard picture has no key 0x%1 (button %2)")
                          .arg(button.keyCode, 3, 16, QLatin1Char('0'))
                          .arg(button.buttonId);
            // The key is left out of the result, which is then shorter than the table; a caller
            // learns of it only through the errors.
            continue;
        }
        keys.push_back({&button, it->second});
        // Erasing used shapes leaves just the unmatched ones for the loop below. It also means
        // that a second button with the same key code finds no shape and is reported. The iterator
        // is invalid afterwards, so the key has to be stored first.
        shapes.erase(it);
    }
    // The map is sorted, so leftover shapes are reported by ascending key code, written as at
    // least three hexadecimal digits.
    for (const auto& [code, shape] : shapes)
        errors << QStringLiteral("the keyboard picture draws 0x%1, which is not a key button")
                      .arg(code, 3, 16, QLatin1Char('0'));
    return keys;
}

} // namespace skingen
