#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/Comment.h"

// A sketch's comments in order, each a shared reference to a Comment
// record. Comments read from a sample file are kept packed, their texts one
// after another in one block, until one of them is asked for: then all are
// made into Comment records at once and stay those, each the same object
// from then on. A feed of many rows thus holds a block a row rather than a
// record and two texts a comment, and only the sketches whose comments are
// shown make theirs. Reading makes them, so a list is for one thread at a
// time (the interface thread's), as the records are.
class CommentList {
public:
    using value_type = std::shared_ptr<Comment>;
    using const_iterator = std::vector<std::shared_ptr<Comment>>::const_iterator;

    // A comment's two texts, as the packed form takes them.
    struct Texts {
        std::string_view username;
        std::string_view text;
    };

    CommentList() = default;
    // These comments themselves.
    CommentList(std::vector<std::shared_ptr<Comment>> comments) : made_(std::move(comments)) {}
    // Comments with these texts, kept packed until asked for.
    static CommentList packed(const std::vector<Texts>& comments);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const std::shared_ptr<Comment>& operator[](std::size_t position) const;
    const std::shared_ptr<Comment>& back() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Appends this very comment, after those made of the packed ones.
    void push_back(std::shared_ptr<Comment> comment);
    void clear();

private:
    // Turns the packed comments into records, in order.
    void make() const;

    // Either these, or (while none is asked for) the packed ones.
    mutable std::vector<std::shared_ptr<Comment>> made_;
    // The count, then each comment's two text lengths and bytes; null when
    // there are none.
    mutable std::unique_ptr<char[]> packed_;
};
