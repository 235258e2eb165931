/*
 * Turns a data source's sections and rows into positions in one vertical scroll space, and shows
 * views only for the section headers that meet the visible part. reloadGeometry asks the source
 * and delegate for counts, titles and heights and stores running y positions in sections_; the
 * rect, hit-test and range methods then read that cache. CellScrollView looks after the cells,
 * while shownHeaders_ holds the header views, which layOutOtherViews adds and removes. Public
 * geometry queries call ensureGeometry before they read; the protected const overrides do not, so
 * they answer from the cache as it stands.
 */
#include "platform/lists/TableView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"

namespace ui {

namespace {
const Color kPlainBackground = Color::whiteColor();
const Color kGroupedBackground{0.94, 0.94, 0.96, 1};
const Color kPlainHeaderBackground{0.97, 0.97, 0.97, 1};
const Color kHeaderTextColor{0.43, 0.43, 0.45, 1};

// setStyle also compares against this to tell a default background from a custom one.
Color backgroundFor(TableView::Style style) {
    return style == TableView::Style::Grouped ? kGroupedBackground : kPlainBackground;
}

double headerHeightFor(TableView::Style style) {
    return style == TableView::Style::Grouped ? TableView::kGroupedHeaderHeight : TableView::kPlainHeaderHeight;
}
}  // namespace

TableView::TableView(const Rect& frame, Style style)
    : CellScrollView(frame), style_(style), sectionHeaderHeight_(headerHeightFor(style)) {
    setBackgroundColor(backgroundFor(style));
    setAlwaysBounceVertical(true);
}

// A value follows the style only while it still equals the old style's default. Going from plain
// to grouped, a header height of 28 becomes 38, but a custom 30 stays 30.
void TableView::setStyle(Style style) {
    if (style == style_) return;
    if (backgroundColor() == backgroundFor(style_)) setBackgroundColor(backgroundFor(style));
    if (sectionHeaderHeight_ == headerHeightFor(style_)) sectionHeaderHeight_ = headerHeightFor(style);
    // Assigned after the two checks above, which need the old style to know the old defaults.
    style_ = style;
    // Grouped tables add spacing after each section, so row positions change even when the header
    // height does not.
    invalidateGeometry();
}

// Held through a weak_ptr, so the caller must keep the source alive. Once it is gone,
// reloadGeometry counts no sections.
void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    delegate_ = delegate;
    invalidateGeometry();
}

void TableView::setRowHeight(double height) {
    if (height == rowHeight_) return;
    rowHeight_ = height;
    invalidateGeometry();
}

void TableView::setSectionHeaderHeight(double height) {
    if (height == sectionHeaderHeight_) return;
    sectionHeaderHeight_ = height;
    invalidateGeometry();
}

// Row positions do not depend on separators, so the geometry stays valid.
void TableView::setSeparatorStyle(SeparatorStyle style) {
    changeProperty(separatorStyle_, style, PropertyEffect::Layout);
}

// Null takes the header away, and the sections then start at y = 0.
void TableView::setTableHeaderView(const std::shared_ptr<View>& view) {
    if (view == tableHeaderView_) return;
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = view;
    if (view) addSubview(view);
    invalidateGeometry();
}

void TableView::reloadData() {
    // Header views are dropped here because layOutOtherViews reuses whatever shownHeaders_ holds;
    // a changed title or delegate view would not appear otherwise.
    for (const auto& [section, header] : shownHeaders_) header->removeFromSuperview();
    shownHeaders_.clear();
    reloadCells();
}

// Walks down the content with a running y. A plain table with no table header view and one titled
// section of three default rows gets its header at 0, rows at 28, 72 and 116, and a bottom of 160.
// Grouped, the header is 38 high, the rows sit at 38, 82 and 126, and the bottom is 180, spacing
// included.
void TableView::reloadGeometry() {
    sections_.clear();
    auto source = dataSource();
    auto delegate = this->delegate();
    double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
    // Without a source the count is zero, so the loop below may use source unchecked. A negative
    // count is treated as zero.
    const std::int64_t count = source ? std::max<std::int64_t>(0, source->numberOfSectionsInTableView(*this)) : 0;
    for (std::int64_t s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        section.title = source->titleForHeaderInSection(*this, s);
        // The delegate's answer wins, even when it is 0. Without an answer a titled section gets
        // the default height and an untitled one gets none.
        auto asked = delegate ? delegate->heightForHeaderInSection(*this, s) : std::nullopt;
        section.headerHeight = std::max(0.0, asked.value_or(section.title ? sectionHeaderHeight_ : 0));
        y += section.headerHeight;
        const std::int64_t rows = std::max<std::int64_t>(0, source->numberOfRowsInSection(*this, s));
        for (std::int64_t r = 0; r < rows; ++r) {
            double height = delegate ? delegate->heightForRowAtIndexPath(*this, {s, r}) : rowHeight_;
            // Clamping keeps rowTops ascending, which the binary searches in indexPathsInRect and
            // indexPathAtPoint rely on.
            height = std::max(0.0, height);
            section.rowTops.push_back(y);
            section.rowHeights.push_back(height);
            y += height;
        }
        // The spacing counts as part of the section, so each bottom is the next section's top and
        // the spans leave no holes.
        if (style_ == Style::Grouped) y += kGroupedSectionSpacing;
        section.bottom = y;
        sections_.push_back(std::move(section));
    }
    contentHeight_ = y;
}

