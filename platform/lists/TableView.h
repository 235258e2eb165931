#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lists/CellScrollView.h"
#include "platform/lists/TableViewDataSource.h"
#include "platform/lists/TableViewDelegate.h"

namespace ui {

class TableViewCell;

// A vertical list of rows in sections (see CellScrollView for cells, reuse and
// selection). From the top of the content: the table header view, then per
// section its header (when it has one) and its rows; a grouped table leaves
// kGroupedSectionSpacing points after each section. Rows span the table's
// width. Only the rows and headers that meet the part of the content on show
// are views. Geometry is in content space (the table's own space).
class TableView : public CellScrollView {
public:
    enum class Style { Plain = 0, Grouped = 1 };
    enum class SeparatorStyle { None = 0, SingleLine = 1 };
    enum class ScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
    // Any animation but None slides the rows that move; the new rows appear in place.
    enum class RowAnimation {
        Fade = 0,
        Right = 1,
        Left = 2,
        Top = 3,
        Bottom = 4,
        None = 5,
        Middle = 6,
        Automatic = 100
    };

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainHeaderHeight = 28;
    static constexpr double kGroupedHeaderHeight = 38;
    static constexpr double kGroupedSectionSpacing = 10;

    explicit TableView(const Rect& frame = {}, Style style = Style::Plain);
    static std::shared_ptr<TableView> create(const Rect& frame = {}, Style style = Style::Plain) {
        return std::make_shared<TableView>(frame, style);
    }

    Style style() const { return style_; }
    // Also switches the default header height and, if unchanged, the background.
    void setStyle(Style style);

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    // In points; rows take it unless the delegate says otherwise.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    // Above the first section, as wide as the table, as high as its own frame.
    std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(const std::shared_ptr<View>& view);

    // Asks the data source and delegate again; clears the selection.
    void reloadData();
    // The data source already has the rows at these index paths (their new
    // numbering); rows after them move down, keeping their cells and selection.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    std::int64_t numberOfSections();
    std::int64_t numberOfRowsInSection(std::int64_t section);

    // A waiting cell with the identifier, else a new one from its prototype,
    // else null. The first is as wide as the table; the second is also sized
    // and placed for the row at `indexPath`.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                     const IndexPath& indexPath);

    // The cell shown for the row; null when the row is not on show.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    // The header view shown for the section, if it is on show.
    std::shared_ptr<View> headerViewForSection(std::int64_t section);
    // Content space; empty for a row or section that does not exist.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    Rect rectForHeaderInSection(std::int64_t section);
    // `point` in content space.
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    // None: as little as needed to show the whole row.
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

    // The first selected row.
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // In order; empty when no row is selected.
    std::vector<IndexPath> indexPathsForSelectedRows() const { return selectedIndexPaths(); }
    // Report nothing to the delegate. Selecting in single selection
    // deselects the other row; the scroll position brings the row on show.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    void describe(nlohmann::ordered_json& into) const override;

protected:
    void reloadGeometry() override;
    double contentHeight() const override { return contentHeight_; }
    bool containsIndexPath(const IndexPath& path) const override;
    std::vector<IndexPath> indexPathsInRect(const Rect& rect) const override;
    Rect rectForIndexPath(const IndexPath& path) const override;
    std::optional<IndexPath> indexPathAtPoint(Point point) const override;
    std::shared_ptr<ReusableCell> cellFromDataSource(const IndexPath& path) override;
    void reportSelection(const IndexPath& path) override;
    void reportDeselection(const IndexPath& path) override;
    void willShowCell(ReusableCell& cell, const IndexPath& path) override;
    void layOutOtherViews(const Rect& rect) override;

private:
    struct Section {
        std::optional<std::string> title;
        double top = 0;
        double headerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double bottom = 0;
    };
    Rect headerRect(std::int64_t section) const;
    // The section whose span holds `y`, if any.
    std::optional<std::int64_t> sectionAt(double y) const;
    std::shared_ptr<View> makeHeaderView(std::int64_t section);

    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    std::shared_ptr<View> tableHeaderView_;
    std::vector<Section> sections_;
    double contentHeight_ = 0;
    std::map<std::int64_t, std::shared_ptr<View>> shownHeaders_;
};

}  // namespace ui
