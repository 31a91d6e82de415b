// The skin's drawing kit: its colours, fonts and the shapes every window is drawn from (window
// surfaces, panels, key caps, buttons, icons, toggles), so that all windows share one look.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

namespace skingen {

// How a control is drawn in one picture.
enum class Look {
    Normal,
    Hover,
    Pressed,
    Disabled,
    Selected, // chosen, lit, or (for keys) carrying an assignment
    Unlit,    // keys in the first selection picture
    Lit,      // keys in the second selection picture
    Hidden,   // not drawn at all
};

namespace colours {
inline const QColor kWindowTop{0x1d, 0x1f, 0x23};
inline const QColor kWindowBottom{0x14, 0x15, 0x18};
inline const QColor kTitleBar{0x22, 0x24, 0x29};
inline const QColor kHairline{0x2e, 0x31, 0x38};
inline const QColor kPanel{0x1d, 0x20, 0x24};
inline const QColor kPanelBorder{0x2c, 0x30, 0x37};
inline const QColor kPlate{0x16, 0x17, 0x1a};
inline const QColor kField{0x16, 0x18, 0x1b};
inline const QColor kAccent{0xff, 0x82, 0x00};
inline const QColor kAccentLight{0xff, 0xa6, 0x40};
inline const QColor kAccentDeep{0x3d, 0x26, 0x10};
inline const QColor kText{0xe6, 0xe8, 0xeb};
inline const QColor kTextDim{0x9a, 0xa0, 0xa8};
inline const QColor kTextOff{0x5d, 0x62, 0x6a};
inline const QColor kDanger{0xd7, 0x37, 0x3f};
} // namespace colours

// Every text of the skin is drawn in this one family, whose upright faces come with the
// package named.
inline constexpr const char* kSkinFontFamily = "DejaVu Sans";
inline constexpr const char* kSkinFontPackage = "fonts-dejavu-core";

// Fonts by pixel size; `weight` as QFont::Weight.
QFont SkinFont(int pixelSize, int weight = QFont::Normal);
// False, with the reason in `errors`, when the skin's font family is not installed: the
// pictures would then be drawn in whatever face the machine offers instead.
bool CheckSkinFont(QStringList& errors);

// Text in a rectangle.
void DrawText(QPainter& p, const QRectF& r, const QString& text, int pixelSize,
              const QColor& colour, int weight = QFont::Normal, int flags = Qt::AlignCenter);

// The window surface: a graphite gradient with a faint inner rim.
void DrawWindowSurface(QPainter& p, const QRect& window, int radius);
// A title strip across the top of a window.
void DrawTitleBar(QPainter& p, const QRect& bar, int windowRadius);
// A raised card (lighting panel, page panels) and a sunken plate (the keyboard's base).
void DrawPanel(QPainter& p, const QRectF& r, qreal radius = 10);
void DrawPlate(QPainter& p, const QRectF& r, qreal radius = 12);
// A sunken field (where a text or path is shown).
void DrawField(QPainter& p, const QRectF& r);
// A thin divider line.
void DrawDivider(QPainter& p, qreal x1, qreal x2, qreal y);

// A key cap inside a key button's rectangle (the cap is inset 3 pixels so that the frame of
// the lighting view fits around it). `top` is the small upper legend, `legend` the main one.
void DrawKeyCap(QPainter& p, const QRect& button, Look look, const QString& legend,
                const QString& top = QString());

// A rounded button without a caption (the program draws the caption) or with baked content.
void DrawButton(QPainter& p, const QRect& r, Look look, qreal radius = 6);
// The colour of baked content (icons and labels) on a button in a look.
QColor ContentColour(Look look);

enum class Icon {
    Menu,
    Help,
    Minimize,
    Close,
    Globe,
    Chat,
    Share,
    Keyboard,
    Eraser,
    Plus,
    Trash,
    Record,
    Cross,
    ToTop,
    Up,
    Down,
    ToBottom,
    Folder,
    Download,
    Upload,
    Check,
    ChevronDown,
    ChevronLeft,
    ChevronRight,
    Play,
    Function,
    Brush,
    Bucket,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Converge,
    Spread,
    Profiles,
    Chip,
};
// An icon drawn with strokes of `colour` in the square `r`.
void DrawIcon(QPainter& p, const QRectF& r, Icon icon, const QColor& colour, qreal stroke = 1.6);

// A button showing an icon only (title bar): transparent until hovered.
void DrawIconButton(QPainter& p, const QRect& r, Look look, Icon icon, bool danger = false);

// A toggle switch; `on` shows the knob at the right on the accent track, `rainbow` gives the
// track the colours of the multicolour effect.
void DrawToggle(QPainter& p, const QRectF& r, bool on, bool rainbow = false);

// An indicator lamp with its label.
void DrawLamp(QPainter& p, const QRect& r, bool lit, const QString& label);

} // namespace skingen
