/*
 * Keeps a scrolling view filled with just the cells its visible part needs, and turns touches into
 * selection. A layout or a query first settles the geometry, then pools the cells that left, then
 * asks the subclass for the missing ones. The shown cells, the selection and the pressed cell are
 * all keyed by index path, so selection and highlight outlive the cell that displays them and are
 * put back on whichever cell comes to stand for the path. Changes to the model therefore have to
 * go through renumber or reloadCells to keep those keys right.
 */
#include "platform/lists/CellScrollView.h"

#include <nlohmann/json.hpp>

#include "platform/lists/ReusableCell.h"

namespace ui {

CellScrollView::CellScrollView(const Rect& frame) : ScrollView(frame) {}

void CellScrollView::registerPrototype(const std::string& reuseIdentifier, CellMaker make) {
    prototypes_[reuseIdentifier] = std::move(make);
}

void CellScrollView::ensureGeometry() {
    if (needsReload_) {
        // Cleared before the call, so a query made during the reload does not start another, and
        // an invalidation made during it stays pending.
        needsReload_ = false;
        reloadGeometry();
    }
    setContentSize({bounds().width(), contentHeight()});
    // Content that shrank below the part on show is scrolled back to.
    if (!isDragging()) {
        // Each axis is clamped on its own: at offset y 500 with a maximum of 300, y becomes 300
        // and x stays. During a drag the offset is left to the finger.
        Point most = maximumContentOffset(), offset = contentOffset();
        if (offset.y > most.y || offset.x > most.x)
            setContentOffset({std::min(offset.x, most.x), std::min(offset.y, most.y)});
    }
}

void CellScrollView::updateVisibleCells() {
    // The data source may ask for cells while they are being made.
    if (updating_) return;
    updating_ = true;
    ensureGeometry();
    // Read after ensureGeometry, which may have moved the content offset.
    const Rect rect = contentRectToLayOut();
    const auto needed = indexPathsInRect(rect);
    const std::set<IndexPath> neededSet(needed.begin(), needed.end());
    // Cells that left go to the pool first, so the new ones can reuse them.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (neededSet.count(it->first)) {
            ++it;
            continue;
        }
        enqueue(it->second);
        it = shown_.erase(it);
    }
    for (const auto& path : needed) {
        std::shared_ptr<ReusableCell> cell;
        // A cell already shown is kept and the data source is not asked for it again; only a path
        // missing from shown_ leads to a request.
        if (auto found = shown_.find(path); found != shown_.end()) {
            cell = found->second;
        } else {
            cell = cellFromDataSource(path);
            // A path without a cell stays out of shown_, so the next update asks for it again.
            if (!cell) continue;
            // Its parts are laid out again for what the data source set on them.
            cell->setNeedsLayout();
            shown_[path] = cell;
            // A pooled cell may still carry the state of its former path, so both flags are set
            // from this view's own records, without animation.
            cell->setSelected(selected_.count(path) > 0, false);
            cell->setHighlighted(pressed_ == path, false);
            // Cells lie below the table's other views.
            if (cell->superview() != this) insertSubviewAtIndex(cell, 0);
        }
        // Done for kept cells too, since a reload or renumbering may have moved their places.
        cell->setFrame(rectForIndexPath(path));
        willShowCell(*cell, path);
    }
    layOutOtherViews(rect);
    updating_ = false;
}

void CellScrollView::layoutSubviews() {
    ScrollView::layoutSubviews();
    updateVisibleCells();
}

void CellScrollView::enqueue(const std::shared_ptr<ReusableCell>& cell) {
    cell->removeFromSuperview();
    // A cell without an identifier could never be asked for again, so it is not pooled and this
    // view lets go of it.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<ReusableCell> CellScrollView::dequeueCell(const std::string& reuseIdentifier) {
    if (auto waiting = pool_.find(reuseIdentifier); waiting != pool_.end() && !waiting->second.empty()) {
        auto cell = waiting->second.back();
        waiting->second.pop_back();
        // Only a cell taken from the pool is told to prepare; a new one has nothing to reset.
        cell->prepareForReuse();
        return cell;
    }
    return makeCellFromPrototype(reuseIdentifier);
}

std::shared_ptr<ReusableCell> CellScrollView::makeCellFromPrototype(const std::string& reuseIdentifier) const {
    auto prototype = prototypes_.find(reuseIdentifier);
    if (prototype == prototypes_.end()) return nullptr;
    auto cell = prototype->second();
    // The identifier is what lets enqueue pool this cell later under the name it was made for.
    if (cell) cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

std::shared_ptr<ReusableCell> CellScrollView::visibleCell(const IndexPath& path) {
    // During an update this returns at once, so the lookup then sees only the cells placed so far.
    updateVisibleCells();
    auto found = shown_.find(path);
    return found == shown_.end() ? nullptr : found->second;
}

std::vector<IndexPath> CellScrollView::visibleIndexPaths() {
    updateVisibleCells();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : shown_) paths.push_back(path);
    return paths;
}

void CellScrollView::selectIndexPath(const IndexPath& path, bool animated) {
    // Brings the counts up to date, so that the path is checked against the current model.
    ensureGeometry();
    if (!containsIndexPath(path)) return;
    if (!allowsMultipleSelection_) {
        // selectedIndexPaths returns a copy, which is why deselecting may erase from selected_
        // inside the loop.
        for (const auto& other : selectedIndexPaths())
            if (other != path) deselectIndexPath(other, animated);
    }
    selected_.insert(path);
    // A path that is off show is only recorded; its cell is marked when updateVisibleCells brings
    // it in.
    if (auto found = shown_.find(path); found != shown_.end()) found->second->setSelected(true, animated);
}

