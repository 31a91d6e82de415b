#include "skin/window_scale.h"

#include <algorithm>
#include <cmath>

namespace qelvar {

double FitScale(const QSize& drawn, const QRect& available) {
    if (drawn.isEmpty() || available.isEmpty())
        return 1.0;
    const double scale = std::min({1.0, double(available.width()) / drawn.width(),
                                   double(available.height()) / drawn.height()});
    // Rounded down to a thousandth: the scaled window must not come out a pixel too large.
    return std::max(0.1, std::floor(scale * 1000.0) / 1000.0);
}

QPoint PlaceInside(const QRect& window, const QRect& available) {
    if (available.isEmpty())
        return window.topLeft();
    const int x =
        std::max(available.left(), std::min(window.left(), available.right() + 1 - window.width()));
    const int y =
        std::max(available.top(), std::min(window.top(), available.bottom() + 1 - window.height()));
    return QPoint(x, y);
}

} // namespace qelvar
