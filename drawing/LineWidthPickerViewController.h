#pragma once

#include <memory>

#include "drawing/LineWidthPickerViewControllerDelegate.h"
#include "platform/controllers/TableViewController.h"

// A list of the three stroke widths, 3, 6 and 9 points, each shown as a bar
// that tall. Choosing one reports it to the delegate, if any, and dismisses
// the picker.
class LineWidthPickerViewController : public ui::TableViewController {
public:
    using Delegate = LineWidthPickerViewControllerDelegate;
    using TableViewController::TableViewController;

    // The tag of each row's width sample.
    static constexpr std::int64_t kSampleTag = 10;

    std::weak_ptr<LineWidthPickerViewControllerDelegate> delegate;

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
};