void CellScrollView::deselectIndexPath(const IndexPath& path, bool animated) {
    selected_.erase(path);
    if (auto found = shown_.find(path); found != shown_.end()) found->second->setSelected(false, animated);
}

void CellScrollView::invalidateGeometry() {
    needsReload_ = true;
    setNeedsLayout();
}

void CellScrollView::reloadCells() {
    // Comes before shown_ is cleared, while the pressed cell can still be found and its highlight
    // taken off.
    setPressed(std::nullopt);
    for (const auto& [path, cell] : shown_) enqueue(cell);
    shown_.clear();
    selected_.clear();
    invalidateGeometry();
}

void CellScrollView::renumber(const std::function<IndexPath(const IndexPath&)>& newPath) {
    std::map<IndexPath, std::shared_ptr<ReusableCell>> shown;
    // Built in a fresh map because old and new paths overlap: with a row inserted at 1, row 1
    // becomes 2 while the old 2 becomes 3. Row 1 is then left without a cell, and the next update
    // asks for it. newPath must give different paths for different inputs, or one cell would
    // replace another here and stay in the view tree untracked.
    for (const auto& [path, cell] : shown_) shown[newPath(path)] = cell;
    shown_.swap(shown);
    std::set<IndexPath> selected;
    for (const auto& path : selected_) selected.insert(newPath(path));
    selected_.swap(selected);
    // Assigned directly, not through setPressed: the same cell stays under the finger and is
    // already highlighted.
    if (pressed_) pressed_ = newPath(*pressed_);
    invalidateGeometry();
}

std::optional<IndexPath> CellScrollView::indexPathForCell(const ReusableCell& cell) const {
    // Found by address, so an equal-looking cell or a pooled one does not match.
    for (const auto& [path, shown] : shown_)
        if (shown.get() == &cell) return path;
    return std::nullopt;
}

void CellScrollView::describeCells(nlohmann::ordered_json& into, const std::string& shownKey,
                                   const std::string& selectedKey) const {
    auto shown = nlohmann::ordered_json::array();
    for (const auto& [path, cell] : shown_) shown.push_back({path.section, path.row});
    auto selected = nlohmann::ordered_json::array();
    for (const auto& path : selected_) selected.push_back({path.section, path.row});
    into[shownKey] = std::move(shown);
    into[selectedKey] = std::move(selected);
}

void CellScrollView::setPressed(std::optional<IndexPath> path) {
    if (path == pressed_) return;
    if (pressed_)
        if (auto found = shown_.find(*pressed_); found != shown_.end()) found->second->setHighlighted(false, false);
    // Recorded even if no cell is shown for the path; one that appears later is highlighted from
    // it.
    pressed_ = path;
    if (pressed_)
        if (auto found = shown_.find(*pressed_); found != shown_.end()) found->second->setHighlighted(true, false);
}

void CellScrollView::touchesBegan(const TouchSet& touches, const Event*) {
    auto touch = touches.anyObject();
    if (!allowsSelection_ || !touch) return;
    ensureGeometry();
    // A touch between cells gives no path, which clears any earlier press.
    setPressed(indexPathAtPoint(touch->locationInView(this)));
}

void CellScrollView::touchesMoved(const TouchSet& touches, const Event* event) {
    // Until a drag begins, moves change nothing: the first cell stays pressed even if the finger
    // slips off it.
    if (isDragging()) ScrollView::touchesMoved(touches, event);
}

void CellScrollView::touchesEnded(const TouchSet& touches, const Event* event) {
    if (isDragging()) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    // Copied before the highlight is cleared, since setPressed resets pressed_.
    auto pressed = pressed_;
    setPressed(std::nullopt);
    auto touch = touches.anyObject();
    // The test of pressed itself matters: a touch that began and ended outside every cell would
    // otherwise compare equal, none with none.
    if (pressed && touch && indexPathAtPoint(touch->locationInView(this)) == pressed) tapped(*pressed);
}

void CellScrollView::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (isDragging()) {
        ScrollView::touchesCancelled(touches, event);
        return;
    }
    setPressed(std::nullopt);
}

void CellScrollView::tapped(const IndexPath& path) {
    // The reports may let go of this view.
    auto self = weak_from_this().lock();
    if (allowsMultipleSelection_ && selected_.count(path)) {
        deselectIndexPath(path, false);
        reportDeselection(path);
        return;
    }
    if (!allowsMultipleSelection_) {
        // Deselected here rather than left to selectIndexPath, which would do it without
        // reporting. With row 2 selected, a tap on row 5 reports 2 deselected, then 5 selected; a
        // second tap on 5 deselects nothing and reports the selection again.
        for (const auto& other : selectedIndexPaths()) {
            if (other == path) continue;
            deselectIndexPath(other, false);
            reportDeselection(other);
        }
    }
    selectIndexPath(path, false);
    // As on the phone: the row's segue runs while the row is selected, before
    // the delegate (which may deselect it) hears of the selection. The cell is
    // held, since the action may reload the table.
    if (auto found = shown_.find(path); found != shown_.end()) {
        const auto cell = found->second;
        cell->sendSelectionAction();
    }
    reportSelection(path);
}

}  // namespace ui
