/*
 * Works through a turn's requests to the sketch server as a queue. push() appends a step and
 * sendNext() sends the front one on a worker; stepAnswered() then takes it off, or leaves it in
 * front for a timed retry, and moves on to the next. Later steps need the sketch and turn ids that
 * earlier answers bring, so the order of the steps must hold. The line counters and flags feed
 * progress(), and the progress handler is called when a line is given, the turn is confirmed or a
 * step is answered.
 */
#include "shared/ServerTurn.h"

#include <algorithm>

#include "client/AccountManager.h"
#include "model/Line.h"
#include "platform/runtime/Timer.h"
#include "platform/runtime/runInBackground.h"

namespace {

using Outcome = SharingClient::Answer::Outcome;

std::string lineCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }

// The fields of a line as the server takes them.
std::vector<std::pair<std::string, std::string>> lineFields(const Line& line, std::int64_t sketch, std::int64_t turn) {
    return {{"sketch_id", std::to_string(sketch)},
            {"color", line.color.toString()},
            {"width", AccountManager::widthText(line.width)},
            // A line whose points have no JSON form is refused by the server.
            {"points", AccountManager::pointsText(line).value_or("")},
            {"turn_id", std::to_string(turn)}};
}

}  // namespace

ServerTurn::ServerTurn(std::shared_ptr<SharingClient> client) : client_(std::move(client)) {}

std::shared_ptr<ServerTurn> ServerTurn::onNewSketch(std::shared_ptr<SharingClient> client, std::string title,
                                                    bool isPublic, std::vector<std::int64_t> invitees) {
    // push() sends at once when nothing is on its way, so title_ and isPublic_ must be set before
    // the first step is queued. With two invitees the queue becomes CreateSketch, Invite, Invite,
    // StartTurn.
    std::shared_ptr<ServerTurn> turn(new ServerTurn(std::move(client)));
    turn->title_ = std::move(title);
    turn->isPublic_ = isPublic;
    turn->push({Step::Kind::CreateSketch, 0, nullptr});
    for (const std::int64_t invitee : invitees) turn->push({Step::Kind::Invite, invitee, nullptr});
    turn->push({Step::Kind::StartTurn, 0, nullptr});
    return turn;
}

std::shared_ptr<ServerTurn> ServerTurn::onSketch(std::shared_ptr<SharingClient> client, std::int64_t sketch) {
    std::shared_ptr<ServerTurn> turn(new ServerTurn(std::move(client)));
    turn->sketch_ = sketch;
    // The turn begins with its first line: one left without a line does not
    // bring the sketch to the top of everyone's feed.
    turn->turnQueued_ = false;
    return turn;
}

void ServerTurn::lineFinal(const std::shared_ptr<const Line>& line) {
    // Each line is counted as given, and at once as refused if the turn is already abandoned, so
    // that given minus sent minus refused stays the number still waiting.
    ++linesGiven_;
    if (abandoned_) {
        ++linesRefused_;
    } else {
        if (!turnQueued_) push({Step::Kind::StartTurn, 0, nullptr});
        turnQueued_ = true;
        push({Step::Kind::AddLine, 0, line});
    }
    tellProgress();
}

// Sends nothing: the confirmation only changes what progress() says of a turn without lines.
void ServerTurn::turnConfirmed() {
    confirmed_ = true;
    tellProgress();
}

void ServerTurn::push(Step step) {
    steps_.push_back(std::move(step));
    sendNext();
}

