#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/PictureField.h"
#include "platform/core/SceneRequirements.h"
#include "platform/core/IndexPath.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "screens/CheckMarkDecoration.h"
#include "screens/RecordPicture.h"
#include "screens/RowStyles.h"

// What a "friendCell" prototype must hold: the avatar. The name label is
// filled only when there is one.
inline std::vector<ui::PrototypePart> avatarRowParts() { return {ui::prototypePart<ui::ImageView>(kAvatarTag)}; }

// The avatar row of the social screens: a "friendCell" from `table` for
// `indexPath`, clear, with the round avatar (tag 20) showing the record's
// picture (loaded on the worker when absent) and `name` in its label (tag 10).
template <class Record>
std::shared_ptr<ui::TableViewCell> dequeueAvatarRow(ui::TableView& table, const ui::IndexPath& indexPath,
                                                    const std::shared_ptr<Record>& record, const std::string& name,
                                                    PictureField Record::*picture, void (Record::*load)()) {
    constexpr std::int64_t kNameTag = 10;
    auto cell = table.dequeueReusableCellWithIdentifier("friendCell", indexPath);
    auto avatar = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(kAvatarTag));
    cell->setBackgroundColor(ui::Color::clearColor());
    applyAvatarRingStyle(*avatar);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(kNameTag))) label->setText(name);
    showRecordPicture(record, picture, load, avatar);
    return cell;
}

// The avatar row of a screen where people are chosen: as dequeueAvatarRow,
// with the check mark only while the table lists the row as selected.
template <class Record>
std::shared_ptr<ui::TableViewCell> dequeueMarkedAvatarRow(ui::TableView& table, const ui::IndexPath& indexPath,
                                                          const std::shared_ptr<Record>& record,
                                                          const std::string& name, PictureField Record::*picture,
                                                          void (Record::*load)()) {
    auto cell = dequeueAvatarRow(table, indexPath, record, name, picture, load);
    removeCheckMarkDecoration(*cell);
    const auto selected = table.indexPathsForSelectedRows();
    if (std::find(selected.begin(), selected.end(), indexPath) != selected.end()) addCheckMarkDecoration(*cell, false);
    return cell;
}
