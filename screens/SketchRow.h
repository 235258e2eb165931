#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Sketch.h"
#include "platform/core/SceneRequirements.h"

namespace ui {
class Object;
class TableView;
class TableViewCell;
}  // namespace ui

// The sketch row of the feed and the profile, found by tags: the picture
// (10), the upvote button (20), the comment button (30), the statistics line
// (40) and the title (50). Fills `cell` from `sketch`, afresh on every
// configuration: clear background, the sketch frame on the picture (loaded
// on the worker when absent), the record's upvotes and comment count, and
// `upvoteTarget`'s "upvote:" on the upvote button.
void configureSketchRow(ui::TableViewCell& cell, const std::shared_ptr<Sketch>& sketch,
                        const std::shared_ptr<ui::Object>& upvoteTarget);

// The parts above, which a prototype of sketch rows must hold (a screen
// dequeuing sketch rows declares them with the prototype).
std::vector<ui::PrototypePart> sketchRowParts();

// The record of the sketch row of `table` that holds `sender` (a view of
// it, such as its upvote button); null when there is none.
std::shared_ptr<Sketch> sketchOfRow(ui::TableView& table, const std::shared_ptr<ui::Object>& sender,
                                    const std::optional<std::vector<std::shared_ptr<Sketch>>>& sketches);