void ServerTurn::sendNext() {
    if (sending_ || waiting_ || steps_.empty()) return;
    sending_ = true;
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        std::optional<std::int64_t> id;
    };
    // Shared by the work, which fills it, and the completion, which reads it. It starts as
    // Unavailable, so a step with no recorded answer counts as one to try again.
    auto result = std::make_shared<Result>();
    // The work holds what it needs by value: the turn stays on this thread.
    const Step step = steps_.front();
    auto work = [client = client_, step, result, title = title_, isPublic = isPublic_, sketch = sketch_, turn = turn_] {
        const auto answered = [&](const SharingClient::Answer& answer, const char* idMember) {
            result->outcome = answer.outcome;
            if (!idMember || !answer.done()) return;
            const auto id = answer.reply.find(idMember);
            if (id != answer.reply.end() && id->is_number_integer()) {
                result->id = id->get<std::int64_t>();
            } else {
                // A success that names nothing cannot be built on.
                result->outcome = Outcome::Unavailable;
            }
        };
        // Dereferencing the ids relies on the queue's order: the sketch is known from onSketch()
        // or an answered CreateSketch before a step names it, and the turn from StartTurn before
        // an AddLine. A refusal of either empties the queue, so no step runs without its id.
        switch (step.kind) {
            case Step::Kind::CreateSketch:
                answered(client->ask("/data/add_sketch", {{"title", title}, {"public", isPublic ? "1" : "0"}}),
                         "sketch_id");
                break;
            case Step::Kind::Invite:
                answered(client->ask("/data/invite", {{"sketch_id", std::to_string(*sketch)},
                                                      {"invitee_id", std::to_string(step.invitee)}}),
                         nullptr);
                break;
            case Step::Kind::StartTurn:
                answered(client->ask("/data/start_turn", {{"sketch_id", std::to_string(*sketch)}}), "turn_id");
                break;
            case Step::Kind::AddLine:
                answered(client->ask("/data/add_line", lineFields(*step.line, *sketch, *turn)), nullptr);
                break;
        }
    };
    // Held weakly, so that a request under way does not keep a dropped turn alive; its answer is
    // then ignored.
    std::weak_ptr<ServerTurn> self = weak_from_this();
    ui::runInBackground(std::move(work), [self, result] {
        if (auto turn = self.lock()) turn->stepAnswered(result->outcome, result->id);
    });
}

void ServerTurn::stepAnswered(Outcome outcome, std::optional<std::int64_t> id) {
    sending_ = false;
    // A copy, because pop_front() destroys the queued step while its kind is still needed below.
    const Step step = steps_.front();
    switch (outcome) {
        case Outcome::Unavailable: {
            // Again after a wait; the steps behind it wait too, so the order holds.
            waiting_ = true;
            std::weak_ptr<ServerTurn> self = weak_from_this();
            retry_ = ui::Timer::scheduledTimerWithTimeInterval(retrySeconds_, false, [self](ui::Timer&) {
                auto turn = self.lock();
                if (!turn) return;
                turn->waiting_ = false;
                turn->sendNext();
            });
            // The timer above was given the old value, so the waits run 1, 2, 4, 8, 8 seconds
            // until an answer other than Unavailable sets them back to 1.
            retrySeconds_ = std::min(retrySeconds_ * 2, kLongestRetrySeconds);
            tellProgress();
            return;
        }
        case Outcome::Done:
            steps_.pop_front();
            if (step.kind == Step::Kind::CreateSketch) sketch_ = id;
            if (step.kind == Step::Kind::StartTurn) turn_ = id;
            if (step.kind == Step::Kind::AddLine) ++linesSent_;
            break;
        case Outcome::Refused:
            // A refused invitation is just dropped: it touches no counter and the steps behind it
            // go on.
            steps_.pop_front();
            if (step.kind == Step::Kind::CreateSketch) abandon("the sketch server refused the new sketch");
            if (step.kind == Step::Kind::StartTurn) abandon("the sketch server refused the turn");
            if (step.kind == Step::Kind::AddLine) ++linesRefused_;
            break;
    }
    retrySeconds_ = kFirstRetrySeconds;
    tellProgress();
    sendNext();
}

void ServerTurn::abandon(const std::string& reason) {
    abandoned_ = reason;
    // The refused step is already off the queue, so this counts the lines behind it. With
    // StartTurn refused and two lines queued, linesRefused_ rises by 2 and none stay unsent.
    for (const auto& step : steps_)
        if (step.kind == Step::Kind::AddLine) ++linesRefused_;
    steps_.clear();
}

std::optional<std::string> ServerTurn::progress() const {
    if (abandoned_) {
        return "Not sent: " + *abandoned_ + ". " + lineCount(linesRefused_) + " of this turn stay here only.";
    }
    const std::size_t waiting = linesUnsent();
    std::string text;
    if (waiting == 0) {
        text = linesSent_ == 0 && confirmed_ ? "No lines to send." : "All " + lineCount(linesSent_) + " sent.";
    } else if (waiting_) {
        text = lineCount(waiting) +
               " not sent yet: the sketch server does not answer. Tenlines keeps trying while "
               "it runs.";
    } else {
        text = "Sending " + lineCount(waiting) + "…";
    }
    // Added to whichever text was chosen: with 5 lines given, 3 sent, 1 refused and no retry
    // pending, it reads "Sending 1 line… 1 line refused by the server."
    if (linesRefused_ > 0) text += " " + lineCount(linesRefused_) + " refused by the server.";
    return text;
}

void ServerTurn::tellProgress() {
    if (progressHandler_) progressHandler_();
}
