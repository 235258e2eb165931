#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Artist.h"
#include "model/Comment.h"
#include "model/Invite.h"
#include "model/Sketch.h"

namespace ui {
class Image;
}
class Line;
class TurnLineSink;

// Where the social screens' records come from, and where what a person does
// with them goes: the sample files shipped with the app (the default), or
// the sketch server (shared mode). Every call is made on the interface
// thread and its completion runs there too; the sample source completes at
// once, before the call returns, so a screen on sample data reads it as it
// always has.
class SocialSource {
public:
    virtual ~SocialSource() = default;

    // The source the screens use: the sample source unless one was set.
    static std::shared_ptr<SocialSource> current();
    static void setCurrent(std::shared_ptr<SocialSource> source);

    // Records of one list, and a sentence for the person when the list
    // could not be read or holds nothing (none from the sample source).
    template <class Record>
    struct List {
        std::vector<std::shared_ptr<Record>> records;
        std::optional<std::string> message;
    };
    template <class Record>
    using ListDone = std::function<void(List<Record>)>;

    // Whether the records are shared through the sketch server.
    virtual bool isShared() const = 0;

    // The feed; `again` for a pull to refresh.
    virtual void readFeed(bool again, ListDone<Sketch> done) = 0;
    // The people to draw with.
    virtual void readFriends(ListDone<Artist> done) = 0;
    // Invitations from friends, and public sketches anyone may join.
    virtual void readInvites(ListDone<Invite> done) = 0;
    virtual void readPublicInvites(ListDone<Invite> done) = 0;
    // The sketches the profile lists.
    virtual void readOwnSketches(ListDone<Sketch> done) = 0;

    // Fills in the sketch's comments; `done` gets a sentence when they could
    // not be read.
    virtual void readComments(const std::shared_ptr<Sketch>& sketch,
                              std::function<void(std::optional<std::string> problem)> done) = 0;
    // Adds a comment to the sketch and hands it to `done`; null when it was
    // not taken (a sentence says why).
    virtual void addComment(
        const std::shared_ptr<Sketch>& sketch, const std::string& text,
        std::function<void(std::shared_ptr<Comment> added, std::optional<std::string> problem)> done) = 0;
    // Upvotes the sketch; `done` gets the sketch's new count, or nothing when
    // the upvote stays on the screen only (the sample source).
    virtual void upvote(const std::shared_ptr<Sketch>& sketch,
                        std::function<void(std::optional<std::int64_t> upvotes)> done) = 0;
    // The sketch an invitation is to; null when it could not be read.
    virtual void sketchOfInvite(const std::shared_ptr<Invite>& invite,
                                std::function<void(std::shared_ptr<Sketch> sketch)> done) = 0;

    // Where a turn's lines go: a new sketch, or one that exists. Null from a
    // source whose turns keep their lines to themselves.
    struct NewSketch {
        std::string title;
        bool isPublic = true;
        std::vector<std::shared_ptr<Artist>> invitees;
    };
    virtual std::shared_ptr<TurnLineSink> startSketch(const NewSketch& sketch) = 0;
    // A turn on `sketch`: its lines so far and the sink for the new ones;
    // no lines and a sentence when they could not be read.
    struct Continuation {
        std::optional<std::vector<std::shared_ptr<const Line>>> lines;
        std::shared_ptr<TurnLineSink> sink;
        std::optional<std::string> problem;
    };
    virtual void continueSketch(const std::shared_ptr<Sketch>& sketch, std::function<void(Continuation)> done) = 0;

    // Who the profile shows; absent when the template's own header stays.
    struct Person {
        std::string name;
        std::string detail;
        std::shared_ptr<const ui::Image> avatar;
    };
    virtual std::optional<Person> ownProfile() = 0;
};
