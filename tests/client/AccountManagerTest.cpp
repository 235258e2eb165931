/*
 * Tests what AccountManager does without a server: percent encoding, building request URLs from a
 * base address, holding the user id, and making the shared instance. The first three work on a
 * static function or on managers of their own. The last one changes state of the whole process,
 * because the shared instance is made on first use and then kept, so the address has to be set
 * before anything asks for it.
 */
#include "client/AccountManager.h"

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Letters, digits and - . _ ~ pass through; any other byte becomes a percent sign and two
// uppercase hex digits. A space gives %20, not a plus sign. The work is done per byte, so a
// four-byte character gives four escapes, and FF FE, which is not valid UTF-8, is encoded like the
// rest.
TEST(AccountManager, PercentEncodesEveryByteButUnreservedOnes) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // The null byte is given with an explicit length, since a plain literal would end at it and
    // test the empty string again.
    const Case cases[] = {
        {"", ""},
        {"ABCXYZabcxyz0189-._~", "ABCXYZabcxyz0189-._~"},
        {" ", "%20"},
        {"&", "%26"},
        {"=", "%3D"},
        {"+", "%2B"},
        {"%", "%25"},
        {"a b&c=d+e%f", "a%20b%26c%3Dd%2Be%25f"},
        {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::string("\0", 1), "%00"},
        {"\n\r\t\x7F", "%0A%0D%09%7F"},
        {"\xC3\xA4", "%C3%A4"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"\xFF\xFE", "%FF%FE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(AccountManager::percentEncode(c.input), c.expected);
    }
}

TEST(AccountManager, UrlsAreBuiltFromTheBaseAddress) {
    // The base address has a path of its own, and the routes are added after /api instead of
    // replacing it.
    const AccountManager manager("https://sketch.example:3000/api");
    EXPECT_EQ(manager.loginUrl, "https://sketch.example:3000/api/login/login");
    EXPECT_EQ(manager.addSketchUrl, "https://sketch.example:3000/api/data/add_sketch");
    EXPECT_EQ(manager.addLineUrl, "https://sketch.example:3000/api/data/add_line");
    EXPECT_EQ(manager.syncLinesUrl, "https://sketch.example:3000/api/data/get_lines");
    EXPECT_EQ(manager.userId(), std::nullopt);
}

TEST(AccountManager, UserIdCanBeSetAndCleared) {
    AccountManager manager("http://h");
    manager.setUserId(42);
    EXPECT_EQ(manager.userId(), std::optional<std::int64_t>(42));
    manager.setUserId(std::nullopt);
    EXPECT_EQ(manager.userId(), std::nullopt);
}

TEST(AccountManager, SharedInstanceIsMadeOnceFromTheConfiguredAddress) {
    AccountManager::setServerBaseAddress("http://configured.example:8080");
    // Sized before the threads start. Each thread writes only its own element, so no lock is
    // needed.
    std::vector<std::shared_ptr<AccountManager>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = AccountManager::sharedInstance(); });
    }
    // The joins make every write to seen complete before it is read below.
    for (auto& thread : threads) thread.join();
    const auto shared = AccountManager::sharedInstance();
    ASSERT_NE(shared, nullptr);
    for (const auto& manager : seen) EXPECT_EQ(manager, shared);
    EXPECT_EQ(shared->loginUrl, "http://configured.example:8080/login/login");

    // Later changes do not affect the instance already made.
    AccountManager::setServerBaseAddress("http://other.example");
    EXPECT_EQ(AccountManager::sharedInstance(), shared);
    EXPECT_EQ(AccountManager::sharedInstance()->loginUrl, "http://configured.example:8080/login/login");
    // Sets the address back to the one the surviving instance was made from.
    AccountManager::setServerBaseAddress("http://configured.example:8080");
}

}  // namespace
