// The previews skinshot renders: each skinned window in one state, with sample content.
#pragma once

#include "skin/skin_layout_keys.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace skinshot {

enum class View {
    MainKeys,          // key-assignment view: some keys assigned, one hovered, one pressed
    MainLighting,      // lighting view, a wave effect with direction and colour
    MainUserMode,      // lighting view, user mode: every key framed in its colour
    CompositeKey,      // combined dialog, single-key page
    CompositeMacro,    // macro page
    CompositeMedia,    // multimedia page
    CompositeFunction, // function-key page
    Profile,
    Update,
};

struct Shot {
    QString name;
    View view;
    const qelvar::DialogLayout* layout;
};

std::vector<Shot> AllShots();

bool IsMainWindow(View view);

// The main window itself (the program's CQelvarDlg, without device threads) in `view`; the
// program's paths must point at the program folder. Null, with the reasons in `errors`, when
// the window cannot be shown or the sample content names a control it does not have.
QImage RenderMainWindow(View view, QStringList& errors);

// Any other skinned window: a skinned dialog with the controls of its layout table.
QImage RenderDialog(const Shot& shot, const QString& skinFolder, QStringList& errors);

} // namespace skinshot
