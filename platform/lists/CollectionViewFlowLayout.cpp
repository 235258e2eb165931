/*
 * Does the arithmetic that places equal-sized items in rows, and its inverse: which items a band
 * or a point meets. The methods read the settings and change nothing. All of them build on
 * itemsPerRow, directly or through another method, so a caller must pass the same width and
 * section top throughout for heights, frames and hits to agree.
 */
#include "platform/lists/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::int64_t CollectionViewFlowLayout::itemsPerRow(double width) const {
    // One spacing is added because n items have only n - 1 gaps between them. With zero insets, a
    // width of 170, 50-point items and 10-point gaps, 180 / 60 gives 3 items.
    const double room = width - sectionInset.left - sectionInset.right + minimumInteritemSpacing;
    const double step = itemSize.width + minimumInteritemSpacing;
    // Avoids dividing by zero. The result is at least 1 on every path, so the other methods can
    // divide by it.
    if (step <= 0) return 1;
    // A hair of slack, so items that fit exactly are not pushed to the next row.
    const double fitting = std::floor(room / step + 1e-9);
    // Clamped while still a double, as converting one beyond the integer's range is undefined.
    return static_cast<std::int64_t>(std::clamp(fitting, 1.0, static_cast<double>(kMostItemsPerRow)));
}

double CollectionViewFlowLayout::sectionHeight(std::int64_t items, double width) const {
    const std::int64_t perRow = itemsPerRow(width);
    // Rounds up: 7 items at 3 per row give (7 + 2) / 3 = 3 rows, and no items give 0.
    const std::int64_t rows = (items + perRow - 1) / perRow;
    const double content = rows > 0 ? rows * itemSize.height + (rows - 1) * minimumLineSpacing : 0;
    return sectionInset.top + content + sectionInset.bottom;
}

Rect CollectionViewFlowLayout::itemFrame(std::int64_t item, double sectionTop, double width) const {
    const std::int64_t perRow = itemsPerRow(width);
    const std::int64_t row = item / perRow, column = item % perRow;
    return {sectionInset.left + column * (itemSize.width + minimumInteritemSpacing),
            sectionTop + sectionInset.top + row * (itemSize.height + minimumLineSpacing), itemSize.width,
            itemSize.height};
}

std::pair<std::int64_t, std::int64_t> CollectionViewFlowLayout::itemsBetween(double minY, double maxY,
                                                                             double sectionTop, std::int64_t items,
                                                                             double width) const {
    const double step = itemSize.height + minimumLineSpacing;
    // Without a positive step no row can be found by division, so the whole section is returned
    // and the caller has to filter it.
    if (items <= 0 || step <= 0) return {0, std::max<std::int64_t>(0, items)};
    const std::int64_t perRow = itemsPerRow(width);
    const std::int64_t rows = (items + perRow - 1) / perRow;
    const double top = sectionTop + sectionInset.top;
    // Kept within the section's rows before it becomes an integer: with tiny
    // items the quotient may lie far past any integer.
    auto rowAt = [&](double y) {
        return static_cast<std::int64_t>(std::clamp(std::floor((y - top) / step), 0.0, static_cast<double>(rows)));
    };
    // Both rows are inclusive, hence the + 1 below. With a step of 60, 3 items per row and the
    // rows starting at 0, a band from 60 to 100 gives row 1 twice, so items 3 up to but not
    // including 6. The minimum with items trims a part-filled last row and makes the range empty
    // for a band well below the section.
    const std::int64_t firstRow = rowAt(minY), lastRow = rowAt(maxY);
    return {std::min(items, firstRow * perRow), std::min(items, (lastRow + 1) * perRow)};
}

std::optional<std::int64_t> CollectionViewFlowLayout::itemAtPoint(Point point, double sectionTop, std::int64_t items,
                                                                  double width) const {
    const double stepX = itemSize.width + minimumInteritemSpacing, stepY = itemSize.height + minimumLineSpacing;
    if (items <= 0 || stepX <= 0 || stepY <= 0) return std::nullopt;
    const double x = point.x - sectionInset.left, y = point.y - sectionTop - sectionInset.top;
    if (x < 0 || y < 0) return std::nullopt;
    const double column = std::floor(x / stepX), row = std::floor(y / stepY);
    const std::int64_t perRow = itemsPerRow(width);
    // Compared before they become integers: far from tiny items the
    // quotients lie past any integer.
    if (column >= static_cast<double>(perRow) || row >= std::ceil(static_cast<double>(items) / perRow))
        return std::nullopt;
    const std::int64_t item = static_cast<std::int64_t>(row) * perRow + static_cast<std::int64_t>(column);
    // The last row may be only partly filled.
    if (item >= items) return std::nullopt;
    // The division counts the gap after an item as part of it. With a step of 60, x = 55 gives
    // column 0, whose 50-point frame does not hold the point.
    if (!itemFrame(item, sectionTop, width).contains(point)) return std::nullopt;
    return item;
}

}  // namespace ui
