/*
 * Runs the built program as a child process to its end and packs the exit status and both output
 * streams into one result.
 */
#include "support/TenlinesProcess.h"

#include "support/ChildProcess.h"

namespace test {

ProcessResult runTenlines(const std::vector<std::string>& arguments, const std::string& script,
                          const std::map<std::string, std::string>& environment) {
    ChildProcess child(TENLINES_BINARY, arguments, script, environment);
    ProcessResult result;
    // No exit status within two minutes gives -1.
    result.exitStatus = child.wait(std::chrono::minutes(2)).value_or(-1);
    result.out = child.out();
    result.err = child.err();
    return result;
}

}  // namespace test
