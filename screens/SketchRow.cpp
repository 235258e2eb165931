/*
 * Fills a sketch row from its record and later finds the record that a tapped view belongs to.
 * Parts are looked up by tag and class, so the tags, the prototype in the template and
 * sketchRowParts must agree. No link from cell to record is stored: sketchOfRow works it out from
 * where the sender lies in the table.
 */
#include "screens/SketchRow.h"

#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "screens/RecordPicture.h"
#include "screens/RowStyles.h"
#include "screens/SketchFigures.h"

namespace {
constexpr std::int64_t kPictureTag = 10;
constexpr std::int64_t kUpvoteTag = 20;
constexpr std::int64_t kCommentTag = 30;
constexpr std::int64_t kStatisticsTag = 40;
constexpr std::int64_t kTitleTag = 50;

template <class View>
std::shared_ptr<View> part(ui::TableViewCell& cell, std::int64_t tag) {
    // Null when no view has the tag or the view is of another class. configureSketchRow counts on
    // every part being there.
    return std::dynamic_pointer_cast<View>(cell.viewWithTag(tag));
}
}  // namespace

void configureSketchRow(ui::TableViewCell& cell, const std::shared_ptr<Sketch>& sketch,
                        const std::shared_ptr<ui::Object>& upvoteTarget) {
    cell.setBackgroundColor(ui::Color::clearColor());
    auto picture = part<ui::ImageView>(cell, kPictureTag);
    applySketchFrameStyle(*picture);
    showRecordPicture(sketch, &Sketch::image, &Sketch::loadImage, picture);
    auto upvote = part<ui::Button>(cell, kUpvoteTag);
    upvote->addTarget(upvoteTarget, "upvote:", ui::ControlEvent::TouchUpInside);
    upvote->setTitle(std::to_string(sketch->upvotes), ui::ControlStateFlag::Normal);
    part<ui::Button>(cell, kCommentTag)
        ->setTitle(std::to_string(sketch->commentCount()), ui::ControlStateFlag::Normal);
    part<ui::Label>(cell, kStatisticsTag)->setText(statisticsLine(*sketch));
    part<ui::Label>(cell, kTitleTag)->setText(sketch->title);
}

std::vector<ui::PrototypePart> sketchRowParts() {
    return {ui::prototypePart<ui::ImageView>(kPictureTag), ui::prototypePart<ui::Button>(kUpvoteTag),
            ui::prototypePart<ui::Button>(kCommentTag), ui::prototypePart<ui::Label>(kStatisticsTag),
            ui::prototypePart<ui::Label>(kTitleTag)};
}

std::shared_ptr<Sketch> sketchOfRow(ui::TableView& table, const std::shared_ptr<ui::Object>& sender,
                                    const std::optional<std::vector<std::shared_ptr<Sketch>>>& sketches) {
    const auto view = std::dynamic_pointer_cast<ui::View>(sender);
    if (!view || !sketches) return nullptr;
    const ui::Rect bounds = view->bounds();
    // The sender's centre, taken in its own coordinates, is converted to the table's: bounds of 40
    // by 20 from the origin give (20, 10) before the conversion.
    const auto row = table.indexPathForRowAtPoint(view->convertPointToView({bounds.midX(), bounds.midY()}, &table));
    // A row can outlast the list it was made from, so its index is checked against the records
    // given.
    if (!row || row->row < 0 || static_cast<std::size_t>(row->row) >= sketches->size()) return nullptr;
    return (*sketches)[static_cast<std::size_t>(row->row)];
}
