#pragma once

#include <memory>
#include <mutex>

#include "platform/graphics/Image.h"

// A record's picture: absent (empty) or a decoded picture. The worker writes
// it while the interface thread may test it, so every access is locked;
// pictures themselves are immutable and shared. The lock is one of a few
// shared by all fields, chosen by the field's address: a feed holds a field
// a row, and a mutex of each one's own would more than double its size.
class PictureField {
public:
    PictureField() = default;
    PictureField(const PictureField&) = delete;
    PictureField& operator=(const PictureField&) = delete;

    std::shared_ptr<const ui::Image> get() const {
        std::lock_guard lock(mutex());
        return picture_;
    }
    void set(std::shared_ptr<const ui::Image> picture) {
        {
            std::lock_guard lock(mutex());
            picture_.swap(picture);
        }
        // The old picture is released here, outside the lock.
    }

private:
    std::mutex& mutex() const;

    std::shared_ptr<const ui::Image> picture_;
};
