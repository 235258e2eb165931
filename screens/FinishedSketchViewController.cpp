/*
 * Lays out the closing screen as two sections: a single title row, then one row for each artist
 * read at load. Selecting an artist puts a check on the avatar and deselecting takes it off. No
 * list of chosen artists is kept here; the table's own selection is the record of who is chosen.
 */
#include "screens/FinishedSketchViewController.h"

#include "model/SampleData.h"
#include "platform/controllers/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "screens/AvatarRow.h"
#include "screens/CheckMarkDecoration.h"
#include "screens/RowStyles.h"
#include "screens/TitleRow.h"

void FinishedSketchViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    auto picture = imageView.lock();
    // The drawing is copied to the view only here, so an image assigned to the controller after
    // loading does not show up.
    picture->setImage(image);
    applySketchFrameStyle(*picture);
    applyRoundButtonStyle(*homeButton.lock());
    // Until this read artists is absent, and section 1 counts zero rows.
    artists = readSampleData<Artist>("friends2");
}

void FinishedSketchViewController::goHome(const std::shared_ptr<ui::Object>&) {
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

std::shared_ptr<ui::TableViewCell> FinishedSketchViewController::textCellForIndexPath(const ui::IndexPath& indexPath) {
    return dequeueTitleRow(*tableView(), indexPath);
}

std::shared_ptr<ui::TableViewCell> FinishedSketchViewController::friendCellForIndexPath(const ui::IndexPath& indexPath) {
    const auto& artist = (*artists)[static_cast<std::size_t>(indexPath.row)];
    // The last two arguments are pointers to members: which picture field of the artist to show
    // and which method loads it, the same pair that showRecordPicture takes.
    return dequeueMarkedAvatarRow(*tableView(), indexPath, artist, artist->firstname, &Artist::icon, &Artist::loadIcon);
}

void FinishedSketchViewController::addCheckMarkToCell(ui::TableViewCell& cell, bool animated) {
    addCheckMarkDecoration(cell, animated);
}

void FinishedSketchViewController::removeCheckMarkFromCell(ui::TableViewCell& cell, bool) {
    removeCheckMarkDecoration(cell);
}

std::int64_t FinishedSketchViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

std::optional<std::string> FinishedSketchViewController::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    return section == 0 ? "Update title" : "Add sketch buddies to friends";
}

std::shared_ptr<ui::View> FinishedSketchViewController::viewForHeaderInSection(ui::TableView& table,
                                                                             std::int64_t section) {
    return makeSectionHeaderLabel(titleForHeaderInSection(table, section));
}

double FinishedSketchViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The title row is 75 high and an artist row 120; the split by section must match the one in
    // cellForRowAtIndexPath, or a row gets the other kind's height.
    return indexPath.section == 0 ? 75.0 : 120.0;
}

std::int64_t FinishedSketchViewController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    // The title row does not depend on the artists, so it is there even when their list is absent
    // or empty.
    if (section == 0) return 1;
    return artists ? static_cast<std::int64_t>(artists->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FinishedSketchViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? textCellForIndexPath(indexPath) : friendCellForIndexPath(indexPath);
}

void FinishedSketchViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section != 1) return;
    // The table may have no cell for this row, and then nothing is drawn now. The selection still
    // stands, and artist rows are marked from it when they are built.
    if (auto cell = table.cellForRowAtIndexPath(indexPath)) addCheckMarkToCell(*cell, true);
}

void FinishedSketchViewController::didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section != 1) return;
    if (auto cell = table.cellForRowAtIndexPath(indexPath)) removeCheckMarkFromCell(*cell, true);
}
