/*
 * Answers the social screens' requests from the shipped sample files or with fixed replies,
 * calling each completion before the method returns. The class keeps no records of its own: each
 * list is read anew, so a reload hands out new records, without the comments that addComment put
 * on earlier ones.
 */
#include "screens/SampleSocialSource.h"

#include "model/SampleData.h"

namespace {
template <class Record>
SocialSource::List<Record> sampleList(const std::string& file) {
    return {readSampleData<Record>(file), std::nullopt};
}
}  // namespace

void SampleSocialSource::readFeed(bool again, ListDone<Sketch> done) {
    done(sampleList<Sketch>(again ? "feed2" : "feed"));
}

void SampleSocialSource::readFriends(ListDone<Artist> done) { done(sampleList<Artist>("friends")); }

void SampleSocialSource::readInvites(ListDone<Invite> done) { done(sampleList<Invite>("invites")); }

void SampleSocialSource::readPublicInvites(ListDone<Invite> done) { done(sampleList<Invite>("invites2")); }

void SampleSocialSource::readOwnSketches(ListDone<Sketch> done) { done(sampleList<Sketch>("feed")); }

void SampleSocialSource::readComments(const std::shared_ptr<Sketch>&,
                                      std::function<void(std::optional<std::string> problem)> done) {
    // The record came with its comments.
    done(std::nullopt);
}

void SampleSocialSource::addComment(
    const std::shared_ptr<Sketch>& sketch, const std::string& text,
    std::function<void(std::shared_ptr<Comment> added, std::optional<std::string> problem)> done) {
    auto comment = std::make_shared<Comment>();
    comment->username = "anonymous aardvark";
    comment->text = text;
    // The sketch and `done` get the same object. It joins the sketch first, so the completion
    // already finds it there.
    sketch->addComment(comment);
    done(std::move(comment), std::nullopt);
}

void SampleSocialSource::upvote(const std::shared_ptr<Sketch>&,
                                std::function<void(std::optional<std::int64_t> upvotes)> done) {
    // Answering no count makes upvoteSketch raise the number on the button itself.
    done(std::nullopt);
}

void SampleSocialSource::sketchOfInvite(const std::shared_ptr<Invite>&,
                                        std::function<void(std::shared_ptr<Sketch> sketch)> done) {
    // The sample invitations name no sketch.
    done(nullptr);
}

std::shared_ptr<TurnLineSink> SampleSocialSource::startSketch(const NewSketch&) { return nullptr; }

void SampleSocialSource::continueSketch(const std::shared_ptr<Sketch>&, std::function<void(Continuation)> done) {
    // Absent lines mark the failure; an empty list would instead mean a sketch on which nothing is
    // drawn yet.
    done({std::nullopt, nullptr, "Sample sketches have no lines to draw on."});
}
