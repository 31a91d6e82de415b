// One rendered preview of a skinned window: which window, in which state.
#pragma once

#include "skin/skin_layout_keys.h"

#include <QImage>
#include <QString>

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

// The window with its controls, outside its outline transparent; null when the skin cannot be
// loaded.
QImage Render(const Shot& shot, const QString& skinFolder);

} // namespace skinshot
