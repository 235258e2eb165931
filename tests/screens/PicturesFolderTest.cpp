// The pictures folder from a user-dirs.dirs text, and from the environment.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "screens/PicturesFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// The text of a user-dirs file and the folder it gives for the home /home/ann, or nullopt when no
// line is usable.
struct UserDirsCase {
    std::string text;
    std::optional<std::string> folder;
};

// A value counts when it is quoted and either absolute or starts with $HOME as a whole word, so
// "$HOMEWORK/x" and an escaped "\$HOME/x" do not. A later unusable line leaves the earlier one in
// force: "$HOME/One" then "Two" gives One. After the closing quote a comment may follow, but no
// other text.
TEST(PicturesFolderTest, TheLastUsablePicturesLineNamesTheFolder) {
    const UserDirsCase cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/ann/Bilder"},  // no newline at the end
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\r\n", "/home/ann/Pictures"},
        {"  XDG_PICTURES_DIR=\"$HOME/Pictures\"   # mine\n", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Pictures\"\n", "/home/ann/My \"Best\" Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME//etc\"\n", "/home/ann/etc"},
        // The desktop's own file: other keys around it.
        {"# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Fotos\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
         "/home/ann/Fotos"},
        {"XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"$HOME/Two\"\n", "/home/ann/Two"},
        {"XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"Two\"\n", "/home/ann/One"},
        // Nothing usable.
        {"", std::nullopt},
        {"# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\" rm\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"\\$HOME/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIRS=\"/x\"\n", std::nullopt},
        {"MY_XDG_PICTURES_DIR=\"/x\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto folder = picturesFolderFromUserDirs(c.text, "/home/ann");
        // Fatal, so that the comparison below never reads an empty c.folder.
        ASSERT_EQ(folder.has_value(), c.folder.has_value()) << (folder ? folder->string() : "nothing");
        if (folder) {
            // Path equality ignores a doubled slash but not a trailing one. So the "$HOME/" case
            // does check that the last slash is dropped, while the "$HOME//etc" case would pass
            // with either spelling.
            EXPECT_EQ(*folder, fs::path(*c.folder));
        }
    }
}

TEST(PicturesFolderTest, TheFileIsReadFromTheConfigFolderElseTheHomesElsePicturesIsTaken) {
    test::ScratchDirectory scratch;
    const fs::path home = scratch.path() / "home";
    const fs::path config = scratch.path() / "config";
    // The two files name different folders, so the result tells which was read: Bilder for the
    // config folder, Fotos for the home's .config.
    scratch.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    scratch.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    // An absent configHome stands for an unset variable, which differs from one set to an empty
    // string. The expected folder includes the "Tenlines" folder added to what the file names.
    struct Case {
        std::optional<std::string> configHome;
        fs::path folder;
    };
    // Unset, empty and relative values all fall back to the home's .config. An absolute one does
    // not, even without a file there: the last case skips Fotos and ends at the plain Pictures
    // folder.
    const Case cases[] = {
        {config.string(), home / "Bilder" / "Tenlines"},
        {std::nullopt, home / "Fotos" / "Tenlines"},
        {"", home / "Fotos" / "Tenlines"},
        // A relative XDG_CONFIG_HOME does not count.
        {"config", home / "Fotos" / "Tenlines"},
        // A config folder without the file.
        {(scratch.path() / "empty").string(), home / "Pictures" / "Tenlines"},
    };
    // Set for the whole loop, since both files and the last fallback build on the home folder.
    // XDG_CONFIG_HOME is set afresh in each round.
    test::ScopedEnvironment homeVariable("HOME", home.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configHome.value_or("(unset)"));
        test::ScopedEnvironment configVariable("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(savedPicturesFolder(), std::optional<fs::path>(c.folder));
    }
}

}  // namespace
