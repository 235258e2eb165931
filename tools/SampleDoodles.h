#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Geometry.h"

class DoodlePen;

// The canvas every sample sketch is drawn on, in points: the phone's screen,
// as the whiteboard fills it.
inline constexpr ui::Size kDoodleCanvas{375, 667};

// Draws one sample sketch with a pen, in kDoodleCanvas space.
using DoodleDrawing = std::function<void(DoodlePen&)>;

// Every sample sketch by its address relative to the resources folder: the
// finished sketches of the feeds ("images/sketches/...") and the half-drawn
// ones that invitations show ("images/previews/...").
const std::map<std::string, DoodleDrawing>& sampleDoodles();
