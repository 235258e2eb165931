#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Where the user keeps pictures, as the desktop's user-dirs file says.

// The folder of the last usable XDG_PICTURES_DIR line of a user-dirs.dirs
// text: XDG_PICTURES_DIR="$HOME/Pictures" (with $HOME replaced by `home`)
// or XDG_PICTURES_DIR="/absolute/path", a backslash taking the next
// character as it is. Comment lines, other keys, unquoted values, relative
// paths and text after the closing quote make a line unusable; nothing when
// no line is usable.
std::optional<std::filesystem::path> picturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home);

// The folder saved pictures go to: Tenlines/ in the pictures folder named by
// $XDG_CONFIG_HOME/user-dirs.dirs (an absolute XDG_CONFIG_HOME only, else
// ~/.config/user-dirs.dirs), else ~/Pictures/Tenlines. The home is $HOME,
// else the account's; nothing when neither is known.
std::optional<std::filesystem::path> savedPicturesFolder();
