#pragma once

#include "screens/SocialSource.h"

// The sample files shipped with the app, read whole on the interface thread
// at each call: "feed" and, on a refresh, "feed2"; "friends"; "invites" and
// "invites2"; the profile's sketches from "feed". Comments and upvotes stay
// on the screen, a comment signed "anonymous aardvark"; a turn's lines go
// nowhere.
class SampleSocialSource : public SocialSource {
public:
    bool isShared() const override { return false; }
    void readFeed(bool again, ListDone<Sketch> done) override;
    void readFriends(ListDone<Artist> done) override;
    void readInvites(ListDone<Invite> done) override;
    void readPublicInvites(ListDone<Invite> done) override;
    void readOwnSketches(ListDone<Sketch> done) override;
    void readComments(const std::shared_ptr<Sketch>& sketch,
                      std::function<void(std::optional<std::string> problem)> done) override;
    void addComment(
        const std::shared_ptr<Sketch>& sketch, const std::string& text,
        std::function<void(std::shared_ptr<Comment> added, std::optional<std::string> problem)> done) override;
    void upvote(const std::shared_ptr<Sketch>& sketch,
                std::function<void(std::optional<std::int64_t> upvotes)> done) override;
    void sketchOfInvite(const std::shared_ptr<Invite>& invite,
                        std::function<void(std::shared_ptr<Sketch> sketch)> done) override;
    std::shared_ptr<TurnLineSink> startSketch(const NewSketch& sketch) override;
    void continueSketch(const std::shared_ptr<Sketch>& sketch, std::function<void(Continuation)> done) override;
    std::optional<Person> ownProfile() override { return std::nullopt; }
};
