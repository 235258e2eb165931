/*
 * Works out the key frames from the bounds on each call, and uses the same list for painting and
 * for finding the tapped key, so the two agree. A key acts when the touch ends, by the point where
 * it ended, and its text goes to the first responder.
 */
#include "platform/views/KeyboardView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/KeyInput.h"
#include "platform/views/Responder.h"

namespace ui {

namespace {
const Color kPanelColor{0.82, 0.83, 0.86, 1};
const Color kKeyColor{1, 1, 1, 1};
const Color kKeyTextColor{0.1, 0.1, 0.1, 1};
constexpr double kGap = 6;
constexpr double kRowHeight = 42;
constexpr const char* kDeleteLabel = "\u232B";
}  // namespace

KeyboardView::KeyboardView(const Rect& frame) : View(frame) {}

std::vector<KeyboardView::Key> KeyboardView::keys() const {
    static const std::vector<std::string> rows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const Rect b = bounds();
    // Ten keys and eleven gaps fill the width: at 320 points a key is (320 - 66) / 10 = 25.4 wide.
    const double keyWidth = (b.width() - kGap * 11) / 10;
    std::vector<Key> keys;
    double y = b.minY() + kGap + 2;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string& letters = rows[row];
        // Shorter rows are centred: at 320 points nine letters take 228.6 + 48 = 276.6, so the row
        // starts at 21.7.
        double rowWidth = letters.size() * keyWidth + (letters.size() - 1) * kGap;
        double x = b.midX() - rowWidth / 2;
        for (char letter : letters) {
            keys.push_back({std::string(1, letter), std::string(1, letter), {x, y, keyWidth, kRowHeight}});
            x += keyWidth + kGap;
        }
        if (row == 2) keys.push_back({kDeleteLabel, "", {b.maxX() - kGap - keyWidth * 1.4, y, keyWidth * 1.4, kRowHeight}});
        // Rows lie 52 points apart: 8, 60, 112, then 164 for the space key, which ends at 206 of
        // the keyboard's 216.
        y += kRowHeight + kGap + 4;
    }
    keys.push_back({"space", " ", {b.midX() - keyWidth * 2.5, y, keyWidth * 5 + kGap * 4, kRowHeight}});
    return keys;
}

void KeyboardView::drawRect(GraphicsContext& context, const Rect&) {
    context.setFillColor(kPanelColor);
    context.fillRect(bounds());
    const Font font = Font::systemFontOfSize(20);
    for (const auto& key : keys()) {
        context.setFillColor(kKeyColor);
        context.beginPath();
        context.addRoundedRect(key.frame, 5);
        context.fillPath();
        context.drawText(key.label, font, kKeyTextColor, key.frame, TextAlignment::Center, 1);
    }
}

void KeyboardView::touchesEnded(const TouchSet& touches, const Event*) {
    auto touch = touches.anyObject();
    if (!touch) return;
    Point point = touch->locationInView(this);
    // Null when there is no first responder or it takes no typing; the tap is then dropped.
    auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder());
    if (!input) return;
    for (const auto& key : keys()) {
        // A tap in a gap matches no key and types nothing.
        if (!key.frame.contains(point)) continue;
        if (key.text.empty()) input->deleteBackward();
        else input->insertText(key.text);
        return;
    }
}

}  // namespace ui
