// Begin's read of the feed: readSampleData<Sketch>("feed") on the interface
// thread, for the shipped 8-row feed.json and for one of 80,000 rows (about
// 25 MB) made from the shipped rows, repeated with distinct titles; and the
// same read as it was done before, through a tree of the file. Each reports
// its time and memory per row and their ratios to the shipped feed's,
// measured in the same run. Memory is what malloc holds once the read is
// done and its records are kept (mallinfo2, a read's share of many kept at
// once), and the resident set's growth over a read in a fresh child process,
// once done and at its peak, which also counts what the read freed but the
// process kept.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchToolkit.h"
#include "model/SampleData.h"
#include "model/Sketch.h"
#include "support/ScratchDirectory.h"

namespace {

// Reads `size` bytes from `fd`; false at an error or the end first.
bool readExactly(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

constexpr std::size_t kShippedRows = 8;
constexpr std::size_t kLargeRows = 80'000;

std::string shippedFeed() {
    std::ifstream file(std::string(TENLINES_RESOURCES) + "/feed.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped rows repeated to `count`, each title made distinct, written as
// the shipped file is laid out (one member a line).
std::string generatedFeed(std::size_t count) {
    const auto rows = nlohmann::ordered_json::parse(shippedFeed());
    std::string text = "[\n";
    for (std::size_t i = 0; i < count; ++i) {
        auto row = rows[i % rows.size()];
        row["title"] = row["title"].get<std::string>() + " " + std::to_string(i);
        if (i > 0) text += ",\n";
        text += row.dump(2);
    }
    return text + "\n]\n";
}

// Bytes malloc has handed out and not had back.
std::size_t heldBytes() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The resident set and its peak so far, from /proc/self/status.
struct Resident {
    std::size_t now = 0;
    std::size_t peak = 0;
};

Resident resident() {
    Resident bytes;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::size_t kilobytes = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %zu kB", &kilobytes) == 1) bytes.now = kilobytes * 1024;
        if (std::sscanf(line.c_str(), "VmHWM: %zu kB", &kilobytes) == 1) bytes.peak = kilobytes * 1024;
    }
    return bytes;
}

// One way of reading the feed: Begin's (readSampleData), or the tree's that
// it replaced (the file parsed into a tree, the records read from it).
using FeedRead = std::vector<std::shared_ptr<Sketch>> (*)();

std::vector<std::shared_ptr<Sketch>> readAsBegin() { return readSampleData<Sketch>("feed"); }
std::vector<std::shared_ptr<Sketch>> readThroughTree() { return Sketch::listFromJson(readSampleDataFile("feed")); }

// What one read of a feed costs.
struct FeedCost {
    double seconds = 0;
    // Held by malloc once the read is done, its records kept.
    double heldBytes = 0;
    // The resident set's growth over a read in a fresh child process, once
    // done (its records kept) and at its peak.
    double residentGrowth = 0;
    double residentPeakGrowth = 0;
    std::size_t rows = 0;
};

// Reads the feed in a child process whose free heap memory was given back
// first, so the resident set grows by what this read takes.
void measureResidentGrowth(FeedRead read, FeedCost& cost) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0);
        // The peak starts from here, not from the parent's.
        std::ofstream("/proc/self/clear_refs") << "5";
        const Resident before = resident();
        const auto sketches = read();
        const Resident after = resident();
        const double growth[2] = {static_cast<double>(after.now) - static_cast<double>(before.now),
                                  static_cast<double>(after.peak) - static_cast<double>(before.now)};
        const bool written = write(pipeEnds[1], growth, sizeof growth) == sizeof growth;
        _exit(written && !sketches.empty() ? 0 : 1);
    }
    close(pipeEnds[1]);
    double growth[2] = {0, 0};
    if (child > 0 && readExactly(pipeEnds[0], growth, sizeof growth)) {
        cost.residentGrowth = growth[0];
        cost.residentPeakGrowth = growth[1];
    }
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
}

// The seconds one read takes. Its records are let go after the time is
// taken, as Begin keeps them, and the heap is tidied then, so that each read
// finds it as the program's first read does rather than paying for tidying
// up after the last one.
double timeOneRead(FeedRead read) {
    const auto began = std::chrono::steady_clock::now();
    const auto sketches = read();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    benchmark::DoNotOptimize(sketches.data());
    return seconds;
}

