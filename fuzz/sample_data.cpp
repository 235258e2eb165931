// The sample data readers, as the screens call them: the input is a data
// file of the bundle, read as the sketches, the artists and the invitations a
// screen lists. Each read, straight from the text, must give the records the
// same file gives read through parseJson's tree.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "model/Artist.h"
#include "model/Invite.h"
#include "model/SampleData.h"
#include "model/Sketch.h"
#include "platform/core/Bundle.h"

namespace {

// The fuzzer cannot go on without its scratch bundle.
[[noreturn]] void cannot(const char* what) {
    std::perror(what);
    std::exit(1);
}

// A bundle folder of the process's own under the temporary folder, holding
// the data file; removed when the process ends normally.
class ScratchBundle {
public:
    ScratchBundle() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tenlines-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) cannot("fuzz_sample_data: a scratch bundle folder");
        root_ = pattern;
    }
    ~ScratchBundle() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

const ScratchBundle& scratchBundle() {
    static const ScratchBundle bundle;
    return bundle;
}

constexpr const char* kName = "sample";

std::string describe(const Sketch& s) {
    std::string text = s.title + '|' + s.url + '|' + std::to_string(s.lines) + '|' + std::to_string(s.upvotes);
    for (const auto& c : s.comments) text += '|' + c->username + '|' + c->text;
    for (const auto& a : s.artists) text += '|' + a;
    return text;
}
std::string describe(const Artist& a) { return a.username + '|' + a.firstname + '|' + a.lastname + '|' + a.iconUrl; }
std::string describe(const Invite& i) {
    return i.username + '|' + i.firstname + '|' + i.lastname + '|' + i.previewUrl;
}

// Reads the file both ways and compares what they give.
template <class Record>
void readBothWays(const char* what) {
    const auto fast = readSampleData<Record>(kName);
    const auto tree = Record::listFromJson(readSampleDataFile(kName));
    if (fast.size() != tree.size()) fuzz::finding(std::string(what) + ": the two reads give different counts");
    for (std::size_t i = 0; i < fast.size(); ++i) {
        if (describe(*fast[i]) != describe(*tree[i])) fuzz::finding(std::string(what) + ": the two reads differ");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ui::Bundle::mainBundle().setRoot(scratchBundle().root());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        const auto bytes = fuzz::bytes(data, size);
        std::ofstream file(scratchBundle().root() / (std::string(kName) + ".json"), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) cannot("fuzz_sample_data: the data file in the scratch bundle");
    }
    readBothWays<Sketch>("sketches");
    readBothWays<Artist>("artists");
    readBothWays<Invite>("invites");
    return 0;
}
