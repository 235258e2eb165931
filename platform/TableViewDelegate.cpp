/*
 * Answers a row-height query with the table's own rowHeight, whatever the index path.
 */
#include "platform/TableViewDelegate.h"

#include "platform/TableView.h"

namespace ui {

double TableViewDelegate::heightForRowAtIndexPath(TableView& table, const IndexPath&) { return table.rowHeight(); }

}  // namespace ui
