#pragma once

#include <string>
#include <vector>

#include "platform/views/View.h"

namespace ui {

// The keys of the on-screen keyboard, drawn as key caps. A tap on a key
// types its letter into the first responder; ⌫ deletes, "space" adds a space.
class KeyboardView : public View {
public:
    explicit KeyboardView(const Rect& frame = {});

    struct Key {
        std::string label;
        std::string text;  // what the key types; empty for delete
        Rect frame;        // own space
    };
    std::vector<Key> keys() const;

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
};

}  // namespace ui
