// The combined assignment dialog: a frame with page tabs and one panel whose picture changes
// with the page (single key, macro, multimedia, function key).
#include "dialog_parts.h"
#include "dialog_skins.h"

#include <QDir>

namespace skingen {
namespace {

using namespace colours;

const QSize kWindowSize{620, 466};
constexpr int kRadius = 10;
const QRect kTitleBar{0, 0, 620, 48};
// The controls of the pages are given in window coordinates, not relative to this panel, so moving
// it means moving them and the key field as well.
const QRect kPagePanel{16, 100, 588, 308};

// Macro and MacroEdit build the same items and differ only in how far the accent line reaches, yet
// each has its own set of pictures.
enum class Page { Key, Macro, MacroEdit, Media, Function };

// The entries follow the picture order normal, over, down, disable. The last one is Normal, so in
// the disable picture of the macro pages the tabs and dialog buttons keep their resting look while
// the page's own buttons are drawn disabled.
const std::array<Look, 4> kFrameLooks{Look::Normal, Look::Hover, Look::Pressed, Look::Normal};
const std::array<Look, 4> kPageButtonLooks{Look::Normal, Look::Hover, Look::Pressed,
                                           Look::Disabled};

void DrawPageArt(QPainter& p, const QRect& r, Page page) {
    DrawPanel(p, r, 10);
    // A large, faint emblem of the page in the panel's lower right corner.
    Icon emblem = Icon::Keyboard;
    switch (page) {
    case Page::Key:
        emblem = Icon::Keyboard;
        break;
    case Page::Macro:
    case Page::MacroEdit:
        break;
    case Page::Media:
        emblem = Icon::Play;
        break;
    case Page::Function:
        emblem = Icon::Function;
        break;
    }
    // The macro page is full of controls and carries no emblem.
    if (page != Page::Macro && page != Page::MacroEdit)
        DrawIcon(p, QRectF(r.right() - 150, r.bottom() - 130, 120, 120), emblem,
                 QColor(255, 255, 255, 14), 5);
    // The page's accent line along the panel's top edge.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient line(r.topLeft(), r.topRight());
    line.setColorAt(0, kAccent);
    // Measured from the panel's left edge, the accent fades out after about 205 of 588 pixels, or
    // about 528 on the MacroEdit page. Past the last stop the gradient stays transparent, so the
    // rest of the line does not show.
    line.setColorAt(page == Page::MacroEdit ? 0.9 : 0.35, QColor(255, 130, 0, 0));
    p.setPen(QPen(QBrush(line), 2));
    p.drawLine(QPointF(r.left() + 10, r.top() + 1), QPointF(r.right() - 10, r.top() + 1));
    p.restore();
    // The rectangle drawn here must stay equal to the one of FUNC_KEY_INPUT in BuildScene, or the
    // frame no longer surrounds the control.
    if (page == Page::Key) {
        // The field that shows the captured key.
        DrawField(p, QRectF(64, 192, 300, 36));
    }
}

// Each page registers the same names with the same rectangles; the page changes only the
// background and whether the macro buttons get a painter. WriteCompositeSkin relies on this, since
// it writes the layout from the single-key scene alone.
Scene BuildScene(Page page) {
    Scene scene(kWindowSize, kRadius);
    // The page is captured by value because the scene is returned and its background painted after
    // this call has ended.
    scene.SetBackground([page](QPainter& p) {
        DrawWindowSurface(p, QRect(QPoint(0, 0), kWindowSize), kRadius);
        DrawTitleBar(p, kTitleBar, kRadius);
        DrawPageArt(p, kPagePanel, page);
    });

    // The frame: title, page tabs, Clear and on-screen keyboard, OK, Cancel and Apply.
    scene.Place("CONTROL_MASK", kPagePanel);
    // The painter widens the item back to the title bar (left 0, width 42, height 48), so that
    // DrawDialogTitle puts its mark at x 16, y 11, exactly on this item. The title is empty, and
    // KEY_SETTING starts at x 52, where that text would have begun.
    scene.Add({"CONTROL_TITLE",
               QRect(16, 11, 26, 26),
               [](QPainter& p, const QRect& r, Look) {
                   DrawDialogTitle(p, QRect(r.left() - 16, 0, r.width() + 16, 48), Icon::Keyboard,
                                   QString());
               },
               {Look::Normal, Look::Normal, Look::Normal, Look::Normal}});
    scene.Place("KEY_SETTING", QRect(52, 12, 380, 24));
    const char* tabs[] = {"CONTROL_KEY", "CONTROL_MACRO", "CONTROL_MEDIA", "CONTROL_FUNCTION"};
    for (int i = 0; i < 4; ++i)
        scene.Add({tabs[i], QRect(16 + i * 116, 58, 112, 32), PlainButton(), kFrameLooks});
    scene.Add(
        {"CONTROL_CLEAR", QRect(528, 58, 36, 32), IconSquareButton(Icon::Eraser), kFrameLooks});
    scene.Add(
        {"CONTROL_OSK", QRect(568, 58, 36, 32), IconSquareButton(Icon::Keyboard), kFrameLooks});
    scene.Add({"CONTROL_OK", QRect(324, 420, 88, 32), PlainButton(), kFrameLooks});
    scene.Add({"CONTROL_CANCEL", QRect(420, 420, 88, 32), PlainButton(), kFrameLooks});
    scene.Place("CONTROL_APPLY", QRect(516, 420, 88, 32));

    // Single-key page.
    scene.Place("TISHI_SINGLE_STATIC", QRect(36, 112, 548, 40));
    scene.Place("FUNC_KEY_RADIO_KB", QRect(40, 166, 18, 18));
    scene.Place("FUNC_KEY_RADIO_KB_STATIC", QRect(64, 163, 240, 24));
    scene.Place("FUNC_KEY_INPUT", QRect(64, 192, 300, 36));
    scene.Place("FUNC_KEY_RADIO_MOU", QRect(40, 252, 18, 18));
    scene.Place("FUNC_KEY_RADIO_MOU_STATIC", QRect(64, 249, 240, 24));
    scene.Place("FUNC_MOUSE_SELECT", QRect(64, 278, 300, 30));
    // Multimedia and function-key pages.
    scene.Place("MEDIA_SETTING_TISHI", QRect(36, 112, 548, 40));
    scene.Place("FUNC_MEDIA_SELECT", QRect(36, 164, 328, 30));
    scene.Place("FUNCTION_KEY_SETTING_TISHI", QRect(36, 112, 548, 40));
    scene.Place("FUNC_FUNCTION_SELECT", QRect(36, 164, 328, 30));

    // Macro page.
    const bool macro = page == Page::Macro || page == Page::MacroEdit;
    // Off the macro pages the button is only placed: its name and rectangle stay in the scene, but
    // it gets no painter that would draw it over another page's picture.
    auto button = [&](const std::string& key, const QRect& r, PaintFn paint) {
        if (macro)
            scene.Add({key, r, std::move(paint), kPageButtonLooks});
        else
            scene.Place(key, r);
    };
    scene.Place("MARCO_NAME_SETTING", QRect(32, 110, 220, 22));
    scene.Place("FUNC_MACRO_LIST", QRect(32, 134, 262, 28));
    button("FUNC_MACRO_ADD", QRect(300, 134, 28, 28), IconSquareButton(Icon::Plus));
    button("FUNC_MACRO_DELETE", QRect(332, 134, 28, 28), IconSquareButton(Icon::Trash));
    scene.Place("FUNC_MACRO_LIST2", QRect(32, 170, 396, 192));
    button("FUNC_MACRO_RECORD", QRect(440, 134, 148, 28),
           LeadingIconButton(Icon::Record, QColor(0xe5, 0x48, 0x4d)));
    const std::pair<const char*, Icon> actions[] = {
        {"FUNC_MACRO_DELETE2", Icon::Cross}, {"FUNC_MACRO_CLEAR", Icon::Trash},
        {"FUNC_MACRO_UP_TOP", Icon::ToTop},  {"FUNC_MACRO_UP", Icon::Up},
        {"FUNC_MACRO_DOWN", Icon::Down},     {"FUNC_MACRO_DOWN_BOTTOM", Icon::ToBottom}};
    // The rows are 32 pixels apart and 26 high, so the sixth runs from y 330 to 356 and ends just
    // above the bottom of the list beside it.
    for (int i = 0; i < 6; ++i)
        button(actions[i].first, QRect(440, 170 + i * 32, 148, 26),
               LeadingIconButton(actions[i].second));
    scene.Place("FUNC_MACRO_RECORD_DELAY", QRect(34, 374, 18, 18));
    scene.Place("FUNC_MACRO_RECORD_DELAY2", QRect(58, 371, 220, 24));
    scene.Place("FUNC_MACRO_CYCLES_PROMPT", QRect(300, 371, 90, 24));
    scene.Place("FUNC_MACRO_CYCLES", QRect(394, 370, 60, 26));
    scene.Place("FUNC_MACRO_CAPACITY", QRect(464, 371, 124, 24));
    return scene;
}

} // namespace

// A failed layout file ends the work before any picture is written. After that a failure is only
// remembered, so one run reports the errors of all the pictures.
bool WriteCompositeSkin(const QString& skinFolder, QStringList& errors) {
    QDir dir(skinFolder);
    const Scene keyPage = BuildScene(Page::Key);
    bool ok = WriteLayoutFile(dir.filePath(qelvar::kCompositeSkinFile),
                              {{"Main", "composite_back.jpg"}, {"Mask", "composite_mask.bmp"}},
                              keyPage, qelvar::CompositeLayout(), errors);
    if (!ok)
        return false;
    auto save = [&](const DrawnPicture& draw, const QString& name) {
        // The save stands before "&& ok" so that it still runs after an earlier failure; the other
        // way round, short-circuiting would skip the remaining pictures.
        ok = SavePictures(draw, dir.filePath(name), errors) && ok;
    };
    struct Set {
        Page page;
        const char* prefix;
        int pictures; // normal, over, down and, for four, disable
    };
    const Set sets[] = {{Page::Key, "key", 3},
                        {Page::Macro, "macro", 4},
                        {Page::MacroEdit, "macro2", 4},
                        {Page::Media, "media", 3},
                        {Page::Function, "function", 3}};
    // The index here is also the picture index, so the order must match the looks tables.
    // MacroEdit with index 3 gives "macro2_disable.jpg"; sets with three pictures never reach the
    // last suffix.
    const char* suffixes[] = {"_normal.jpg", "_over.jpg", "_down.jpg", "_disable.jpg"};
    for (const auto& set : sets) {
        const Scene scene = BuildScene(set.page);
        for (int i = 0; i < set.pictures; ++i)
            save([&scene, i](qreal ratio) { return scene.RenderPicture(PictureIndex(i), ratio); },
                 QString::fromUtf8(set.prefix) + QString::fromUtf8(suffixes[i]));
    }
    // The dialog's own background is the single-key page at rest.
    save([&keyPage](qreal ratio) { return keyPage.RenderBackground(ratio); },
         QStringLiteral("composite_back.jpg"));
    ok = SavePicture(keyPage.Mask(), dir.filePath(QStringLiteral("composite_mask.bmp")), errors) &&
         ok;
    return ok;
}

} // namespace skingen
