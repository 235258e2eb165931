#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Artist.h"
#include "platform/controllers/TableViewController.h"

namespace ui {
class TextField;
}

// A table screen whose first section holds a title row and whose second
// lists people to choose, each marked with a check while selected: the
// finished screen's sketch buddies and the session setup's friends.
class FriendPickerTableViewController : public ui::TableViewController {
public:
    using TableViewController::TableViewController;

    // The "textCell" title row; its text field is kept for titleText().
    virtual std::shared_ptr<ui::TableViewCell> textCellForIndexPath(const ui::IndexPath& indexPath);
    // The avatar row of the person of the index path's row, marked while selected.
    virtual std::shared_ptr<ui::TableViewCell> friendCellForIndexPath(const ui::IndexPath& indexPath);
    virtual void addCheckMarkToCell(ui::TableViewCell& cell, bool animated);
    virtual void removeCheckMarkFromCell(ui::TableViewCell& cell, bool animated);

    // A new section header label with the section's title.
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    // Marks (animated) and unmarks (at once) the people of the second
    // section; other sections only change the table's selection.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    static constexpr std::int64_t kPeopleSection = 1;
    // The people of the second section; absent until they are read.
    virtual const std::optional<std::vector<std::shared_ptr<Artist>>>& people() const = 0;
    // What the title row's field holds; empty before the row was made.
    std::string titleText() const;

private:
    std::weak_ptr<ui::TextField> titleField_;
};
