#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test {

// The outcome of running the built tenlines program.
struct ProcessResult {
    int exitStatus = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the tenlines executable with `arguments` (each passed as one word)
// and `script` on its standard input, with the environment of this process
// changed by `environment` (an empty value removes a variable). Waits for it.
ProcessResult runTenlines(const std::vector<std::string>& arguments, const std::string& script,
                          const std::map<std::string, std::string>& environment = {});

}  // namespace test
