// check_includes ROOT: prints each include that breaks the tree's DEPS rules,
// a line each, and exits 1 if there is any.
#include <filesystem>
#include <iostream>

#include "tools/IncludeRules.h"

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::cerr << "usage: check_includes ROOT (the source tree's folder)\n";
        return 2;
    }
    const auto violations = IncludeRules::read(argv[1]).violations();
    for (const auto& line : violations) std::cout << line << "\n";
    return violations.empty() ? 0 : 1;
}
