// Parsing JSON objects with many members, as large replies and data files
// hold them: a plain object of 100k keys; a login-like reply of 350k keys
// (about 3.7 MB) parsed and read as the account manager reads it; a sample
// data file that is an object of 200k artists (about 15 MB), parsed and read
// into records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "model/Artist.h"
#include "platform/core/Json.h"

namespace {

// {"k0":0,"k1":1,...}
std::string manyKeys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i % 10);
    }
    return text + "}";
}

// A successful login reply padded with unknown members; "user_id" comes last,
// so looking it up walks the whole object.
std::string loginReply(int extraKeys) {
    std::string text = R"({"result":"Success")";
    for (int i = 0; i < extraKeys; ++i) text += ",\"" + std::to_string(i) + "\":0";
    return text + R"(,"user_id":7})";
}

// {"0":{"username":"0","firstname":"F","lastname":"L","icon":"0"},...}
std::string artistsObject(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i > 0) text += ',';
        text += "\"" + n + R"(":{"username":")" + n + R"(","firstname":"F","lastname":"L","icon":")" + n + R"("})";
    }
    return text + "}";
}

void reportSize(benchmark::State& state, const std::string& text) {
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ObjectOf100kKeys(benchmark::State& state) {
    const std::string text = manyKeys(100'000);
    for (auto _ : state) {
        const auto value = ui::parseJson(text);
        if (value.size() != 100'000) state.SkipWithError("wrong member count");
        benchmark::DoNotOptimize(value);
    }
    reportSize(state, text);
}

void BM_LoginReplyOf350kKeys(benchmark::State& state) {
    const std::string text = loginReply(350'000);
    for (auto _ : state) {
        const auto reply = ui::parseJson(text);
        const auto result = ui::jsonOptionalString(ui::jsonMember(reply, "result"));
        const auto userId = ui::jsonOptionalInteger(ui::jsonMember(reply, "user_id"));
        if (result != "Success" || userId != 7) state.SkipWithError("reply misread");
    }
    reportSize(state, text);
}

void BM_SampleObjectOf200kArtists(benchmark::State& state) {
    const std::string text = artistsObject(200'000);
    for (auto _ : state) {
        const auto artists = Artist::listFromJson(ui::parseJson(text));
        if (artists.size() != 200'000) state.SkipWithError("wrong artist count");
        benchmark::DoNotOptimize(artists);
    }
    reportSize(state, text);
}

}  // namespace

BENCHMARK(BM_ObjectOf100kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginReplyOf350kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleObjectOf200kArtists)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
