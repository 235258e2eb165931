/*
 * Defaults each row to the table's own rowHeight(), which needs TableView's full definition.
 */
#include "platform/lists/TableViewDelegate.h"

#include "platform/lists/TableView.h"

namespace ui {

double TableViewDelegate::heightForRowAtIndexPath(TableView& table, const IndexPath&) { return table.rowHeight(); }

}  // namespace ui
