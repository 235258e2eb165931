/*
 * Turns names into initials, picks a background by index and paints both into a bitmap. The
 * drawing takes initials and colour as arguments, so it calls neither helper. It paints back to
 * front: square, swash, then letters, each over the last.
 */
#include "drawing/InitialsAvatar.h"

#include <cmath>
#include <iterator>

#include "drawing/LineRenderer.h"
#include "model/Line.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"

namespace {

const ui::Color kAvatarColors[] = {
    {0.36, 0.61, 0.84, 1}, {0.93, 0.49, 0.45, 1}, {0.40, 0.73, 0.60, 1}, {0.96, 0.66, 0.28, 1},
    {0.60, 0.49, 0.80, 1}, {0.30, 0.68, 0.76, 1}, {0.89, 0.45, 0.64, 1}, {0.53, 0.68, 0.33, 1},
    {0.97, 0.55, 0.36, 1}, {0.42, 0.52, 0.80, 1}, {0.78, 0.53, 0.39, 1}, {0.33, 0.62, 0.53, 1},
};

std::string initialOf(const std::string& name) {
    if (name.empty()) return {};
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so "é" (C3 A9) gives length 2 and is
    // kept whole.
    std::size_t length = 1;
    while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) ++length;
    std::string initial = name.substr(0, length);
    if (initial[0] >= 'a' && initial[0] <= 'z') initial[0] = static_cast<char>(initial[0] - 'a' + 'A');
    return initial;
}

}  // namespace

std::string initialsOf(const std::string& firstName, const std::string& lastName) {
    return initialOf(firstName) + initialOf(lastName);
}

// The remainder keeps the index inside the table of 12: 12 gives the first colour again, 14 the
// third.
ui::Color initialsAvatarColor(std::size_t index) { return kAvatarColors[index % std::size(kAvatarColors)]; }

std::shared_ptr<const ui::Image> drawInitialsAvatar(const std::string& initials, const ui::Color& background,
                                                    const ui::Font& font, double scale) {
    ui::GraphicsBeginImageContextWithOptions(kInitialsAvatarSize, true, scale);
    ui::GraphicsContext& context = *ui::GraphicsGetCurrentContext();
    context.setFillColor(background);
    context.fillRect({{0, 0}, kInitialsAvatarSize});
    Line swash;
    swash.color = ui::Color::whiteColor().colorWithAlphaComponent(0.25);
    swash.width = 9;
    // 25 points with x from 8 to 92; the sine bends a line that climbs from y 74 to 64.
    for (int step = 0; step <= 24; ++step) {
        const double t = step / 24.0;
        swash.points.push_back({8 + 84 * t, 74 - 10 * t + 5 * std::sin(t * 6.5)});
    }
    strokeLine(context, swash);
    context.drawText(initials, font, ui::Color::whiteColor(),
                     {0, -2, kInitialsAvatarSize.width, kInitialsAvatarSize.height}, ui::TextAlignment::Center, 1);
    // Taken while the context is still current, since ending it first would leave no bitmap to
    // read.
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}
