// The order in which Tab visits the controls of a skinned window: group by group as the
// window's parts follow each other, and within a group row by row, left to right, as the
// controls lie on the window.
#pragma once

#include <QRect>

#include <vector>

namespace qelvar {

struct FocusPlace {
    int id = 0;
    QRect rect; // where the control lies, in the window's coordinates
    int group = 0;
};

// The ids in visiting order. Controls whose middles lie within half a control's height of
// the first of a row belong to that row.
std::vector<int> FocusOrder(std::vector<FocusPlace> places);

} // namespace qelvar
