/*
 * Writes comment texts into one block of bytes and turns that block into records on first access.
 * packed() measures the texts, allocates once and fills the block; element access, iteration and
 * push_back go through make(), which reads it back in the same order and frees it. size() and
 * clear() make no records.
 */
#include "model/CommentList.h"

#include <cstring>
#include <string>

namespace {

using Length = std::uint32_t;

void put(char*& at, Length number) {
    std::memcpy(at, &number, sizeof number);
    at += sizeof number;
}

void put(char*& at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
}

Length take(const char*& at) {
    Length number;
    // Copied bytewise because a length may follow a text of odd size, so its address need not be
    // aligned for a 32-bit read.
    std::memcpy(&number, at, sizeof number);
    at += sizeof number;
    return number;
}

std::string take(const char*& at, Length length) {
    std::string text(at, length);
    at += length;
    return text;
}

}  // namespace

CommentList CommentList::packed(const std::vector<Texts>& comments) {
    CommentList list;
    if (comments.empty()) return list;
    std::size_t bytes = sizeof(Length);
    // Checked before the casts to Length below, which would silently cut a larger number down.
    bool fits = comments.size() <= UINT32_MAX;
    for (const auto& each : comments) {
        bytes += 2 * sizeof(Length) + each.username.size() + each.text.size();
        fits = fits && each.username.size() <= UINT32_MAX && each.text.size() <= UINT32_MAX;
    }
    if (!fits) {
        // Beyond what the packed form counts: made at once instead.
        for (const auto& each : comments) {
            auto comment = std::make_shared<Comment>();
            comment->username = each.username;
            comment->text = each.text;
            list.made_.push_back(std::move(comment));
        }
        return list;
    }
    // Left uninitialised, since the puts fill exactly the bytes counted: one comment of "ann" and
    // "hi" takes 4 + 8 + 3 + 2 = 17.
    list.packed_ = std::make_unique_for_overwrite<char[]>(bytes);
    char* at = list.packed_.get();
    put(at, static_cast<Length>(comments.size()));
    for (const auto& each : comments) {
        put(at, static_cast<Length>(each.username.size()));
        put(at, static_cast<Length>(each.text.size()));
        put(at, each.username);
        put(at, each.text);
    }
    return list;
}

std::size_t CommentList::size() const {
    // While a block exists made_ is empty, as push_back makes the records first, so the block's
    // count is the whole size.
    if (!packed_) return made_.size();
    const char* at = packed_.get();
    return take(at);
}

const std::shared_ptr<Comment>& CommentList::operator[](std::size_t position) const {
    make();
    return made_[position];
}

const std::shared_ptr<Comment>& CommentList::back() const {
    make();
    return made_.back();
}

CommentList::const_iterator CommentList::begin() const {
    make();
    return made_.begin();
}

CommentList::const_iterator CommentList::end() const {
    make();
    return made_.end();
}

void CommentList::push_back(std::shared_ptr<Comment> comment) {
    make();
    made_.push_back(std::move(comment));
}

void CommentList::clear() {
    made_.clear();
    packed_.reset();
}

void CommentList::make() const {
    if (!packed_) return;
    const char* at = packed_.get();
    const Length count = take(at);
    made_.reserve(made_.size() + count);
    for (Length i = 0; i < count; ++i) {
        const Length usernameLength = take(at);
        const Length textLength = take(at);
        auto comment = std::make_shared<Comment>();
        comment->username = take(at, usernameLength);
        comment->text = take(at, textLength);
        made_.push_back(std::move(comment));
    }
    // Freed last, as `at` points into it; from then on make() returns at once.
    packed_.reset();
}
