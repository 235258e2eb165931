#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "screens/SocialSource.h"

class SharingClient;

// The social screens' records from the sketch server (shared mode). Lists
// are read on the worker, never on the interface thread, and a sentence
// says when a list is empty or the server does not answer. Sketch pictures
// are drawn from the sketches' lines as a whiteboard filling the screen
// under the navigation bar shows them; people get avatars of their
// initials. A turn's lines go to the server through a ServerTurn.
class ServerSocialSource : public SocialSource, public std::enable_shared_from_this<ServerSocialSource> {
public:
    // The feed and the other lists show at most this many records.
    static constexpr int kListLimit = 100;
    static constexpr const char* kUnreachable = "The sketch server does not answer. Pull down to try again.";

    // `userName`: the account the client signs in as.
    ServerSocialSource(std::shared_ptr<SharingClient> client, std::string userName, std::string serverAddress);

    bool isShared() const override { return true; }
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
    std::optional<Person> ownProfile() override;

private:
    // Reads list_sketches on the worker: those the user drew in when
    // `drawnOnly`.
    void readSketches(bool drawnOnly, std::function<void(std::optional<nlohmann::ordered_json> sketches)> done);
    // The sketches of readSketches as feed records, `whenEmpty` said when
    // there are none.
    void readSketchRecords(bool drawnOnly, const char* whenEmpty, ListDone<Sketch> done);
    // A feed record of one entry of the server's list, its picture drawn
    // from its lines; null when the entry does not read.
    std::shared_ptr<Sketch> sketchRecord(const nlohmann::ordered_json& entry) const;

    // An invitation to the sketch `sketch` from the person `from`, with
    // their avatar for its picture.
    std::shared_ptr<Invite> invitationRecord(std::int64_t sketch, const std::string& from);
    // The avatar of the person named `name`, drawn once.
    std::shared_ptr<const ui::Image> avatarOf(const std::string& name);

    std::shared_ptr<SharingClient> client_;
    std::string userName_;
    std::string serverAddress_;
    std::map<std::string, std::shared_ptr<const ui::Image>> avatars_;
};
