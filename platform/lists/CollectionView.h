#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lists/CellScrollView.h"
#include "platform/lists/CollectionViewDataSource.h"
#include "platform/lists/CollectionViewDelegate.h"
#include "platform/lists/CollectionViewFlowLayout.h"

namespace ui {

class CollectionViewCell;

// A grid of items in sections, placed by its flow layout (see CellScrollView
// for cells, reuse and selection). Only the items that meet the part of the
// content on show are views. Geometry is in content space (the grid's own space).
class CollectionView : public CellScrollView {
public:
    explicit CollectionView(const Rect& frame = {}, const CollectionViewFlowLayout& layout = {});
    static std::shared_ptr<CollectionView> create(const Rect& frame = {}, const CollectionViewFlowLayout& layout = {}) {
        return std::make_shared<CollectionView>(frame, layout);
    }

    const CollectionViewFlowLayout& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(const CollectionViewFlowLayout& layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate) { delegate_ = delegate; }

    // Asks the data source again; clears the selection.
    void reloadData();
    std::int64_t numberOfSections();
    std::int64_t numberOfItemsInSection(std::int64_t section);

    // A waiting cell with the identifier, else a new one from its prototype,
    // else null; sized and placed for the item at `indexPath`.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                               const IndexPath& indexPath);

    // The cell shown for the item; null when the item is not on show.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);
    std::vector<IndexPath> indexPathsForVisibleItems();
    // Content space; empty for an item that does not exist.
    Rect frameForItemAtIndexPath(const IndexPath& indexPath);
    // `point` in content space; none between items.
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);

    // In order; empty when no item is selected.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return selectedIndexPaths(); }
    // Report nothing to the delegate.
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    void describe(nlohmann::ordered_json& into) const override;

protected:
    void reloadGeometry() override;
    double contentHeight() const override;
    bool containsIndexPath(const IndexPath& path) const override;
    std::vector<IndexPath> indexPathsInRect(const Rect& rect) const override;
    Rect rectForIndexPath(const IndexPath& path) const override;
    std::optional<IndexPath> indexPathAtPoint(Point point) const override;
    std::shared_ptr<ReusableCell> cellFromDataSource(const IndexPath& path) override;
    void reportSelection(const IndexPath& path) override;
    void reportDeselection(const IndexPath& path) override;

private:
    // Section tops follow from the counts, the layout and the width.
    double sectionTop(std::size_t section) const;

    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::vector<std::int64_t> itemCounts_;
};

}  // namespace ui
