/*
 * Builds a window's region from a mask by cutting each row into runs of visible pixels. The runs
 * collect as rectangles in a vector, and a local function unites each full batch, and the rest at
 * the end, with the result.
 */
#include "skin/outline_region.h"

#include <algorithm>
#include <vector>

namespace qelvar {
namespace {

struct ComponentRange {
    int low;
    int high;
    bool Contains(int v) const { return v >= low && v <= high; }
};

// The range reaches upwards only, and a negative tolerance counts as 0. A component of 250 with a
// tolerance of 10 gives 250 to 255, so 249 is not transparent.
ComponentRange RangeOf(int component, int tolerance) {
    return ComponentRange{component, std::min(255, component + std::max(0, tolerance))};
}

} // namespace

QRegion BuildOutlineRegion(const QImage& mask, QRgb transparent, int tolerance, int batch) {
    QRegion result;
    if (mask.isNull())
        return result;
    // A batch of 0 would never equal the count tested below, and a negative one would become a
    // huge size in reserve().
    if (batch < 1)
        batch = 1;
    // Makes each pixel one QRgb, which the cast of the scan line below relies on.
    const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
    const ComponentRange red = RangeOf(qRed(transparent), tolerance);
    const ComponentRange green = RangeOf(qGreen(transparent), tolerance);
    const ComponentRange blue = RangeOf(qBlue(transparent), tolerance);
    auto isTransparent = [&](QRgb p) {
        return red.Contains(qRed(p)) && green.Contains(qGreen(p)) && blue.Contains(qBlue(p));
    };

    std::vector<QRect> rects;
    rects.reserve(size_t(std::min(batch, 4096)));
    auto flush = [&] {
        if (rects.empty())
            return;
        // The rectangles of one step are sorted by row and then by column and never overlap,
        // which is the banded form a region is made of.
        QRegion step;
        step.setRects(rects.data(), int(rects.size()));
        result = result.united(step);
        rects.clear();
    };

    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < width) {
            while (x < width && isTransparent(line[x]))
                ++x;
            if (x >= width)
                break;
            int start = x;
            while (x < width && !isTransparent(line[x]))
                ++x;
            rects.emplace_back(start, y, x - start, 1);
            if (int(rects.size()) == batch)
                flush();
        }
    }
    // The last batch is rarely full, so its rectangles are still waiting here.
    flush();
    return result;
}

} // namespace qelvar
