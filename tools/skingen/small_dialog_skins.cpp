// The profile manager and the update dialog: small windows whose buttons carry their labels in
// the pictures.
#include "dialog_parts.h"
#include "dialog_skins.h"

#include <QDir>

#include <initializer_list>
#include <utility>

namespace skingen {
namespace {

using namespace colours;

// The scene, the window surface and the title bar are all given this one radius. If one of them
// took another value, the drawn corners would no longer fit the outline of the window.
constexpr int kRadius = 10;

// Paints from back to front: the surface fills the whole window, the bar then covers its top 48
// pixels, and the icon and title go on the bar. Both builders start their own drawing below y 48.
void DrawFrame(QPainter& p, const QSize& size, Icon icon, const QString& title) {
    DrawWindowSurface(p, QRect(QPoint(0, 0), size), kRadius);
    QRect bar(0, 0, size.width(), 48);
    DrawTitleBar(p, bar, kRadius);
    DrawDialogTitle(p, bar, icon, title);
}

Scene BuildProfileScene() {
    const QSize size(560, 340);
    Scene scene(size, kRadius);
    // The size is captured by value because the scene keeps this function and runs it when a
    // picture is rendered, after this builder has returned.
    scene.SetBackground([size](QPainter& p) {
        DrawFrame(p, size, Icon::Profiles, QStringLiteral("Profiles"));
        // One pixel larger on each side than PROGRAM_LIST below (17, 63, 410 by 212), so the
        // field's edge stays visible around the list that the program draws itself.
        DrawField(p, QRectF(16, 62, 412, 214));
        DrawDivider(p, 16, size.width() - 16, 281.5);
    });
    scene.Place("PROGRAM_LIST", QRect(17, 63, 410, 212));
    // The window shows a disabled button with its pressed picture: both are drawn dimmed, so
    // that a disabled Apply does not look ready.
    auto button = [&scene](const char* key, QRect rect, Icon icon, const char* label) {
        // The reference is used before the next Add, because the elements sit in a vector, which
        // may move them when it grows.
        Element& e = scene.Add({key, rect, IconLabelButton(icon, label)});
        e.looks[kDownPicture] = Look::Disabled;
    };
    // The column on the right and the row at the bottom end 16 pixels from the window's edge: 440
    // + 104 and 444 + 100 are both 544, in a window 560 wide.
    button("FUNC_LOAD", QRect(440, 62, 104, 32), Icon::Folder, "Load");
    button("FUNC_ADD", QRect(440, 102, 104, 32), Icon::Plus, "Add");
    button("FUNC_DELETE", QRect(440, 142, 104, 32), Icon::Trash, "Delete");
    button("CONTROL_OK", QRect(232, 292, 100, 32), Icon::Check, "OK");
    button("CONTROL_CANCEL", QRect(338, 292, 100, 32), Icon::Cross, "Cancel");
    button("CONTROL2_APPLY", QRect(444, 292, 100, 32), Icon::Download, "Apply");
    return scene;
}

Scene BuildUpdateScene() {
    const QSize size(520, 260);
    Scene scene(size, kRadius);
    scene.SetBackground([size](QPainter& p) {
        DrawFrame(p, size, Icon::Chip, QStringLiteral("Firmware update"));
        DrawText(p, QRectF(16, 58, size.width() - 32, 40),
                 QStringLiteral("Choose the update program, then start the update. Back up your "
                                "configuration first: the keyboard restarts in its boot mode."),
                 11, kTextDim, QFont::Normal,
                 int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextWordWrap);
        DrawField(p, QRectF(16, 106, 380, 36));
        DrawDivider(p, 16, size.width() - 16, 195.5);
    });
    scene.Place("CONTROL_UPStatic", QRect(26, 110, 362, 28));
    // It still needs a place, since WriteLayoutFile fails when the scene misses a key of the
    // dialog's table. That it overlaps the text placed next does not matter while it stays hidden.
    scene.Place("CONTROL_UPCombox", QRect(16, 150, 380, 26)); // never shown
    scene.Place("CONTROL_BACKUPStatic", QRect(16, 148, 488, 40));
    scene.Add(
        {"CONTROL_OPENButton", QRect(404, 106, 100, 36), IconLabelButton(Icon::Folder, "Browse")});
    scene.Add({"CONTROL_BACKUPButton", QRect(16, 208, 128, 36),
               IconLabelButton(Icon::Download, "Back up")});
    scene.Add(
        {"CONTROL_UPButton", QRect(260, 208, 120, 36), IconLabelButton(Icon::Upload, "Update")});
    scene.Add(
        {"CONTROL_CUPButton", QRect(388, 208, 116, 36), IconLabelButton(Icon::Cross, "Cancel")});
    return scene;
}

// The button pictures, the background and the mask of a small dialog.
bool SaveDialogPictures(const Scene& scene, const QDir& dir,
                        std::initializer_list<std::pair<PictureIndex, const char*>> pictures,
                        const char* background, const char* mask, QStringList& errors) {
    bool ok = true;
    // The call stands to the left of "&& ok", so one failed picture does not keep the others from
    // being tried. The lambda gets its own copy of the index, since older language rules do not
    // let a structured binding be captured directly.
    for (const auto& [index, name] : pictures)
        ok = SavePictures(
                 [&scene, index = index](qreal ratio) { return scene.RenderPicture(index, ratio); },
                 dir.filePath(QString::fromUtf8(name)), errors) &&
             ok;
    ok = SavePictures([&scene](qreal ratio) { return scene.RenderBackground(ratio); },
                      dir.filePath(QString::fromUtf8(background)), errors) &&
         ok;
    // The mask is saved once, at the window's own size, while the pictures above also get a copy
    // drawn at twice the size.
    return SavePicture(scene.Mask(), dir.filePath(QString::fromUtf8(mask)), errors) && ok;
}

} // namespace

bool WriteProfileSkin(const QString& skinFolder, QStringList& errors) {
    QDir dir(skinFolder);
    const Scene scene = BuildProfileScene();
    // The names given for Main and Mask must be the ones passed to SaveDialogPictures below, or
    // the layout file would point at pictures that are not written.
    bool ok = WriteLayoutFile(dir.filePath(qelvar::kProfileSkinFile),
                              {{"Main", "profile_back.jpg"}, {"Mask", "profile_mask.bmp"}}, scene,
                              qelvar::ProfileLayout(), errors);
    if (!ok)
        return false;
    return SaveDialogPictures(scene, dir,
                              {{kNormalPicture, "Profile_normal.jpg"},
                               {kOverPicture, "Profile_over.jpg"},
                               {kDownPicture, "Profile_down.jpg"}},
                              "profile_back.jpg", "profile_mask.bmp", errors);
}

bool WriteUpdateSkin(const QString& skinFolder, QStringList& errors) {
    QDir dir(skinFolder);
    const Scene scene = BuildUpdateScene();
    bool ok = WriteLayoutFile(dir.filePath(qelvar::kUpdateSkinFile),
                              {{"Main", "update_back.jpg"}, {"Mask", "update_mask.bmp"}}, scene,
                              qelvar::UpdateLayout(), errors);
    if (!ok)
        return false;
    // This dialog has no down picture, so the down and disable looks of its buttons do not appear
    // in any file.
    return SaveDialogPictures(
        scene, dir, {{kNormalPicture, "update_normal.jpg"}, {kOverPicture, "update_over.jpg"}},
        "update_back.jpg", "update_mask.bmp", errors);
}

} // namespace skingen
