/*
 * Answers what CellScrollView asks about a grid: how many items there are, where each lies and
 * which cell shows it. The model kept here is one item count per section, copied from the data
 * source by reloadGeometry(); places are worked out from the counts, the flow layout and the
 * current width, with sections stacked downwards from y = 0. Public geometry queries call
 * ensureGeometry() first, so a pending reload runs before the counts are read, while the protected
 * overrides take the counts as they stand.
 */
#include "platform/lists/CollectionView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/lists/CollectionViewCell.h"

namespace ui {

CollectionView::CollectionView(const Rect& frame, const CollectionViewFlowLayout& layout)
    : CellScrollView(frame), layout_(layout) {}

void CollectionView::setCollectionViewLayout(const CollectionViewFlowLayout& layout) {
    // The counts stay valid, since a new layout moves items without adding or removing any, so no
    // reload is asked for.
    changeProperty(layout_, layout, PropertyEffect::Layout);
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource) {
    // Held weakly: the caller keeps the data source alive.
    dataSource_ = dataSource;
    reloadData();
}

void CollectionView::reloadData() { reloadCells(); }

void CollectionView::reloadGeometry() {
    // Cleared before the source is looked up, so a grid whose source is gone ends with no sections
    // rather than old counts.
    itemCounts_.clear();
    auto source = dataSource();
    if (!source) return;
    const std::int64_t sections = std::max<std::int64_t>(0, source->numberOfSectionsInCollectionView(*this));
    for (std::int64_t s = 0; s < sections; ++s)
        itemCounts_.push_back(std::max<std::int64_t>(0, source->numberOfItemsInSection(*this, s)));
}

// Adds up the heights of the sections before this one. Heights of 100 and 50 give tops 0 and 100,
// and section 2, one past the last, gives 150, which is how contentHeight() gets the total.
double CollectionView::sectionTop(std::size_t section) const {
    double top = 0;
    for (std::size_t s = 0; s < section && s < itemCounts_.size(); ++s)
        top += layout_.sectionHeight(itemCounts_[s], bounds().width());
    return top;
}

double CollectionView::contentHeight() const { return sectionTop(itemCounts_.size()); }

std::int64_t CollectionView::numberOfSections() {
    ensureGeometry();
    return static_cast<std::int64_t>(itemCounts_.size());
}

std::int64_t CollectionView::numberOfItemsInSection(std::int64_t section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<std::int64_t>(itemCounts_.size())) return 0;
    return itemCounts_[static_cast<std::size_t>(section)];
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CollectionViewCell>(dequeueCell(identifier));
    Rect frame = frameForItemAtIndexPath(indexPath);
    // An index path outside the model has an empty frame; the cell then keeps the frame it came
    // with.
    if (cell && !frame.isEmpty()) {
        cell->setFrame(frame);
        cell->layoutIfNeeded();
    }
    return cell;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) {
    return std::dynamic_pointer_cast<CollectionViewCell>(visibleCell(indexPath));
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() { return visibleIndexPaths(); }

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) {
    ensureGeometry();
    return rectForIndexPath(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    ensureGeometry();
    return indexPathAtPoint(point);
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool animated) {
    selectIndexPath(indexPath, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool animated) {
    deselectIndexPath(indexPath, animated);
}

bool CollectionView::containsIndexPath(const IndexPath& path) const {
    if (path.section < 0 || path.section >= static_cast<std::int64_t>(itemCounts_.size()) || path.row < 0) return false;
    return path.row < itemCounts_[static_cast<std::size_t>(path.section)];
}

std::vector<IndexPath> CollectionView::indexPathsInRect(const Rect& rect) const {
    std::vector<IndexPath> paths;
    const double width = bounds().width();
    double top = 0;
    for (std::size_t s = 0; s < itemCounts_.size(); ++s) {
        const double height = layout_.sectionHeight(itemCounts_[s], width);
        // Tops never decrease, so no later section can meet the rect. With three sections of 100
        // and a rect from 120 to 200, the first is skipped, the second searched, and the third,
        // starting at 200, ends the loop.
        if (top >= rect.maxY()) break;
        if (top + height > rect.minY()) {
            // The range is chosen by height alone and excludes `last`; the frame test below drops
            // items beside the rect.
            auto [first, last] = layout_.itemsBetween(rect.minY(), rect.maxY(), top, itemCounts_[s], width);
            for (std::int64_t item = first; item < last; ++item)
                if (layout_.itemFrame(item, top, width).intersects(rect))
                    paths.push_back({static_cast<std::int64_t>(s), item});
        }
        top += height;
    }
    return paths;
}

Rect CollectionView::rectForIndexPath(const IndexPath& path) const {
    // Checked first because sectionTop() stops at the last section and would give a place even for
    // a section that does not exist.
    if (!containsIndexPath(path)) return {};
    return layout_.itemFrame(path.row, sectionTop(static_cast<std::size_t>(path.section)), bounds().width());
}

std::optional<IndexPath> CollectionView::indexPathAtPoint(Point point) const {
    const double width = bounds().width();
    double top = 0;
    for (std::size_t s = 0; s < itemCounts_.size(); ++s) {
        const double height = layout_.sectionHeight(itemCounts_[s], width);
        // The bottom edge belongs to the next section, so a point on a shared edge matches one
        // section and an empty section of no height matches none.
        if (point.y >= top && point.y < top + height) {
            auto item = layout_.itemAtPoint(point, top, itemCounts_[s], width);
            if (!item) return std::nullopt;
            return IndexPath{static_cast<std::int64_t>(s), *item};
        }
        top += height;
    }
    return std::nullopt;
}

std::shared_ptr<ReusableCell> CollectionView::cellFromDataSource(const IndexPath& path) {
    auto source = dataSource();
    return source ? source->cellForItemAtIndexPath(*this, path) : nullptr;
}

void CollectionView::reportSelection(const IndexPath& path) {
    // The locked pointer keeps the delegate alive until the call returns.
    if (auto delegate = this->delegate()) delegate->didSelectItemAtIndexPath(*this, path);
}

void CollectionView::reportDeselection(const IndexPath& path) {
    if (auto delegate = this->delegate()) delegate->didDeselectItemAtIndexPath(*this, path);
}

void CollectionView::describe(nlohmann::ordered_json& into) const {
    CellScrollView::describe(into);
    auto sections = nlohmann::ordered_json::array();
    // Shows the counts as last loaded; a const method cannot run a pending reload.
    for (auto count : itemCounts_) sections.push_back({{"items", count}});
    into["sections"] = std::move(sections);
    describeCells(into, "visibleItems", "selectedItems");
}

}  // namespace ui
