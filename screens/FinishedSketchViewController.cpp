#include "screens/FinishedSketchViewController.h"

#include "model/SampleData.h"
#include "platform/controllers/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "screens/RowStyles.h"

void FinishedSketchViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    auto picture = imageView.lock();
    picture->setImage(image);
    applySketchFrameStyle(*picture);
    applyRoundButtonStyle(*homeButton.lock(), *view());
    artists = readSampleData<Artist>("friends2");
}

void FinishedSketchViewController::goHome(const std::shared_ptr<ui::Object>&) {
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

std::int64_t FinishedSketchViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

std::optional<std::string> FinishedSketchViewController::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    return section == 0 ? "Update title" : "Add sketch buddies to friends";
}

double FinishedSketchViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? 75.0 : 120.0;
}

std::int64_t FinishedSketchViewController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    if (section == 0) return 1;
    return artists ? static_cast<std::int64_t>(artists->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FinishedSketchViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? textCellForIndexPath(indexPath) : friendCellForIndexPath(indexPath);
}
