// The main window: the keyboard picture with its 106 keys, G1..G9 and Fn, the buttons around
// it and the lighting panel.
#include "dialog_parts.h"
#include "dialog_skins.h"
#include "keyboard_table.h"
#include "lighting_pictures.h"
#include "skin_scene.h"

#include "model/key_conversions.h"
#include "skin/skin_layout_keys.h"
#include "skin/skin_pictures.h"

#include <QDir>

namespace skingen {
namespace {

using namespace colours;

// Both names are used twice, in the layout file under "Main" and "Mask" and again when the
// pictures are saved. The constants keep the two uses from drifting apart.
constexpr const char* kBackgroundPicture = "main_back.jpg";
constexpr const char* kMaskPicture = "main_mask.bmp";

// Besides giving the scene its size, the height is the scale that WindowColourAt measures y
// against. The rectangles below are absolute, so a new size moves none of them.
const QSize kWindowSize{1290, 476};
constexpr int kRadius = 10;
const QRect kTitleBar{0, 0, 1290, 56};
const QRect kPlate{16, 68, 952, 332};
const QRect kPanelCard{984, 68, 290, 392};
// A grid unit is 40 pixels and the gap 2, so a key one unit wide is drawn 38 wide. The lamps use
// columns 19 to 22, which puts the end of the grid at 32 + 23 * 40 = 952, inside the plate that
// ends at 968.
const KeyField kKeys{32, 124, 40, 2};
constexpr int kExtraRowY = 84;
constexpr int kExtraRowHeight = 28;

// Rows of the lighting panel (label column at x 1000, controls from x 1078).
constexpr int kPanelLeft = 1000;
// A label starts at 1000 and is 72 wide, which leaves 6 pixels before the controls. From here to
// kPanelRight is 180 pixels, exactly the width of a slider picture, so moving either edge means
// resizing the sliders too.
constexpr int kPanelControls = 1078;
constexpr int kPanelRight = 1258;
constexpr int kRowHeader = 80;
constexpr int kRowMode = 124;
constexpr int kRowBrightness = 164;
constexpr int kRowSpeed = 200;
constexpr int kRowDirection = 240;
constexpr int kRowColour = 280;
constexpr int kRowRgb = 330;
constexpr int kRowPresets = 364;
constexpr int kRowReport = 410;
constexpr int kLabelWidth = 72;

// The window's colour at height y, for pictures that stand on the window surface.
QColor WindowColourAt(int y) {
    // t is 0 at the top edge and 1 at the bottom, between the same two end colours that
    // DrawWindowSurface uses for its gradient. For y = 436 it is 436 / 476, about 0.92, so the
    // result is close to the bottom colour.
    double t = double(y) / kWindowSize.height();
    // Adding 0.5 before the cast rounds to the nearest value instead of cutting off: from 32 to 20
    // at t = 0.3 gives 28.4 and so 28, at t = 0.2 it gives 29.6 and so 30.
    auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return QColor(mix(kWindowTop.red(), kWindowBottom.red()),
                  mix(kWindowTop.green(), kWindowBottom.green()),
                  mix(kWindowTop.blue(), kWindowBottom.blue()));
}

// A picture may be taller than its row, and then starts above it: a 30 pixel tool picture in a 24
// pixel row gets the offset (24 - 30) / 2 = -3. The 14 pixel progress picture in a row of 34 gets
// +10. x is the left edge and is not centred.
QRect Centered(const QSize& size, int x, int rowY, int rowHeight = 24) {
    return QRect(x, rowY + (rowHeight - size.height()) / 2, size.width(), size.height());
}

// The strings are captured by value because the painter is kept in a scene element and runs during
// rendering, after the temporaries that AddKeys passes in are gone.
PaintFn KeyCap(const QString& legend, const QString& top = QString()) {
    return [=](QPainter& p, const QRect& r, Look look) { DrawKeyCap(p, r, look, legend, top); };
}

// The caption becomes part of the picture, in the colour ContentColour gives for the look, so it
// suits text that is the same in every language, such as the report rates.
PaintFn LabelledButton(const QString& label, int pixelSize = 11) {
    return [=](QPainter& p, const QRect& r, Look look) {
        DrawButton(p, r, look, 6);
        DrawText(p, r, label, pixelSize, ContentColour(look), QFont::DemiBold);
    };
}

PaintFn IconOnly(Icon icon, bool danger = false) {
    return
        [=](QPainter& p, const QRect& r, Look look) { DrawIconButton(p, r, look, icon, danger); };
}

// The icon box is half the button's size about the same centre, so a 28 pixel button gets a 14
// pixel icon. The ring turns to the accent colour for Hover and Pressed, and Pressed also darkens
// the disc.
PaintFn RoundIcon(Icon icon) {
    return [=](QPainter& p, const QRect& r, Look look) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        QColor ring =
            look == Look::Hover || look == Look::Pressed ? kAccent : QColor(0x3a, 0x3e, 0x46);
        p.setPen(QPen(ring, 1.2));
        p.setBrush(look == Look::Pressed ? QColor(0x17, 0x18, 0x1b) : QColor(0x26, 0x29, 0x2e));
        p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
        p.restore();
        QRectF box(0, 0, r.width() * 0.5, r.height() * 0.5);
        box.moveCenter(QRectF(r).center());
        DrawIcon(p, box, icon, ContentColour(look), 1.4);
    };
}

void DrawLink(QPainter& p, const QRect& r, Look look) {
    // The maker's mark: a small key cap with the accent face, and the name beside it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The mark is 24 pixels high and starts 4 below the top, which centres it only in a rectangle
    // 32 high, the height AddTitleBar gives the link.
    QRectF mark(r.left() + 2, r.top() + 4, 24, 24);
    QLinearGradient g(mark.topLeft(), mark.bottomRight());
    // The mark itself changes for Pressed alone. Hover shows in the colour of the name further
    // down.
    g.setColorAt(0, look == Look::Pressed ? kAccent.darker(130) : kAccentLight);
    g.setColorAt(1, look == Look::Pressed ? QColor(0x80, 0x38, 0x00) : kAccent);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(mark, 6, 6);
    p.setBrush(QColor(0x1a, 0x1b, 0x1e));
    // The inset is 5 pixels on three sides and 7 at the bottom, so a broader strip of the gradient
    // stays visible below, like the front edge of a key.
    p.drawRoundedRect(mark.adjusted(5, 5, -5, -7), 3, 3);
    p.restore();
    QColor text = look == Look::Hover     ? kAccent
                  : look == Look::Pressed ? kAccent.darker(120)
                                          : kText;
    QFont font = SkinFont(17, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.save();
    p.setFont(font);
    p.setPen(text);
    // The name starts at 34, which is 8 pixels after the mark's right edge at 2 + 24.
    p.drawText(QRectF(r.left() + 34, r.top(), r.width() - 34, r.height()),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("QELVAR"));
    p.restore();
}

void DrawProfileList(QPainter& p, const QRect& r, Look look) {
    DrawButton(p, r, look, 6);
    // Both icons are centred from the height: in a row of 32 the left one starts at (32 - 14) / 2
    // = 9 and the chevron at 10. The space between them stays empty.
    QRectF folder(r.left() + 10, r.top() + (r.height() - 14) / 2.0, 14, 14);
    DrawIcon(p, folder, Icon::Profiles, ContentColour(look), 1.4);
    QRectF chevron(r.right() - 22, r.top() + (r.height() - 12) / 2.0, 12, 12);
    DrawIcon(p, chevron, Icon::ChevronDown, ContentColour(look), 1.6);
}

// The order matters because later fills cover earlier ones: the window surface comes first, then
// the title bar, the plate and the card, and last the lines that lie on them.
void DrawBackground(QPainter& p) {
    DrawWindowSurface(p, QRect(QPoint(0, 0), kWindowSize), kRadius);
    DrawTitleBar(p, kTitleBar, kRadius);
    DrawPlate(p, kPlate, 12);
    DrawPanel(p, kPanelCard, 10);
    // The lines fall between rows: 114.5 below the header row ending at 104, 318.5 between the
    // colour and RGB rows, 398.5 above the report rates at 410. The half keeps a line one pixel
    // wide on a single pixel row, since 114.5 covers 114 to 115.
    DrawDivider(p, kPanelLeft, kPanelRight, 114.5);
    DrawDivider(p, kPanelLeft, kPanelRight, 318.5);
    DrawDivider(p, kPanelLeft, kPanelRight, 398.5);
    // The bottom bar under the keyboard.
    DrawDivider(p, kPlate.left() + 8, kPlate.right() - 8, 409.5);
}

// Adds three groups that are found in different ways: the G keys by counting, the ordinary keys
// from the keyboard table, and Fn from its own column and row. Problems with the table end up in
// `errors`, which WriteMainWindowSkin checks before it writes anything.
void AddKeys(Scene& scene, QStringList& errors) {
    for (int g = 0; g < qelvar::kExtraKeyCount; ++g) {
        // g counts from 0 while names and layout keys count from 1. For g = 2 the key is G3, at x
        // = 32 + 2 * 40 = 112 and 38 pixels wide.
        QRect r(kKeys.originX + g * kKeys.unit, kExtraRowY, kKeys.unit - kKeys.gap,
                kExtraRowHeight);
        Element e{qelvar::ExtraKeyLayoutKey(g + 1), r, KeyCap(QStringLiteral("G%1").arg(g + 1))};
        // This flag is what the two colour pictures go by: a key is drawn Unlit in one and Lit in
        // the other. Without it the key would look the same in both, like an ordinary button.
        e.isKey = true;
        scene.Add(e);
    }
    for (const KeyboardKey& key : KeyboardKeys(errors)) {
        // The shape and the button are both used without a check, so an entry of the table has to
        // carry both, even when other entries were reported as errors.
        const KeyShape& shape = *key.shape;
        Element e{qelvar::KeyLayoutKey(key.button->keyCode),
                  kKeys.RectOf(shape.column, shape.row, shape.width, shape.height),
                  KeyCap(QString::fromUtf8(shape.legend), QString::fromUtf8(shape.top))};
        e.isKey = true;
        scene.Add(e);
    }
    Element fn{qelvar::kFnLayoutKey, kKeys.RectOf(kFnColumn, kFnRow, 1, 1),
               KeyCap(QStringLiteral("Fn"))};
    fn.isKey = true;
    scene.Add(fn);
}

// These elements share the row of the G keys. The flip group fills the space after the last G key
// and the lamps stand over columns 19 to 22, so a wider group has to stop before x = 792.
void AddIndicators(Scene& scene) {
    const int y = kExtraRowY;
    // The switch that locks F1-F4: "Edit" and "Lock" sides (their captions are the program's,
    // in its language) with the toggle between two arrows; the chosen side is drawn selected.
    int x = kKeys.originX + 10 * kKeys.unit + 20;
    // With x starting at 32 + 400 + 20 = 452, the first side takes 452 to 536, the left arrow 538
    // to 554, the toggle 556 to 596, the right arrow 598 to 614 and the second side 616 to 700.
    // After the first side, x is the left arrow's position and the rest are offsets from it.
    constexpr int kSideWidth = 84;
    scene.Add({"FLIP_1", QRect(x, y, kSideWidth, kExtraRowHeight), PlainButton()});
    x += kSideWidth + 2;
    // The painter ignores its look, and all four looks are Hidden, so the arrow shows up just
    // where WriteMainWindowSkin asks for Look::Normal instead.
    scene.Add({"CONTROL_ARROW1",
               QRect(x, y, 16, kExtraRowHeight),
               [](QPainter& p, const QRect& r, Look) {
                   // Taking 2 from the sides and 8 from top and bottom turns 16 by 28 into a 12
                   // pixel square.
                   DrawIcon(p, QRectF(r).adjusted(2, 8, -2, -8), Icon::ChevronLeft, kAccent, 1.6);
               },
               {Look::Hidden, Look::Hidden, Look::Hidden, Look::Hidden}});
    // The toggle is 22 high in a row of 28, hence the 3 pixels above it. It is drawn switched on
    // for Hover and Selected, so the second and fourth pictures show it on and the other two show
    // it off.
    scene.Add({"FLIP_0",
               QRect(x + 18, y + 3, 40, 22),
               [](QPainter& p, const QRect& r, Look look) {
                   DrawToggle(p, QRectF(r).adjusted(1, 1, -1, -1),
                              look == Look::Hover || look == Look::Selected);
               },
               {Look::Normal, Look::Hover, Look::Pressed, Look::Selected}});
    scene.Add({"CONTROL_ARROW2",
               QRect(x + 60, y, 16, kExtraRowHeight),
               [](QPainter& p, const QRect& r, Look) {
                   DrawIcon(p, QRectF(r).adjusted(2, 8, -2, -8), Icon::ChevronRight, kAccent, 1.6);
               },
               {Look::Hidden, Look::Hidden, Look::Hidden, Look::Hidden}});
    scene.Add({"FLIP_2", QRect(x + 78, y, kSideWidth, kExtraRowHeight), PlainButton()});

    // The lamps above the number pad: off in the normal picture, lit in the over picture.
    const char* lamps[4][2] = {{"LOCK_NUM", "Num"},
                               {"LOCK_CAPS", "Caps"},
                               {"LOCK_SCROLL", "Scroll"},
                               {"LOCK_AB", "Layer"}};
    for (int i = 0; i < 4; ++i) {
        // The label is a local of this pass that the painter copies, because the painter is run
        // after the loop has ended.
        QString label = QString::fromUtf8(lamps[i][1]);
        scene.Add({lamps[i][0],
                   QRect(kKeys.originX + (19 + i) * kKeys.unit, y, kKeys.unit - kKeys.gap,
                         kExtraRowHeight),
                   [label](QPainter& p, const QRect& r, Look look) {
                       DrawLamp(p, r, look == Look::Hover || look == Look::Selected, label);
                   },
                   {Look::Normal, Look::Hover, Look::Normal, Look::Normal}});
    }
}

void AddTitleBar(Scene& scene) {
    scene.Add({"DREVAN_LINK",
               QRect(16, 12, 150, 32),
               DrawLink,
               {Look::Normal, Look::Hover, Look::Normal, Look::Pressed}});
    // Place takes a rectangle and no painter, so the layout learns the position while this file
    // draws nothing there.
    scene.Place("DREVAN_VER", QRect(170, 18, 90, 20));
    // The three buttons start at 388, 496 and 604 with 4 pixels between them. The last ends at
    // 708, 12 pixels before the profile list.
    for (int i = 0; i < 3; ++i)
        scene.Add({"FUNC_PROFILE" + std::to_string(i + 1), QRect(388 + i * 108, 12, 104, 32),
                   PlainButton()});
    scene.Add({"FUNC_PROFILES",
               QRect(720, 12, 220, 32),
               DrawProfileList,
               {Look::Normal, Look::Hover, Look::Pressed, Look::Normal}});
    // The looks stand in the order normal, over, down, disabled. With Normal in the last place,
    // these buttons do not change their appearance when disabled.
    const std::array<Look, 4> command{Look::Normal, Look::Hover, Look::Pressed, Look::Normal};
    scene.Add({"CONTROL_MENU", QRect(1130, 12, 32, 32), IconOnly(Icon::Menu), command});
    scene.Add({"CONTROL_HELP", QRect(1166, 12, 32, 32), IconOnly(Icon::Help), command});
    scene.Add({"CONTROL_MINIMIZE", QRect(1202, 12, 32, 32), IconOnly(Icon::Minimize), command});
    // Close is 36 wide, not 32, so that it ends at 1274, flush with the right edge of the lighting
    // card. It is also the one button drawn with the danger colours.
    scene.Add({"CONTROL_CLOSE", QRect(1238, 12, 36, 32), IconOnly(Icon::Close, true), command});
    // The keyboard's connection state, between the profile list and the window buttons.
    scene.Place(qelvar::kConnectionLayoutKey, QRect(948, 16, 178, 24));
}

void AddBottomBar(Scene& scene) {
    const std::array<Look, 4> command{Look::Normal, Look::Hover, Look::Pressed, Look::Normal};
    const int y = 420;
    scene.Add({"FUNC_MACRO", QRect(16, y, 140, 34), PlainButton(), command});
    scene.Add({"FUNC_DEFAULT", QRect(164, y, 140, 34), PlainButton()});
    // Placed but never shown.
    scene.Place("FUNC_SWITCH", QRect(312, y, 100, 34));
    // The web buttons are hidden while they have no address: the background leaves them out.
    scene.Add({"CONTROL_Network", QRect(420, y + 3, 28, 28), RoundIcon(Icon::Globe), command})
        .inBackground = false;
    // The round buttons are 28 high in a bar of 34, so they sit 3 pixels down, and they follow
    // each other every 32 pixels from 420.
    scene.Add({"CONTROL_Facebook", QRect(452, y + 3, 28, 28), RoundIcon(Icon::Chat), command})
        .inBackground = false;
    scene.Add({"CONTROL_twitter", QRect(484, y + 3, 28, 28), RoundIcon(Icon::Share), command})
        .inBackground = false;
    // This gives x 526 to 666 and y 430 to 444. WriteMainWindowSkin reads the rectangle back to
    // choose the colour behind the progress pictures, so moving it also changes their background.
    scene.Place("CONTROL_JDTStatic", Centered(kProgressPictureSize, 526, y, 34));
    // Short notices appear over the middle of the bar for a few seconds.
    scene.Place(qelvar::kNoticeLayoutKey, QRect(312, y - 2, 358, 38));
    // The notice above ends at 312 + 358 = 670, which leaves 6 pixels before this button. It does
    // overlap the web buttons and the progress picture.
    scene.Add({"CONTROL_OK", QRect(676, y, 92, 34), PlainButton(), command});
    scene.Add({"CONTROL_CANCEL", QRect(772, y, 92, 34), PlainButton(), command});
    // Unlike the buttons that use `command`, this one has a disabled look of its own. It ends at
    // 968, the right edge of the keyboard plate.
    scene.Add({"CONTROL2_APPLY",
               QRect(876, y, 92, 34),
               PlainButton(),
               {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled}});
}

// Almost everything here is only placed, because WriteLightingPictures draws the pictures for
// these controls. Several groups share a row on purpose: they belong to different lighting modes,
// so a change to one row has to be checked against all the groups in it.
void PlaceLightingPanel(Scene& scene) {
    auto label = [&](const std::string& key, int y, int x = kPanelLeft, int w = kLabelWidth) {
        scene.Place(key, QRect(x, y, w, 24));
    };
    const QSize colourButton(56, 26);
    label("CONTROL_DengStatic", kRowHeader, kPanelLeft, 170);
    scene.Place("CONTROL_DengStaPic",
                Centered(kSwitchPictureSize, kPanelRight - kSwitchPictureSize.width(), kRowHeader));
    scene.Place("CONTROL_XGcombox", QRect(kPanelLeft, kRowMode, kPanelRight - kPanelLeft, 28));

    label("CONTROL_LightStatic", kRowBrightness);
    scene.Place("CONTROL_LightSlider",
                Centered(kSliderPictureSize, kPanelControls, kRowBrightness));
    label("CONTROL_SpeedStatic", kRowSpeed);
    scene.Place("CONTROL_SpeedSlider", Centered(kSliderPictureSize, kPanelControls, kRowSpeed));

    // The direction group: in the speed row for the modes without speed, else below it.
    for (const auto& [suffix, row] : std::vector<std::pair<std::string, int>>{
             {"", kRowSpeed}, {"2", kRowDirection}, {"3", kRowDirection}}) {
        // The empty suffix gives CONTROL_BLFXStatic in the speed row, while "2" and "3" give two
        // sets at the same place one row lower.
        label("CONTROL_BLFXStatic" + suffix, row);
        scene.Place("CONTROL_BLFXLStaPic" + suffix,
                    Centered(kChoicePictureSize, kPanelControls, row));
        // A picture is 30 wide, so a step of 36 leaves 6 pixels between left and right.
        scene.Place("CONTROL_BLFXRStaPic" + suffix,
                    Centered(kChoicePictureSize, kPanelControls + 36, row));
    }

    // Main colour with its multicolour switch (groups H and F share the row: never both).
    for (const auto& group :
         {std::array<std::string, 4>{"CONTROL_HXysStatic", "CONTROL_HXysButton",
                                     "CONTROL_HXsjsStatic", "CONTROL_HXsjsStaPic"},
          std::array<std::string, 4>{"CONTROL_FYYSStatic", "CONTROL_FYYSButton",
                                     "CONTROL_FYSJSStatic", "CONTROL_FYSJSStaPic"}}) {
        label(group[0], kRowColour);
        // The row fills up as follows: the colour button from 1078 to 1134, the second label from
        // 1146 to 1206 and the switch from 1210 to 1258. A wider button or a longer label runs
        // into its neighbour.
        scene.Place(group[1], Centered(colourButton, kPanelControls, kRowColour));
        label(group[2], kRowColour, 1146, 60);
        scene.Place(group[3], Centered(kSwitchPictureSize, kPanelRight - kSwitchPictureSize.width(),
                                       kRowColour));
    }

    // The four preset colours of their mode, in the speed row (that mode has no speed).
    const char* presets[] = {"CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC",
                             "CONTROL_LANPIC"};
    for (int i = 0; i < 4; ++i)
        scene.Place(presets[i], Centered(kPresetColourSize, kPanelControls + i * 34, kRowSpeed));

    // The user mode: its list in the speed row, its colours and tools below.
    scene.Place("CONTROL_umCombo", QRect(kPanelLeft, kRowSpeed - 2, kPanelRight - kPanelLeft, 28));
    label("CONTROL_USERysStatic", kRowDirection);
    scene.Place("CONTROL_USERysButton", Centered(colourButton, kPanelControls, kRowDirection));
    // The second label is 58 wide and ends at 1200, because the button right-aligned at 1258 - 56
    // starts at 1202.
    label("CONTROL_USERjsStatic", kRowDirection, 1142, 58);
    scene.Place("CONTROL_USERjsButton",
                Centered(colourButton, kPanelRight - colourButton.width(), kRowDirection));
    label("CONTROL_USERgjStatic", kRowColour);
    scene.Place("CONTROL_USERgjStaPic1", Centered(kChoicePictureSize, kPanelControls, kRowColour));
    scene.Place("CONTROL_USERgjStaPic2",
                Centered(kChoicePictureSize, kPanelControls + 36, kRowColour));

    // Colour values and presets.
    label("CONTROL_RGBStatic", kRowRgb);
    // The colour value fields are placed by position only and keep the shared size.
    const QSize field(qelvar::kPositionOnlyControlSize.width,
                      qelvar::kPositionOnlyControlSize.height);
    const char* values[] = {"COLOR_R", "COLOR_G", "COLOR_B"};
    for (int i = 0; i < 3; ++i)
        scene.Place(values[i],
                    QRect(QPoint(kPanelControls + i * (field.width() + 6), kRowRgb), field));
    // n runs from 1 to 8 as in the control names. The first colour starts at 1004 and the last at
    // 1004 + 7 * 32 = 1228, so the row ends at 1250, inside the panel.
    for (int n = 1; n <= 8; ++n)
        scene.Place("CONTROL_Color" + std::to_string(n),
                    Centered(kColourPresetSize, kPanelLeft + 4 + (n - 1) * 32, kRowPresets, 26));

    // Report rate.
    label("CONTROL_UsbStatic", kRowReport + 2);
    // The order ties each caption to its button: FUNC_REPORT1 shows 125 and FUNC_REPORT4 shows
    // 1000. The fourth starts at 1078 + 138 = 1216 and ends exactly at kPanelRight.
    const char* rates[] = {"125", "250", "500", "1000"};
    for (int i = 0; i < 4; ++i)
        scene.Add({"FUNC_REPORT" + std::to_string(i + 1),
                   QRect(kPanelControls + i * 46, kRowReport, 42, 28),
                   LabelledButton(rates[i], 11)});

    // Groups that are placed but never shown.
    label("CONTROL_JTysStatic", kRowColour);
    scene.Place("CONTROL_JTysButton", Centered(colourButton, kPanelControls, kRowColour));
    label("CONTROL_FYCFStatic", kRowDirection);
    label("CONTROL_FYdjcfStatic", kRowDirection, kPanelControls, 60);
    label("CONTROL_FYggcfStatc", kRowDirection, 1146, 60);
    scene.Place("CONTROL_FYdjcfStaPic", Centered(kSwitchPictureSize, 1142 - 48, kRowDirection));
    scene.Place(
        "CONTROL_FYggcfStaPic",
        Centered(kSwitchPictureSize, kPanelRight - kSwitchPictureSize.width(), kRowDirection));
    // The two prefixes build names such as CONTROL_TSysStatic and CONTROL_CDsjsStaPic. Their
    // rectangles repeat those of the main colour row.
    for (const std::string group : {"TS", "CD"}) {
        label("CONTROL_" + group + "ysStatic", kRowColour);
        scene.Place("CONTROL_" + group + "ysButton",
                    Centered(colourButton, kPanelControls, kRowColour));
        label("CONTROL_" + group + "sjsStatic", kRowColour, 1146, 60);
        scene.Place(
            "CONTROL_" + group + "sjsStaPic",
            Centered(kSwitchPictureSize, kPanelRight - kSwitchPictureSize.width(), kRowColour));
    }
}

// Returns a scene even when the key table had errors, so the caller has to look at `errors` before
// using it. The background painter is merely stored here and runs when a picture is rendered.
Scene BuildScene(QStringList& errors) {
    Scene scene(kWindowSize, kRadius);
    scene.SetBackground(DrawBackground);
    AddKeys(scene, errors);
    AddIndicators(scene);
    AddTitleBar(scene);
    AddBottomBar(scene);
    PlaceLightingPanel(scene);
    return scene;
}

} // namespace

// Works in the order scene, layout file, pictures. An error in the first two ends the run of this
// function, while a picture that fails does not stop the others, so that one run reports as many
// problems as it can.
bool WriteMainWindowSkin(const QString& skinFolder, QStringList& errors) {
    // `errors` may already hold messages from earlier work, so new ones are recognised by growth
    // and not by the list being non-empty.
    const qsizetype known = errors.size();
    const Scene scene = BuildScene(errors);
    if (errors.size() > known)
        return false;
    QDir dir(skinFolder);
    bool ok = WriteLayoutFile(dir.filePath(qelvar::kMainSkinFile),
                              {{"Main", kBackgroundPicture},
                               {"Mask", kMaskPicture},
                               {qelvar::kScreenLinkKey, "https://www.example.com/qelvar"},
                               {qelvar::kScreenSocialLinkKeys[0], ""},
                               {qelvar::kScreenSocialLinkKeys[1], ""}},
                              scene, qelvar::MainWindowLayout(), errors);
    if (!ok)
        return false;
    auto save = [&](const DrawnPicture& draw, const char* name) {
        // The call stands before `&& ok` so that it is made even after a failure. The other way
        // round, the first failed picture would skip all that follow.
        ok = SavePictures(draw, dir.filePath(QString::fromUtf8(name)), errors) && ok;
    };
    auto picture = [&scene](PictureIndex index) {
        // The result is a function that draws at whatever pixel ratio it is given. It refers to
        // `scene`, which lives until this function returns, and copies `index`, which does not.
        return [&scene, index](qreal ratio) { return scene.RenderPicture(index, ratio); };
    };
    auto render = [&scene](std::function<Look(const Element&)> lookOf, Origin origin) {
        // `lookOf` is captured by value because it is a parameter that ends with this call, while
        // the returned function is used later by SavePictures.
        return
            [&scene, lookOf, origin](qreal ratio) { return scene.Render(lookOf, origin, ratio); };
    };
    save(picture(kNormalPicture), qelvar::kMainNormalPicture);
    save(picture(kOverPicture), qelvar::kMainOverPicture);
    save(picture(kDownPicture), qelvar::kMainDownPicture);
    save(picture(kDisablePicture), qelvar::kMainDisablePicture);
    // This picture and the next differ in the keys alone. Everything else is drawn in its normal
    // look in both.
    save(render([](const Element& e) { return e.isKey ? Look::Unlit : e.looks[0]; },
                Origin::ButtonPicture),
         qelvar::kMainColour0Picture);
    save(render([](const Element& e) { return e.isKey ? Look::Lit : e.looks[0]; },
                Origin::ButtonPicture),
         qelvar::kMainColour1Picture);
    // The arrows beside the flip indicator are drawn in the arrow picture only, which their
    // buttons show in every state; the background shows them as those buttons do.
    const auto withArrows = [](const Element& e) {
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // accepts both CONTROL_ARROW1 and CONTROL_ARROW2.
        bool arrow = e.key.rfind("CONTROL_ARROW", 0) == 0;
        return arrow ? Look::Normal : e.looks[0];
    };
    save(render(withArrows, Origin::ButtonPicture), qelvar::kArrowPicture);
    save(render(withArrows, Origin::Background), kBackgroundPicture);
    // The outline is cut from the mask at the window's size on every screen.
    ok = SavePicture(scene.Mask(), dir.filePath(QString::fromUtf8(kMaskPicture)), errors) && ok;
    // The rectangle spans rows 430 to 443, so its integer centre is 436. One flat colour from that
    // height stands in for the gradient over the picture's 14 rows.
    const QRect progress = scene.RectOf("CONTROL_JDTStatic");
    ok = WriteLightingPictures(skinFolder, kPanel, WindowColourAt(progress.center().y()), errors) &&
         ok;
    return ok;
}

} // namespace skingen
