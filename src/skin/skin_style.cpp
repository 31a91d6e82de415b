/*
 * Gives standard controls the skin's look in two ways: style sheet text for a dialog or a single
 * field, and palette colours for tooltips and labels that go without a sheet. The sheets spell
 * their colours out as literals, some of which repeat the constants in the header, so a change of
 * the accent or text colour has to be made in both places.
 */
#include "skin/skin_style.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QToolTip>

namespace qelvar {

// The zero-sized add-line and sub-line rules take the arrow buttons off the scroll bars.
QString SkinFieldStyleSheet() {
    return QStringLiteral(R"(
QLineEdit, QComboBox, QListView, QListWidget, QTreeView, QTableView {
    color: #e6e8eb; background: #16181b; border: 1px solid #363a42; border-radius: 4px;
    selection-background-color: #ff8200; selection-color: #111214;
}
QLineEdit { padding: 1px 6px; }
QLineEdit:focus, QComboBox:focus, QComboBox:on { border-color: #ff8200; }
QLineEdit:disabled, QComboBox:disabled { color: #5d626a; background: #1b1d20; }
QComboBox { padding: 1px 8px; }
QComboBox QAbstractItemView { background: #1c1e22; border: 1px solid #3a3e46; outline: 0; }
QAbstractItemView::item { min-height: 22px; }
QAbstractItemView::item:selected { background: #ff8200; color: #111214; }
QScrollBar:vertical { background: #16181b; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: #3a3e46; border-radius: 4px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QToolTip { color: #e6e8eb; background: #202226; border: 1px solid #ff8200; }
)");
}

// The field rules come first, so a rule added here wins over an equally specific one there. The
// room property of a progress bar picks its colour: "tight" gives an amber chunk, "over" a red
// chunk and border, anything else the green chunk. Qt does not re-evaluate such selectors when a
// property changes, so the bar has to be polished again afterwards.
QString SkinStyleSheet() {
    return SkinFieldStyleSheet() + QStringLiteral(R"(
QLabel { color: #c9cdd3; background: transparent; }
QHeaderView { background: #202328; border: none; }
QHeaderView::section {
    color: #9aa0a8; background: #202328; border: none; border-right: 1px solid #2d3138;
    border-bottom: 1px solid #2d3138; padding: 3px 6px;
}
QTableView, QTreeView, QListView { gridline-color: #272a30; alternate-background-color: #1a1c20; }
QCheckBox { color: #c9cdd3; spacing: 6px; background: transparent; }
QCheckBox::indicator, QAbstractItemView::indicator {
    width: 13px; height: 13px; border: 1px solid #4a4f58; border-radius: 3px;
    background: #16181b;
}
QCheckBox::indicator:checked, QAbstractItemView::indicator:checked {
    background: #ff8200; border-color: #ff8200;
}
QPushButton {
    color: #e6e8eb; background: #2b2e34; border: 1px solid #3a3e46; border-radius: 5px;
    padding: 4px 12px;
}
QPushButton:hover { border-color: #ff8200; color: #ff8200; }
QPushButton:pressed { background: #1a1c20; }
QPushButton:disabled { color: #5d626a; background: #222428; border-color: #2c2f35; }
QProgressBar {
    color: #e6e8eb; background: #16181b; border: 1px solid #363a42; border-radius: 4px;
    text-align: center;
}
QProgressBar::chunk { background: #3f8f5a; border-radius: 3px; }
QProgressBar[room="tight"]::chunk { background: #c98a1a; }
QProgressBar[room="over"] { border-color: #e5484d; }
QProgressBar[room="over"]::chunk { background: #e5484d; }
QMessageBox { background: #1c1e22; }
QMessageBox QLabel { color: #e6e8eb; }
)");
}

// Starts from the current tooltip palette so that the other roles keep their colours. Both pairs
// of roles are set, so the tip looks the same whichever pair a style paints with.
void UseSkinTooltipColours() {
    QPalette palette = QToolTip::palette();
    const QColor base(QString::fromLatin1(kSkinTooltipBase));
    const QColor text(QString::fromLatin1(kSkinText));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::WindowText, text);
    QToolTip::setPalette(palette);
}

// Changes the text colour alone and turns off background filling, so the picture beneath shows
// through. A style sheet that sets the label's colour would take precedence over this palette.
void UseSkinLabelColours(QLabel& label) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(QString::fromLatin1(kSkinLabelText)));
    label.setPalette(palette);
    label.setAutoFillBackground(false);
}

} // namespace qelvar
