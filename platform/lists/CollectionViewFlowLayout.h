#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/core/Geometry.h"

namespace ui {

// How a grid places its items: each section starts below the one before,
// inset by sectionInset; its items, all itemSize, fill rows left to right,
// minimumInteritemSpacing apart, as many as fit the grid's width (at least
// one, at most kMostItemsPerRow); rows follow minimumLineSpacing apart. All
// lengths in points; frames in the grid's content space.
class CollectionViewFlowLayout {
public:
    // However small the items: a row of more could not be told apart on any
    // screen, and the layout's counts then stay far inside 64-bit integers.
    static constexpr std::int64_t kMostItemsPerRow = std::int64_t{1} << 30;

    Size itemSize{50, 50};
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
    EdgeInsets sectionInset;

    std::int64_t itemsPerRow(double width) const;
    // Insets included; a section without items still has its insets.
    double sectionHeight(std::int64_t items, double width) const;
    // Item `item` of a section whose top is at `sectionTop`.
    Rect itemFrame(std::int64_t item, double sectionTop, double width) const;
    // The first and one-past-last items of a section of `items` items whose
    // frames may meet the band from `minY` to `maxY`.
    std::pair<std::int64_t, std::int64_t> itemsBetween(double minY, double maxY, double sectionTop, std::int64_t items,
                                                       double width) const;
    // The item whose frame holds `point`, if any.
    std::optional<std::int64_t> itemAtPoint(Point point, double sectionTop, std::int64_t items, double width) const;

    friend bool operator==(const CollectionViewFlowLayout&, const CollectionViewFlowLayout&) = default;
};

}  // namespace ui