// Moves existing cells and selection to their new numbers, then slides what is on show to its new
// place. The paths must be distinct, since a repeated one would push later rows down twice.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation) {
    if (indexPaths.empty()) return;
    std::map<std::int64_t, std::vector<std::int64_t>> inserted;
    for (const auto& path : indexPaths) inserted[path.section].push_back(path.row);
    // The shift below works only on ascending rows, because each insertion is compared with a row
    // number already moved by the earlier ones.
    for (auto& [section, rows] : inserted) std::sort(rows.begin(), rows.end());
    renumber([&](const IndexPath& path) {
        auto rows = inserted.find(path.section);
        if (rows == inserted.end()) return path;
        // Old row n becomes the n-th row the insertions leave free.
        std::int64_t row = path.row;
        // With rows 1 and 3 inserted, old row 0 stays 0, old row 1 becomes 2, and old row 2
        // becomes 3 and then 4.
        for (std::int64_t insertedRow : rows->second)
            if (insertedRow <= row) ++row;
        return IndexPath{path.section, row};
    });
    // rectForIndexPath and headerRect read sections_ as it stands, so it must hold the new rows
    // before the frames are set.
    ensureGeometry();
    if (animation != RowAnimation::None) {
        View::animateWithDuration(kScrollAnimationDuration, [&] {
            for (const auto& [path, cell] : shownCells()) cell->setFrame(rectForIndexPath(path));
            for (const auto& [section, header] : shownHeaders_) header->setFrame(headerRect(section));
        });
    }
    // Kept outside the animation block, so that cells added for the new rows appear in place and
    // do not slide.
    updateVisibleCells();
}

std::int64_t TableView::numberOfSections() {
    ensureGeometry();
    return static_cast<std::int64_t>(sections_.size());
}

// An unknown section has 0 rows.
std::int64_t TableView::numberOfRowsInSection(std::int64_t section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<std::int64_t>(sections_.size())) return 0;
    return static_cast<std::int64_t>(sections_[static_cast<std::size_t>(section)].rowTops.size());
}

// Only the width is changed; position and height stay as they were. A cell of another class yields
// null.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto cell = std::dynamic_pointer_cast<TableViewCell>(dequeueCell(identifier));
    if (cell) {
        Rect f = cell->frame();
        cell->setFrame({f.minX(), f.minY(), bounds().width(), f.height()});
    }
    return cell;
}

// Laying the cell out at its final size lets the caller work with settled subview frames. For a
// missing or zero-height row the cell is only given the table's width.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                            const IndexPath& indexPath) {
    auto cell = dequeueReusableCellWithIdentifier(identifier);
    Rect row = rectForRowAtIndexPath(indexPath);
    if (cell && !row.isEmpty()) {
        cell->setFrame(row);
        cell->layoutIfNeeded();
    }
    return cell;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    return std::dynamic_pointer_cast<TableViewCell>(visibleCell(indexPath));
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() { return visibleIndexPaths(); }

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& path : visibleIndexPaths())
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(shownCells().at(path))) cells.push_back(cell);
    return cells;
}

// Brings the shown views up to date first, so that the lookup does not answer for an earlier
// scroll position.
std::shared_ptr<View> TableView::headerViewForSection(std::int64_t section) {
    updateVisibleCells();
    auto found = shownHeaders_.find(section);
    return found == shownHeaders_.end() ? nullptr : found->second;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
    ensureGeometry();
    return rectForIndexPath(indexPath);
}

