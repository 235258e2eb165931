/*
 * Answers the social screens from the sketch server. A request runs in two steps through onWorker:
 * the first asks the client on the worker and holds only the client and plain values; the second,
 * on the interface thread, turns the JSON into records and calls the screen's completion. List
 * entries that lack a needed member are dropped one by one, while a failed request gives a
 * sentence for the person. The avatar cache is touched only in the second step and in ownProfile,
 * so it needs no lock.
 */
#include "shared/ServerSocialSource.h"

#include <cstdint>

#include "client/SharingClient.h"
#include "drawing/InitialsAvatar.h"
#include "drawing/LinePicture.h"
#include "model/Line.h"
#include "model/SharedSketch.h"
#include "platform/graphics/Font.h"
#include "platform/runtime/runInBackground.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Screen.h"
#include "shared/ServerTurn.h"

namespace {

using Json = nlohmann::ordered_json;
using Answer = SharingClient::Answer;

// Runs `work` on the worker and hands what it answers to `done` on the
// interface thread.
template <class Result, class Work, class Done>
void onWorker(Work work, Done done) {
    // Both closures share this slot: `work` fills it on the worker and `done` empties it
    // afterwards. Result must be default-constructible. `work` must not capture views, since the
    // worker releases its closure on its own thread; what belongs to the interface goes into
    // `done`.
    auto result = std::make_shared<Result>();
    ui::runInBackground([work = std::move(work), result]() mutable { *result = work(); },
                    [done = std::move(done), result]() mutable { done(std::move(*result)); });
}

// The array member `name` of a successful answer; absent otherwise.
std::optional<Json> listOf(const Answer& answer, const char* name) {
    // The array is returned as a copy, because callers pass an answer that lives only for the
    // call. An empty array is a present value, so "nothing there" stays distinct from "could not
    // be read".
    if (!answer.done()) return std::nullopt;
    const auto found = answer.reply.find(name);
    if (found == answer.reply.end() || !found->is_array()) return std::nullopt;
    return *found;
}

// The string member `name`. A missing member, a null or a number all read as absent, and so does
// any member of an entry that is not an object, since find then answers end().
std::optional<std::string> textOf(const Json& entry, const char* name) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Only JSON integers count: 12 is read, while 12.0 and "12" are absent.
std::optional<std::int64_t> idOf(const Json& entry, const char* name) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

// FNV-1a of the name: a person keeps one avatar colour on every screen.
std::size_t colourIndexOf(const std::string& name) {
    // The product wraps at 32 bits, which unsigned arithmetic defines. The bytes are read as
    // unsigned char, since a signed char would spread its sign into the upper bits for non-ASCII
    // names. The name "a" gives 3826002220, on each run and platform alike.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

template <class Record>
SocialSource::List<Record> listWithMessage(std::vector<std::shared_ptr<Record>> records, const char* whenEmpty) {
    SocialSource::List<Record> list{std::move(records), std::nullopt};
    // The sentence also appears when the server sent entries but none of them made a record.
    if (list.records.empty()) list.message = whenEmpty;
    return list;
}

template <class Record>
SocialSource::List<Record> unreachableList() {
    return {{}, ServerSocialSource::kUnreachable};
}

}  // namespace

ServerSocialSource::ServerSocialSource(std::shared_ptr<SharingClient> client, std::string userName,
                                       std::string serverAddress)
    : client_(std::move(client)), userName_(std::move(userName)), serverAddress_(std::move(serverAddress)) {}

std::shared_ptr<const ui::Image> ServerSocialSource::avatarOf(const std::string& name) {
    // Looking the name up makes an empty slot on first use, which is filled through the reference.
    // Every record of that person then shares one image, and it is drawn once.
    auto& avatar = avatars_[name];
    if (!avatar) {
        const ui::Font font = ui::Font::fontWithName("System-Bold", 40).value_or(ui::Font::boldSystemFontOfSize(40));
        avatar = drawInitialsAvatar(initialsOf(name, ""), initialsAvatarColor(colourIndexOf(name)), font,
                                    ui::Screen::mainScreen().scale());
    }
    return avatar;
}

std::shared_ptr<Invite> ServerSocialSource::invitationRecord(std::int64_t sketch, const std::string& from) {
    auto invite = std::make_shared<Invite>();
    invite->sketchId = sketch;
    invite->username = from;
    // The server knows a person by one name, so it serves as both user name and first name.
    invite->firstname = from;
    // The preview is set here, so showRecordPicture finds it loaded and starts no work for it.
    invite->preview.set(avatarOf(from));
    return invite;
}

std::shared_ptr<Sketch> ServerSocialSource::sketchRecord(const Json& entry) const {
    auto sketch = SharedSketch::fromServerJson(entry);
    if (!sketch) return nullptr;
    // The whiteboard of this screen: all of it under the navigation bar.
    const ui::Screen& screen = ui::Screen::mainScreen();
    // For a screen 375 wide and 667 high with a bar of 44, the canvas would be 375 by 623.
    const ui::Size canvas{screen.bounds().width(), screen.bounds().height() - ui::NavigationBar::kHeight};
    const double scale = screen.scale();
    // The closure takes the client, id, size and scale by value and not `this`: it may run long
    // after this call, without the source and without asking the screen again.
    sketch->drawPicture = [client = client_, id = *sketch->id, canvas, scale]() -> std::shared_ptr<const ui::Image> {
        const auto lines = client->linesOf(id);
        // Lines that could not be read give no picture, rather than a blank one that would pass
        // for an empty sketch.
        if (!lines) return nullptr;
        return drawLinePicture(*lines, canvas, scale);
    };
    return sketch;
}

void ServerSocialSource::readSketches(bool drawnOnly, std::function<void(std::optional<Json> sketches)> done) {
    onWorker<std::optional<Json>>(
        [client = client_, drawnOnly] {
            std::vector<std::pair<std::string, std::string>> fields{{"limit", std::to_string(kListLimit)}};
            // The field is sent only when wanted; without it the list is not limited to drawn
            // sketches.
            if (drawnOnly) fields.emplace_back("drawn", "1");
            return listOf(client->ask("/data/list_sketches", fields), "sketches");
        },
        std::move(done));
}

// The refresh flag is not needed: each call asks the server afresh.
void ServerSocialSource::readFeed(bool, ListDone<Sketch> done) {
    readSketchRecords(false, "No sketches yet. Tap \"New sketch\" to start one.", std::move(done));
}

void ServerSocialSource::readOwnSketches(ListDone<Sketch> done) {
    readSketchRecords(true, "You have not drawn a line yet.", std::move(done));
}

// Shared by the feed and the profile. `whenEmpty` is kept as a bare pointer until the answer
// arrives, so it must be a string literal or live as long.
void ServerSocialSource::readSketchRecords(bool drawnOnly, const char* whenEmpty, ListDone<Sketch> done) {
    // The completion builds records with this object, so it keeps the source alive even if
    // setCurrent replaces it while the request is under way.
    auto self = shared_from_this();
    readSketches(drawnOnly, [self, whenEmpty, done = std::move(done)](std::optional<Json> entries) {
        if (!entries) return done(unreachableList<Sketch>());
        std::vector<std::shared_ptr<Sketch>> sketches;
        for (const auto& entry : *entries)
            if (auto sketch = self->sketchRecord(entry)) sketches.push_back(std::move(sketch));
        done(listWithMessage(std::move(sketches), whenEmpty));
    });
}

void ServerSocialSource::readFriends(ListDone<Artist> done) {
    auto self = shared_from_this();
    onWorker<std::optional<Json>>(
        [client = client_] {
            return listOf(client->ask("/data/list_users", {{"limit", "1000"}}), "users");
        },
        [self, done = std::move(done)](std::optional<Json> entries) {
            if (!entries) return done(unreachableList<Artist>());
            std::vector<std::shared_ptr<Artist>> people;
            for (const auto& entry : *entries) {
                const auto id = idOf(entry, "id");
                const auto name = textOf(entry, "name");
                // Both are needed: startSketch invites by id, and the name is what the rows and
                // the avatar show.
                if (!id || !name) continue;
                auto person = std::make_shared<Artist>();
                person->id = id;
                person->username = *name;
                person->firstname = *name;
                person->icon.set(self->avatarOf(*name));
                people.push_back(std::move(person));
            }
            done(listWithMessage(std::move(people), "No one else draws on this server yet."));
        });
}

void ServerSocialSource::readInvites(ListDone<Invite> done) {
    auto self = shared_from_this();
    onWorker<std::optional<Json>>(
        [client = client_] {
            return listOf(client->ask("/data/list_invites", {{"limit", std::to_string(kListLimit)}}), "invites");
        },
        [self, done = std::move(done)](std::optional<Json> entries) {
            if (!entries) return done(unreachableList<Invite>());
            std::vector<std::shared_ptr<Invite>> invites;
            for (const auto& entry : *entries) {
                const auto sketch = idOf(entry, "sketch_id");
                const auto from = textOf(entry, "from");
                // Without the sketch id sketchOfInvite could not open the invitation, so such an
                // entry is left out.
                if (sketch && from) invites.push_back(self->invitationRecord(*sketch, *from));
            }
            done(listWithMessage(std::move(invites), "No invitations yet."));
        });
}

void ServerSocialSource::readPublicInvites(ListDone<Invite> done) {
    auto self = shared_from_this();
    // This is the feed's list, filtered here after the server applied its limit, so fewer entries
    // than the limit can remain even when more public sketches exist.
    readSketches(false, [self, done = std::move(done)](std::optional<Json> entries) {
        if (!entries) return done(unreachableList<Invite>());
        std::vector<std::shared_ptr<Invite>> invites;
        for (const auto& entry : *entries) {
            const auto sketch = SharedSketch::fromServerJson(entry);
            // Public sketches of others: one's own are in the feed already.
            if (!sketch || !sketch->isPublic || sketch->owner == self->userName_) continue;
            invites.push_back(self->invitationRecord(*sketch->id, sketch->owner));
        }
        done(listWithMessage(std::move(invites), "No public sketches by others yet."));
    });
}

void ServerSocialSource::readComments(const std::shared_ptr<Sketch>& sketch,
                                      std::function<void(std::optional<std::string> problem)> done) {
    auto shared = std::dynamic_pointer_cast<SharedSketch>(sketch);
    // A record that did not come from the server, or has no id, has nothing to fetch; `done` runs
    // at once, without a problem.
    if (!shared || !shared->id) return done(std::nullopt);
    onWorker<Answer>(
        [client = client_, id = *shared->id] {
            return client->ask("/data/get_sketch", {{"sketch_id", std::to_string(id)}});
        },
        [shared, done = std::move(done)](Answer answer) {
            const auto comments = listOf(answer, "comments");
            const auto summary = answer.done() ? answer.reply.find("sketch") : answer.reply.end();
            // Both parts are checked before anything is written, so a failed read leaves the
            // record and the comments it already had untouched.
            if (!comments || summary == answer.reply.end())
                return done("The comments could not be read: the sketch server does not answer.");
            // The figures are copied into the existing record, not swapped for a new one, because
            // the screens hold this object. If the summary cannot be read, the comments are still
            // taken.
            if (auto fresh = SharedSketch::fromServerJson(*summary)) {
                shared->upvotes = fresh->upvotes;
                shared->lines = fresh->lines;
                shared->artistTotal = fresh->artistTotal;
                shared->upvoted = fresh->upvoted;
            }
            // Replaced, not added to: reading twice must not list each comment twice.
            shared->comments.clear();
            for (const auto& entry : *comments) {
                const auto author = textOf(entry, "author");
                const auto text = textOf(entry, "text");
                if (!author || !text) continue;
                auto comment = std::make_shared<Comment>();
                comment->username = *author;
                comment->text = *text;
                shared->comments.push_back(std::move(comment));
            }
            shared->commentsRead = true;
            // Counts the comments kept: of five entries, one without text, the total becomes 4.
            shared->commentTotal = static_cast<std::int64_t>(shared->comments.size());
            done(std::nullopt);
        });
}

void ServerSocialSource::addComment(
    const std::shared_ptr<Sketch>& sketch, const std::string& text,
    std::function<void(std::shared_ptr<Comment> added, std::optional<std::string> problem)> done) {
    if (!sketch->id) return done(nullptr, "The sketch is not on the server.");
    // The sketch changes only after the server took the comment, so a refused one never shows.
    onWorker<Answer>(
        [client = client_, id = *sketch->id, text] {
            return client->ask("/data/add_comment", {{"sketch_id", std::to_string(id)}, {"text", text}});
        },
        [sketch, text, user = userName_, done = std::move(done)](Answer answer) {
            if (!answer.done()) {
                // A reply that is not an object is swapped for an empty one, which makes the
                // reason absent. A refusal with the error "too long" reads "The sketch server
                // refused it: too long."; any other failure asks the person to try again.
                const auto error = textOf(answer.reply.is_object() ? answer.reply : Json::object(), "error");
                return done(nullptr, answer.outcome == Answer::Outcome::Refused
                                         ? "The sketch server refused it: " + error.value_or("no reason given") + "."
                                         : "The sketch server does not answer; try again.");
            }
            // Built from the text sent and the user's own name, not from the reply. It joins the
            // sketch before `done` runs.
            auto comment = std::make_shared<Comment>();
            comment->username = user;
            comment->text = text;
            sketch->addComment(comment);
            done(std::move(comment), std::nullopt);
        });
}

// Here `done` only ever gets a count. Passing it nothing would make upvoteSketch raise the
// button's number for an upvote the server does not hold, so in that case it is not called.
void ServerSocialSource::upvote(const std::shared_ptr<Sketch>& sketch,
                                std::function<void(std::optional<std::int64_t> upvotes)> done) {
    if (!sketch->id) return;
    onWorker<Answer>(
        [client = client_, id = *sketch->id] {
            return client->ask("/data/upvote", {{"sketch_id", std::to_string(id)}});
        },
        [done = std::move(done)](Answer answer) {
            // An upvote the server did not take changes nothing on the screen.
            if (const auto upvotes = answer.done() ? idOf(answer.reply, "upvotes") : std::nullopt) done(upvotes);
        });
}

// `done` gets null in three cases: the invitation has no sketch id (then at once), the server
// gives no usable answer, or the summary makes no record.
void ServerSocialSource::sketchOfInvite(const std::shared_ptr<Invite>& invite,
                                        std::function<void(std::shared_ptr<Sketch> sketch)> done) {
    if (!invite->sketchId) return done(nullptr);
    auto self = shared_from_this();
    onWorker<Answer>(
        [client = client_, id = *invite->sketchId] {
            return client->ask("/data/get_sketch", {{"sketch_id", std::to_string(id)}});
        },
        [self, done = std::move(done)](Answer answer) {
            // Without a successful answer the iterator is set to end(), so one comparison covers
            // both a failed request and a missing member.
            const auto summary = answer.done() ? answer.reply.find("sketch") : answer.reply.end();
            done(summary == answer.reply.end() ? nullptr : self->sketchRecord(*summary));
        });
}

std::shared_ptr<TurnLineSink> ServerSocialSource::startSketch(const NewSketch& sketch) {
    std::vector<std::int64_t> invitees;
    // Invitees travel as ids, so a person without one is passed over.
    for (const auto& person : sketch.invitees)
        if (person->id) invitees.push_back(*person->id);
    return ServerTurn::onNewSketch(client_, sketch.title, sketch.isPublic, std::move(invitees));
}

void ServerSocialSource::continueSketch(const std::shared_ptr<Sketch>& sketch, std::function<void(Continuation)> done) {
    if (!sketch->id) return done({std::nullopt, nullptr, "The sketch is not on the server."});
    onWorker<std::optional<std::vector<std::shared_ptr<const Line>>>>(
        [client = client_, id = *sketch->id] { return client->linesOf(id); },
        [client = client_, id = *sketch->id,
         done = std::move(done)](std::optional<std::vector<std::shared_ptr<const Line>>> lines) {
            // Absent lines mean the read failed. A sketch with nothing drawn gives an empty list
            // and goes on as usual.
            if (!lines) return done({std::nullopt, nullptr, "The sketch server does not answer; try again."});
            // The sink is made only once the lines are there, so a turn does not start on a sketch
            // that could not be read.
            done({std::move(lines), ServerTurn::onSketch(client, id), std::nullopt});
        });
}

std::optional<SocialSource::Person> ServerSocialSource::ownProfile() {
    // The server's host, without any user name and password the address holds.
    std::string host = serverAddress_.substr(serverAddress_.find("://") + 3);
    // The path is cut off before the search for '@', so an '@' in the path cannot be taken for the
    // end of the user part. A port stays in the text.
    host = host.substr(0, host.find('/'));
    // Without an '@', rfind answers npos, and npos + 1 wraps to 0, which keeps the whole host.
    host = host.substr(host.rfind('@') + 1);
    return Person{userName_, "Drawing on " + host, avatarOf(userName_)};
}
