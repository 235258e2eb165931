#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/IndexPath.h"
#include "platform/lists/ScrollView.h"

namespace ui {

class ReusableCell;

// What tables and grids share.
//
// Cells: the subclass's data source makes a cell for an index path only
// while that cell's place meets the part of the content on show; a cell that
// leaves it is taken out of the view tree and waits in a reuse pool under its
// reuse identifier. Dequeuing takes a waiting cell (which keeps what earlier
// set-ups left on it) before a registered prototype makes a new one. The
// data source is asked again after a reload, at the next layout or query.
//
// Selection: a tap (the finger lifts on the cell it went down on, without
// dragging) selects that cell's index path and reports it. With single
// selection a tap on another cell first deselects the old one and reports
// that; with multiple selection a tap on a selected cell deselects it. A tap
// that selects sends the cell's selection action (after selecting, before
// reporting). Selecting and deselecting in code report nothing. The finger
// highlights the cell it is on until it lifts or a drag takes the touch over.
class CellScrollView : public ScrollView {
public:
    using CellMaker = std::function<std::shared_ptr<ReusableCell>()>;

    explicit CellScrollView(const Rect& frame);

    // How new cells with `reuseIdentifier` are made; replaces an earlier registration.
    void registerPrototype(const std::string& reuseIdentifier, CellMaker make);
    // A new cell from the prototype registered under `reuseIdentifier`,
    // never a pooled one; null when there is none.
    std::shared_ptr<ReusableCell> makeCellFromPrototype(const std::string& reuseIdentifier) const;

    // The index path `cell` is shown for, as last laid out; none when this
    // view does not show it.
    std::optional<IndexPath> indexPathForCell(const ReusableCell& cell) const;

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;
    void layoutSubviews() override;

protected:
    // The model, asked of the subclass. Geometry is in content space.
    // Asks the data source again for the counts and sizes of the model.
    virtual void reloadGeometry() = 0;
    virtual double contentHeight() const = 0;
    virtual bool containsIndexPath(const IndexPath& path) const = 0;
    // The index paths whose cells meet `rect`, in order.
    virtual std::vector<IndexPath> indexPathsInRect(const Rect& rect) const = 0;
    // Empty for an index path that is not in the model.
    virtual Rect rectForIndexPath(const IndexPath& path) const = 0;
    virtual std::optional<IndexPath> indexPathAtPoint(Point point) const = 0;
    virtual std::shared_ptr<ReusableCell> cellFromDataSource(const IndexPath& path) = 0;
    virtual void reportSelection(const IndexPath& path) = 0;
    virtual void reportDeselection(const IndexPath& path) = 0;
    // Runs for each cell shown, once it is in place.
    virtual void willShowCell(ReusableCell& /*cell*/, const IndexPath& /*path*/) {}
    // Runs after the cells meeting `rect` are in place, for the subclass's other views.
    virtual void layOutOtherViews(const Rect& /*rect*/) {}

    // Reloads the geometry if a reload is pending and updates the content size.
    void ensureGeometry();
    // Brings the shown cells in line with the part of the content on show.
    void updateVisibleCells();
    // A waiting cell with the identifier, else a new one from its prototype,
    // else null.
    std::shared_ptr<ReusableCell> dequeueCell(const std::string& reuseIdentifier);
    // The cell shown for `path`, once the shown cells are up to date; null
    // when its place is not on show.
    std::shared_ptr<ReusableCell> visibleCell(const IndexPath& path);
    std::vector<IndexPath> visibleIndexPaths();
    // The cells as last laid out, without updating them.
    const std::map<IndexPath, std::shared_ptr<ReusableCell>>& shownCells() const { return shown_; }

    void selectIndexPath(const IndexPath& path, bool animated);
    void deselectIndexPath(const IndexPath& path, bool animated);
    // In order; empty when nothing is selected.
    std::vector<IndexPath> selectedIndexPaths() const { return {selected_.begin(), selected_.end()}; }

    // The data source is asked again for the geometry at the next layout or
    // query; shown cells stay with their index paths.
    void invalidateGeometry();
    // Every shown cell goes to the pool, the selection is cleared, and the
    // data source is asked again at the next layout or query.
    void reloadCells();
    // Adds the shown and the selected index paths, as [section, row] pairs.
    void describeCells(nlohmann::ordered_json& into, const std::string& shownKey, const std::string& selectedKey) const;
    // Moves the shown cells, the selection and the finger's cell to new index
    // paths (after rows or items were inserted) and invalidates the geometry.
    void renumber(const std::function<IndexPath(const IndexPath&)>& newPath);

private:
    void enqueue(const std::shared_ptr<ReusableCell>& cell);
    void setPressed(std::optional<IndexPath> path);
    void tapped(const IndexPath& path);

    std::map<std::string, CellMaker> prototypes_;
    std::map<std::string, std::vector<std::shared_ptr<ReusableCell>>> pool_;
    std::map<IndexPath, std::shared_ptr<ReusableCell>> shown_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> pressed_;
    bool needsReload_ = true;
    bool updating_ = false;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
};

}  // namespace ui
