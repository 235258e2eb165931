#pragma once

#include "platform/core/Geometry.h"

namespace test {

// Where the parts a user clicks on the way to the turn screen lie, in screen
// points, worked out by laying the shipped template out in this process on a
// 375 x 667 screen (the toolkit environment must be set up).
struct TurnLayout {
    ui::Rect newSketchButton;
    ui::Rect firstSketchPicture;
    ui::Rect firstFriendRow;
    ui::Rect letsDrawButton;
    ui::Rect toolbar;
    ui::Rect backButton;
    ui::Rect colorButton;
    ui::Rect undoButton;
    ui::Point canvasOrigin;
};

TurnLayout layOutTurn();

}  // namespace test