Rect TableView::rectForHeaderInSection(std::int64_t section) {
    ensureGeometry();
    return headerRect(section);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureGeometry();
    return indexPathAtPoint(point);
}

// Top, Middle and Bottom ask for a rectangle as high as the unobscured area, placed so that
// showing all of it puts the row where it belongs. With 400 points free and a row from 1000 to
// 1044, that rectangle starts at 1000, 822 or 644. A missing or zero-height row scrolls nothing.
void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    const Rect row = rectForRowAtIndexPath(indexPath);
    if (row.isEmpty()) return;
    // Positions are within the part no bar covers.
    const double height = unobscuredContentRect().height();
    double top = row.minY();
    switch (position) {
    case ScrollPosition::None: scrollRectToVisible(row, animated); return;
    case ScrollPosition::Top: break;
    case ScrollPosition::Middle: top = row.midY() - height / 2; break;
    case ScrollPosition::Bottom: top = row.maxY() - height; break;
    }
    scrollRectToVisible({row.minX(), top, row.width(), height}, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    auto selected = selectedIndexPaths();
    if (selected.empty()) return std::nullopt;
    return selected.front();
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position) {
    selectIndexPath(indexPath, animated);
    // None leaves the offset alone here, whereas scrollToRowAtIndexPath takes it as the smallest
    // scroll that shows the row.
    if (position != ScrollPosition::None) scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    deselectIndexPath(indexPath, animated);
}

bool TableView::containsIndexPath(const IndexPath& path) const {
    if (path.section < 0 || path.section >= static_cast<std::int64_t>(sections_.size()) || path.row < 0) return false;
    return path.row < static_cast<std::int64_t>(sections_[static_cast<std::size_t>(path.section)].rowTops.size());
}

// Paths come out in ascending order. With 44-point rows at 28, 72 and 116, a rect from 80 to 120
// yields the second and third. Rows that merely touch an edge are left out.
std::vector<IndexPath> TableView::indexPathsInRect(const Rect& rect) const {
    std::vector<IndexPath> paths;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (section.bottom <= rect.minY()) continue;
        // Sections are stacked in order, so none after this one can reach the rect.
        if (section.top >= rect.maxY()) break;
        const auto& tops = section.rowTops;
        // The row that starts at or above the top of `rect` may reach into it.
        auto first = std::upper_bound(tops.begin(), tops.end(), rect.minY());
        // One step back is enough even when rows share a top: all but the last of them have zero
        // height.
        if (first != tops.begin()) --first;
        for (auto row = first; row != tops.end() && *row < rect.maxY(); ++row) {
            const std::size_t r = static_cast<std::size_t>(row - tops.begin());
            // The row stepped back to may end above the rect, and zero-height rows need no cell.
            if (*row + section.rowHeights[r] > rect.minY() && section.rowHeights[r] > 0)
                paths.push_back({static_cast<std::int64_t>(s), static_cast<std::int64_t>(r)});
        }
    }
    return paths;
}

Rect TableView::rectForIndexPath(const IndexPath& path) const {
    if (!containsIndexPath(path)) return {};
    const Section& section = sections_[static_cast<std::size_t>(path.section)];
    const auto r = static_cast<std::size_t>(path.row);
    return {0, section.rowTops[r], bounds().width(), section.rowHeights[r]};
}

// A section without a header gives a rect of zero height, which layOutOtherViews takes as nothing
// to show.
Rect TableView::headerRect(std::int64_t section) const {
    if (section < 0 || section >= static_cast<std::int64_t>(sections_.size())) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(), s.headerHeight};
}

// Spans are half open, so a y on a shared edge belongs to the lower section.
std::optional<std::int64_t> TableView::sectionAt(double y) const {
    for (std::size_t s = 0; s < sections_.size(); ++s)
        if (y >= sections_[s].top && y < sections_[s].bottom) return static_cast<std::int64_t>(s);
    return std::nullopt;
}

// Only rows count: points on the table header view, a section header or the spacing of a grouped
// table give nothing.
std::optional<IndexPath> TableView::indexPathAtPoint(Point point) const {
    if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    auto s = sectionAt(point.y);
    if (!s) return std::nullopt;
    const Section& section = sections_[static_cast<std::size_t>(*s)];
    auto after = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
    // The point lies above the first row, on the section header, or the section has no rows.
    if (after == section.rowTops.begin()) return std::nullopt;
    const auto r = static_cast<std::size_t>(after - section.rowTops.begin() - 1);
    // Rows have no gaps between them, so this is the spacing after the last row. In a grouped
    // section whose last row spans 126 to 170, y = 175 ends here.
    if (point.y >= section.rowTops[r] + section.rowHeights[r]) return std::nullopt;
    return IndexPath{*s, static_cast<std::int64_t>(r)};
}

