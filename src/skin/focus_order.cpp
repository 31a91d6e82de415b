/*
 * Turns control rectangles into a visiting order by sorting on group and height, cutting the
 * result into rows, then sorting each row by its left edge. Stable sorts keep the input order for
 * ties.
 */
#include "skin/focus_order.h"

#include <algorithm>

namespace qelvar {

std::vector<int> FocusOrder(std::vector<FocusPlace> places) {
    std::stable_sort(places.begin(), places.end(), [](const FocusPlace& a, const FocusPlace& b) {
        if (a.group != b.group)
            return a.group < b.group;
        return a.rect.center().y() < b.rect.center().y();
    });
    std::vector<int> order;
    order.reserve(places.size());
    auto rowStart = places.begin();
    while (rowStart != places.end()) {
        // The row: the same group, middles close to the first one's.
        const int top = rowStart->rect.center().y();
        // Measured from the row's first control: with middle 30 and height 20, a middle at 40
        // joins and 41 starts a new row.
        const int reach = std::max(1, rowStart->rect.height() / 2);
        auto rowEnd = std::find_if(rowStart, places.end(), [&](const FocusPlace& p) {
            return p.group != rowStart->group || p.rect.center().y() - top > reach;
        });
        std::stable_sort(rowStart, rowEnd, [](const FocusPlace& a, const FocusPlace& b) {
            return a.rect.x() < b.rect.x();
        });
        for (auto it = rowStart; it != rowEnd; ++it)
            order.push_back(it->id);
        rowStart = rowEnd;
    }
    return order;
}

} // namespace qelvar
