/*
 * Supplies the rows, headers and check marks of a table that asks for a title and a choice of
 * people. The people come from the subclass through people(), while the typed title stays in the
 * row's own text field, which is held weakly and read on demand. Selecting or deselecting a person
 * changes the mark on the visible cell, and a row built later gets its mark in
 * friendCellForIndexPath.
 */
#include "screens/FriendPickerTableViewController.h"

#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "screens/AvatarRow.h"
#include "screens/CheckMarkDecoration.h"
#include "screens/RowStyles.h"
#include "screens/TitleRow.h"

std::shared_ptr<ui::TableViewCell> FriendPickerTableViewController::textCellForIndexPath(
    const ui::IndexPath& indexPath) {
    auto cell = dequeueTitleRow(*tableView(), indexPath);
    // Kept again each time the title row is made, so titleText() reads the field of the latest
    // cell.
    titleField_ = firstSubviewOf<ui::TextField>(*cell);
    return cell;
}

std::string FriendPickerTableViewController::titleText() const {
    // The field belongs to its cell, so it may be gone; the title then reads as empty.
    const auto field = titleField_.lock();
    return field ? field->text() : std::string();
}

std::shared_ptr<ui::TableViewCell> FriendPickerTableViewController::friendCellForIndexPath(
    const ui::IndexPath& indexPath) {
    // people() must be present and the row within its size, as neither is checked here.
    const auto& artist = (*people())[static_cast<std::size_t>(indexPath.row)];
    return dequeueMarkedAvatarRow(*tableView(), indexPath, artist, artist->firstname, &Artist::icon, &Artist::loadIcon);
}

void FriendPickerTableViewController::addCheckMarkToCell(ui::TableViewCell& cell, bool animated) {
    addCheckMarkDecoration(cell, animated);
}

void FriendPickerTableViewController::removeCheckMarkFromCell(ui::TableViewCell& cell, bool) {
    removeCheckMarkDecoration(cell);
}

std::shared_ptr<ui::View> FriendPickerTableViewController::viewForHeaderInSection(ui::TableView& table,
                                                                                std::int64_t section) {
    return makeSectionHeaderLabel(titleForHeaderInSection(table, section));
}

void FriendPickerTableViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section != kPeopleSection) return;
    // Without a cell there is nothing to mark now.
    if (auto cell = table.cellForRowAtIndexPath(indexPath)) addCheckMarkToCell(*cell, true);
}

void FriendPickerTableViewController::didDeselectRowAtIndexPath(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) {
    if (indexPath.section != kPeopleSection) return;
    if (auto cell = table.cellForRowAtIndexPath(indexPath)) removeCheckMarkFromCell(*cell, true);
}