std::shared_ptr<ReusableCell> TableView::cellFromDataSource(const IndexPath& path) {
    auto source = dataSource();
    return source ? source->cellForRowAtIndexPath(*this, path) : nullptr;
}

void TableView::reportSelection(const IndexPath& path) {
    // The locked pointer keeps the delegate alive until the call returns.
    if (auto delegate = this->delegate()) delegate->didSelectRowAtIndexPath(*this, path);
}

void TableView::reportDeselection(const IndexPath& path) {
    if (auto delegate = this->delegate()) delegate->didDeselectRowAtIndexPath(*this, path);
}

// Set whenever a cell is about to be shown, so a reused cell follows the current separator style.
// Cells of other classes are left alone.
void TableView::willShowCell(ReusableCell& cell, const IndexPath&) {
    if (auto* row = dynamic_cast<TableViewCell*>(&cell))
        row->setShowsSeparator(separatorStyle_ == SeparatorStyle::SingleLine);
}

// The delegate's view comes first, then a band made from the title, else null. The section must
// exist, as its entry is read unchecked.
std::shared_ptr<View> TableView::makeHeaderView(std::int64_t section) {
    if (auto delegate = this->delegate())
        if (auto view = delegate->viewForHeaderInSection(*this, section)) return view;
    const auto& title = sections_[static_cast<std::size_t>(section)].title;
    if (!title) return nullptr;
    // The default header: the title in a band, kMargin in from the left.
    const Rect rect = headerRect(section);
    auto header = View::create(rect);
    if (style_ == Style::Plain) header->setBackgroundColor(kPlainHeaderBackground);
    auto label = Label::create(
        {TableViewCell::kMargin, 0, std::max(0.0, rect.width() - 2 * TableViewCell::kMargin), rect.height()});
    label->setText(*title);
    label->setFont(Font::boldSystemFontOfSize(15));
    label->setTextColor(kHeaderTextColor);
    header->addSubview(label);
    return header;
}

// Brings shownHeaders_ in line with the rect: headers outside it are removed, missing ones are
// made, and the rest are kept and moved.
void TableView::layOutOtherViews(const Rect& rect) {
    if (tableHeaderView_) {
        Rect f = tableHeaderView_->frame();
        // Only the width follows the table; the height is the view's own, which reloadGeometry
        // adds above the first section.
        tableHeaderView_->setFrame({0, 0, bounds().width(), f.height()});
    }
    for (std::int64_t s = 0; s < static_cast<std::int64_t>(sections_.size()); ++s) {
        const Rect header = headerRect(s);
        const bool onShow = header.height() > 0 && header.intersects(rect);
        auto found = shownHeaders_.find(s);
        if (!onShow) {
            if (found != shownHeaders_.end()) {
                found->second->removeFromSuperview();
                shownHeaders_.erase(found);
            }
            continue;
        }
        if (found == shownHeaders_.end()) {
            auto view = makeHeaderView(s);
            // The header's space stays empty, and the view is asked for again at the next layout.
            if (!view) continue;
            addSubview(view);
            found = shownHeaders_.emplace(s, view).first;
        }
        // Kept headers are placed again too, since heights or rows above them may have changed.
        found->second->setFrame(header);
    }
    // Headers of sections that are gone.
    for (auto it = shownHeaders_.lower_bound(static_cast<std::int64_t>(sections_.size())); it != shownHeaders_.end();) {
        it->second->removeFromSuperview();
        // erase returns the next entry, so the loop needs no step of its own.
        it = shownHeaders_.erase(it);
    }
}

void TableView::describe(nlohmann::ordered_json& into) const {
    CellScrollView::describe(into);
    into["style"] = style_ == Style::Grouped ? "grouped" : "plain";
    auto sections = nlohmann::ordered_json::array();
    for (const auto& section : sections_) {
        nlohmann::ordered_json entry;
        // An untitled section is written as null, which keeps it apart from one with an empty
        // title.
        entry["title"] = section.title ? nlohmann::ordered_json(*section.title) : nlohmann::ordered_json();
        entry["rows"] = section.rowTops.size();
        sections.push_back(std::move(entry));
    }
    into["sections"] = std::move(sections);
    describeCells(into, "visibleRows", "selectedRows");
}

}  // namespace ui
