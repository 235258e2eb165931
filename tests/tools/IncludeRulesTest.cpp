/*
 * Checks which includes between folders IncludeRules reports, on a small tree of files written to
 * a scratch directory. A folder becomes a room by holding a DEPS file, which lists what its files
 * may include from elsewhere. The fixture writes a tree that breaks no rule; each test adds or
 * replaces files and compares the whole list of violations, so the texts, their line numbers and
 * their order all count.
 */
#include "tools/IncludeRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchDirectory.h"

namespace {

// A tree of three rooms, lowest first: low, mid (which may include low, and
// top/Shared.h only) and top (which may include mid and low); loose/ is in
// no room.
class IncludeRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A DEPS holding only a comment still makes low a room, one that may include no other
        // room.
        tree.write("low/DEPS", "# The lowest room.\n");
        tree.write("low/Base.h", "#pragma once\n");
        // The second rule names a single file, so top/Top.h stays forbidden to mid; the text after
        // # must not be read as part of the rule.
        tree.write("mid/DEPS", "include low\ninclude top/Shared.h  # upward, on purpose\n");
        tree.write("mid/Middle.h", "#pragma once\n#include \"low/Base.h\"\n");
        tree.write("top/DEPS", "include mid\ninclude low\n");
        tree.write("top/Shared.h", "#pragma once\n");
        tree.write("top/Top.h", "#pragma once\n");
        tree.write("loose/Helper.h", "#pragma once\n");
    }
    // Reads the tree from disk anew on each call, so files written or removed since the last call
    // count.
    std::vector<std::string> violations() const { return IncludeRules::read(tree.path()).violations(); }

    test::ScratchDirectory tree;
};

TEST_F(IncludeRulesTest, IncludesTheRulesAllowPassAndEachOtherIsOneLine) {
    struct Case {
        const char* name;
        const char* file;
        const char* contents;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"own room, a room below, a file allowed upward, no room, the system's, no file of the tree",
         "mid/Middle.cpp",
         "#include \"mid/Middle.h\"\n#include \"low/Base.h\"\n#include \"top/Shared.h\"\n"
         "#include \"loose/Helper.h\"\n#include <vector>\n#include \"gtest/gtest.h\"\n",
         {}},
        {"a room's other file upward",
         "mid/Other.cpp",
         "#include \"low/Base.h\"\n#include \"top/Top.h\"\n",
         {"mid/Other.cpp:2: includes top/Top.h, which mid/DEPS does not allow"}},
        {"the lowest room upward, spaced and indented",
         "low/Low.cpp",
         "\n  #  include   \"mid/Middle.h\"\n",
         {"low/Low.cpp:2: includes mid/Middle.h, which low/DEPS does not allow"}},
        {"a header upward",
         "low/Low.h",
         "#pragma once\n#include \"top/Shared.h\"\n",
         {"low/Low.h:2: includes top/Shared.h, which low/DEPS does not allow"}},
    };
    for (const auto& c : cases) {
        const auto path = tree.write(c.file, c.contents);
        EXPECT_EQ(violations(), c.expected) << c.name;
        // Without this, a violation of one case would turn up again in the lists of the cases
        // after it.
        std::filesystem::remove(path);
    }
}

TEST_F(IncludeRulesTest, ASubfolderWithItsOwnRulesIsAnotherRoom) {
    tree.write("top/inner/DEPS", "include low\n");
    tree.write("top/inner/Inner.cpp", "#include \"low/Base.h\"\n#include \"top/Top.h\"\n");
    // Being inside top gives neither side a right to the other: top would need a rule naming
    // top/inner, and top/inner one naming top.
    tree.write("top/UsesInner.cpp", "#include \"top/inner/Inner.cpp\"\n");
    EXPECT_EQ(violations(), (std::vector<std::string>{
                                "top/UsesInner.cpp:1: includes top/inner/Inner.cpp, which top/DEPS does not allow",
                                "top/inner/Inner.cpp:2: includes top/Top.h, which top/inner/DEPS does not allow"}));
}

TEST_F(IncludeRulesTest, ARuleThatNamesNothingOrIsMisspeltIsAProblem) {
    tree.write("top/DEPS", "include mid\ninclude lwo\ninclude top/Missing.h\nincludes low\ninclude low extra\n");
    EXPECT_EQ(violations(), (std::vector<std::string>{
                                "top/DEPS:2: lwo is neither a room nor a file of one",
                                "top/DEPS:3: top/Missing.h is neither a room nor a file of one",
                                "top/DEPS:4: not \"include ROOM\" or \"include ROOM/FILE.h\": includes low",
                                "top/DEPS:5: not \"include ROOM\" or \"include ROOM/FILE.h\": include low extra"}));
}

}  // namespace
