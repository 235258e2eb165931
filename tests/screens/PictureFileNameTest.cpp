// Sketch titles made into file names, and the time in them.
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "screens/PictureFileName.h"

namespace {

// A title as typed and the file name expected for it, without an extension.
struct NameCase {
    std::string title;
    std::string name;
};

// Leading dots and blanks go, a slash becomes "-", and runs of blanks and control characters
// shrink to one blank. So "../../etc/passwd" loses its first two dots, and the later ones stay:
// "-..-etc-passwd".
TEST(PictureFileNameTest, TitlesBecomeSafeFileNames) {
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\x7f" followed directly by "ete" would swallow the "e".
    const NameCase cases[] = {
        {"Harbour", "Harbour"},
        {"Harbour at dusk", "Harbour at dusk"},
        {"Éclair über Straße 🌊", "Éclair über Straße 🌊"},
        {"AC/DC", "AC-DC"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"/", "-"},
        {".hidden", "hidden"},
        {"...", ""},
        {" . . dots", "dots"},
        {"  spaced   out  ", "spaced out"},
        {"tab\there", "tab here"},
        {"line\nbreak\r\n", "line break"},
        {"bell\x07 and \x1b[31mred", "bell and [31mred"},
        {"del\x7f" "ete", "del ete"},
        {"c1\xc2\x85next\xc2\x9f" "end", "c1 next end"},
        {"bad\xff" "byte", "bad\xef\xbf\xbd" "byte"},
        {"", ""},
        {"\n\t ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(safeFileName(c.title), c.name);
    }
    // Kept out of the table because a string made from a plain literal stops at the NUL; the
    // length 8 carries it through.
    EXPECT_EQ(safeFileName(std::string("nul\0byte", 8)), "nul byte");
}

TEST(PictureFileNameTest, LongTitlesAreCutBetweenCharacters) {
    const std::string letters(150, 'a');
    EXPECT_EQ(safeFileName(letters), std::string(kMostNameBytes, 'a'));
    // Two-byte characters: an odd cut would split one.
    std::string wide;
    for (int i = 0; i < 80; ++i) wide += "é";
    // The leading "a" puts each "é" at an odd offset, so one would straddle the bound. It is
    // dropped whole, leaving the name one byte short.
    const std::string cutWide = safeFileName("a" + wide);
    EXPECT_EQ(cutWide.size(), kMostNameBytes - 1);
    EXPECT_EQ(cutWide, "a" + wide.substr(0, kMostNameBytes - 2));
    // Four-byte characters.
    std::string waves;
    for (int i = 0; i < 40; ++i) waves += "🌊";
    // 2 bytes and 24 waves of 4 make 98; a 25th would need 102 and no longer fits.
    EXPECT_EQ(safeFileName("ab" + waves), "ab" + waves.substr(0, 96));
    // A blank just before the bound is not left at the end.
    EXPECT_EQ(safeFileName(std::string(kMostNameBytes - 1, 'b') + " cd"), std::string(kMostNameBytes - 1, 'b'));
}

TEST(PictureFileNameTest, TheTimeHasNoColons) {
    std::tm moment{};
    // tm_year counts from 1900 and tm_mon from 0, so month 0 must print as 01 and month 11 as 12.
    moment.tm_year = 2027 - 1900;
    moment.tm_mon = 0;
    moment.tm_mday = 3;
    moment.tm_hour = 10;
    moment.tm_min = 41;
    moment.tm_sec = 7;
    EXPECT_EQ(fileNameTime(moment), "2027-01-03 10-41-07");
    moment.tm_mon = 11, moment.tm_mday = 31, moment.tm_hour = 23, moment.tm_min = 59, moment.tm_sec = 59;
    EXPECT_EQ(fileNameTime(moment), "2027-12-31 23-59-59");
}

}  // namespace