double timeAndTidy(FeedRead read) {
    const double seconds = timeOneRead(read);
    malloc_trim(0);
    return seconds;
}

// Seconds one read takes on average over `calls` reads after one to warm up.
double secondsPerRead(FeedRead read, int calls) {
    timeAndTidy(read);
    double seconds = 0;
    for (int i = 0; i < calls; ++i) seconds += timeAndTidy(read);
    return seconds / calls;
}

FeedCost measureFeed(const std::filesystem::path& bundle, FeedRead read, int calls) {
    ui::Bundle::mainBundle().setRoot(bundle);
    FeedCost cost;
    // The first read sets up what any read needs once (the standard streams,
    // the bundle's paths); it is not the feed's.
    cost.rows = read().size();
    // What the records hold, over enough reads kept at once that the few
    // freed blocks malloc keeps at hand for reuse (and counts as in use)
    // do not hide a small feed's records.
    const std::size_t keptReads = std::max<std::size_t>(1, 10'000 / std::max<std::size_t>(cost.rows, 1));
    const std::size_t heldBefore = heldBytes();
    {
        std::vector<std::vector<std::shared_ptr<Sketch>>> kept;
        for (std::size_t i = 0; i < keptReads; ++i) kept.push_back(read());
        cost.heldBytes = static_cast<double>(heldBytes() - heldBefore) / static_cast<double>(keptReads);
    }
    measureResidentGrowth(read, cost);
    cost.seconds = secondsPerRead(read, calls);
    ui::Bundle::mainBundle().setRoot(TENLINES_RESOURCES);
    return cost;
}

// The shipped feed's cost for each way, measured once in the run, before
// the large one.
const FeedCost& shippedCost(FeedRead read) {
    static const FeedCost asBegin = measureFeed(TENLINES_RESOURCES, readAsBegin, 2000);
    static const FeedCost throughTree = measureFeed(TENLINES_RESOURCES, readThroughTree, 2000);
    return read == readAsBegin ? asBegin : throughTree;
}

void measureRead(benchmark::State& state, FeedRead read) {
    const std::size_t rows = static_cast<std::size_t>(state.range(0));
    const FeedCost& shipped = shippedCost(read);
    test::ScratchDirectory scratch;
    std::size_t bytes = 0;
    if (rows != kShippedRows) {
        const std::string text = generatedFeed(rows);
        bytes = text.size();
        scratch.write("feed.json", text);
    } else {
        bytes = shippedFeed().size();
    }
    const auto bundle = rows == kShippedRows ? std::filesystem::path(TENLINES_RESOURCES) : scratch.path();
    const FeedCost cost = rows == kShippedRows ? shipped : measureFeed(bundle, read, 1);
    if (cost.rows != rows) {
        state.SkipWithError("wrong row count");
        return;
    }
    ui::Bundle::mainBundle().setRoot(bundle);
    double total = 0;
    for (auto _ : state) {
        const double seconds = timeAndTidy(read);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    ui::Bundle::mainBundle().setRoot(TENLINES_RESOURCES);
    const double each = total / static_cast<double>(state.iterations());

    const double count = static_cast<double>(rows);
    const double shippedCount = static_cast<double>(kShippedRows);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["MB_per_s"] = static_cast<double>(bytes) / 1e6 / each;
    state.counters["us_per_row"] = each / count * 1e6;
    state.counters["held_B_per_row"] = cost.heldBytes / count;
    state.counters["rss_B_per_row"] = cost.residentGrowth / count;
    state.counters["rss_peak_B_per_row"] = cost.residentPeakGrowth / count;
    state.counters["timeVsShipped"] = each / shipped.seconds;
    state.counters["perRowVsShipped"] = (each / count) / (shipped.seconds / shippedCount);
    state.counters["heldPerRowVsShipped"] = (cost.heldBytes / count) / (shipped.heldBytes / shippedCount);
}

void BM_BeginReadsFeed(benchmark::State& state) { measureRead(state, readAsBegin); }

// The same feed read as Begin read it before, through a tree of the file.
void BM_FeedThroughTree(benchmark::State& state) { measureRead(state, readThroughTree); }

BENCHMARK(BM_BeginReadsFeed)
    ->ArgName("rows")
    ->Arg(kShippedRows)
    ->Arg(kLargeRows)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_FeedThroughTree)
    ->ArgName("rows")
    ->Arg(kShippedRows)
    ->Arg(kLargeRows)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
