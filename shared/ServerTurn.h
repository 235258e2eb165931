#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/SharingClient.h"
#include "drawing/TurnLineSink.h"

namespace ui {
class Timer;
}

// A turn on a sketch at the sketch server: what it must send, in order, and
// sends one request at a time on the worker. A new sketch is made first
// (with its title and public setting), its invitations sent, then the turn
// begins and each line the turn hands on is added to it. A request the
// server does not answer (or answers "busy") waits and is sent again, the
// wait doubling from one second to at most eight, for as long as the app
// runs: nothing drawn is lost while the server is briefly away, and the
// lines reach it in the order they were drawn. A request the server refuses
// is not sent again; a refused sketch or turn takes its lines with it.
// Interface thread only.
class ServerTurn : public TurnLineSink, public std::enable_shared_from_this<ServerTurn> {
public:
    // The first wait before a request is sent again, and the longest.
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kLongestRetrySeconds = 8;

    // A turn on a new sketch, inviting the users `invitees`.
    static std::shared_ptr<ServerTurn> onNewSketch(std::shared_ptr<SharingClient> client, std::string title,
                                                   bool isPublic, std::vector<std::int64_t> invitees);
    // A turn on the sketch `sketch`, begun at the server with its first line.
    static std::shared_ptr<ServerTurn> onSketch(std::shared_ptr<SharingClient> client, std::int64_t sketch);

    void lineFinal(const std::shared_ptr<const Line>& line) override;
    void turnConfirmed() override;
    std::optional<std::string> progress() const override;
    void setProgressHandler(std::function<void()> handler) override { progressHandler_ = std::move(handler); }

    std::size_t linesGiven() const { return linesGiven_; }
    std::size_t linesSent() const { return linesSent_; }
    std::size_t linesRefused() const { return linesRefused_; }
    // Given lines the server has not taken yet (nor refused).
    std::size_t linesUnsent() const override { return linesGiven_ - linesSent_ - linesRefused_; }
    // The sketch's id at the server, once it is known.
    std::optional<std::int64_t> sketchId() const { return sketch_; }

private:
    struct Step {
        enum class Kind { CreateSketch, Invite, StartTurn, AddLine } kind;
        std::int64_t invitee = 0;
        std::shared_ptr<const Line> line;
    };

    explicit ServerTurn(std::shared_ptr<SharingClient> client);
    void push(Step step);
    // Sends the first step, unless one is on its way or waiting to be sent again.
    void sendNext();
    // The outcome of the first step, back on the interface thread.
    void stepAnswered(SharingClient::Answer::Outcome outcome, std::optional<std::int64_t> id);
    // The server refused the sketch or the turn: no line can join it.
    void abandon(const std::string& reason);
    void tellProgress();

    std::shared_ptr<SharingClient> client_;
    std::string title_;
    bool isPublic_ = true;
    std::deque<Step> steps_;
    std::optional<std::int64_t> sketch_;
    std::optional<std::int64_t> turn_;
    // Whether the turn's start is among the steps (or sent).
    bool turnQueued_ = true;
    bool sending_ = false;
    bool waiting_ = false;
    bool confirmed_ = false;
    double retrySeconds_ = kFirstRetrySeconds;
    std::shared_ptr<ui::Timer> retry_;
    std::size_t linesGiven_ = 0;
    std::size_t linesSent_ = 0;
    std::size_t linesRefused_ = 0;
    std::optional<std::string> abandoned_;
    std::function<void()> progressHandler_;
};
