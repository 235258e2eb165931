// The four endpoints of tenlines-server, through HTTP, against the built
// program: what they answer, and that nothing malformed is stored.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/ServerFixture.h"
#include "sketchserver/TestDatabase.h"

namespace test {
namespace {

using Endpoints = ServerFixture;

// Works on its own copy, so the valid form it is given can serve for many cases. A name that is
// not in the form changes nothing, which callers have to rule out themselves.
FormFieldList with(FormFieldList fields, const std::string& name, const std::string& value) {
    for (auto& field : fields)
        if (field.first == name) field.second = value;
    return fields;
}

FormFieldList without(FormFieldList fields, const std::string& name) {
    // Removes every field of that name, again from a copy.
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    return fields;
}

// n points, each an [x, y] pair, as compact JSON.
std::string manyPoints(int n) {
    // manyPoints(2) gives [[0.25,0],[1.25,-1]].
    std::string points = "[";
    for (int i = 0; i < n; ++i) points += (i ? ",[" : "[") + std::to_string(i) + ".25," + std::to_string(-i) + "]";
    return points + "]";
}

TEST_F(Endpoints, LinesComeBackAsAddedInOrder) {
    const auto sketch = client->addSketch(userId, "Birds \xE2\x9C\x8F\xEF\xB8\x8F & bees");
    EXPECT_EQ(client->lines(userId, sketch), nlohmann::json::array());

    struct Line {
        std::string color, width, points;
    };
    // The last line's form is over 8 KiB, more than httplib takes as a form
    // by itself.
    const std::vector<Line> lines{
        {"rgba(1, 0.5, 0, 1)", "3.0", "[[1.5,2],[3,4]]"},
        {"rgba(0, 0, 0, 0.25) \xE2\x9C\x8F", "12.5", "[[-1e3,2.5e-3]]"},
        {"rgba(0.2, 0.4, 0.6, 1)", "1", manyPoints(5000)},
    };
    std::vector<std::int64_t> ids;
    for (const auto& line : lines) {
        ids.push_back(client->addLine(userId, sketch, line.color, line.width, line.points));
        if (ids.size() > 1) {
            EXPECT_GT(ids.back(), ids[ids.size() - 2]);
        }
    }
    auto expected = nlohmann::json::array();
    for (std::size_t i = 0; i < lines.size(); ++i)
        expected.push_back({{"id", ids[i]},
                            {"author_id", userId},
                            {"turn_id", nullptr},
                            {"color", lines[i].color},
                            {"width", std::stod(lines[i].width)},
                            {"points", nlohmann::json::parse(lines[i].points)}});
    EXPECT_EQ(client->lines(userId, sketch), expected);
    // Another sketch's lines are its own.
    EXPECT_EQ(client->lines(userId, client->addSketch(userId, "")), nlohmann::json::array());
}

TEST_F(Endpoints, MalformedRequestsFailAndStoreNothing) {
    const auto sketch = client->addSketch(userId, "kept");
    client->addLine(userId, sketch, "the only line");
    const auto linesBefore = client->lines(userId, sketch);
    const std::string user = std::to_string(userId);

    const FormFieldList login{{"username", kName}, {"password", kPassword}};
    const FormFieldList addSketch{{"user_id", user}, {"title", "t"}};
    const FormFieldList addLine{{"user_id", user},
                                {"sketch_id", std::to_string(sketch)},
                                {"color", "rgba(1, 0.5, 0, 1)"},
                                {"width", "3.0"},
                                {"points", "[[1.5,2],[3,4]]"}};
    const FormFieldList getLines{{"user_id", user}, {"sketch_id", std::to_string(sketch)}};
    const std::vector<std::pair<std::string, FormFieldList>> endpoints{{"/login/login", login},
                                                                       {"/data/add_sketch", addSketch},
                                                                       {"/data/add_line", addLine},
                                                                       {"/data/get_lines", getLines}};
    struct Case {
        std::string path;
        FormFieldList fields;
        int status;
    };
    std::vector<Case> cases;
    const std::vector<std::string> badUtf8{"\xFF",         "a\xC3\x28",        "\xC0\xAF",
                                           "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
    for (const auto& [path, fields] : endpoints) {
        for (const auto& field : fields) {
            cases.push_back({path, without(fields, field.first), 400});
            for (const auto& bytes : badUtf8) cases.push_back({path, with(fields, field.first, bytes), 400});
        }
        for (const auto& bytes : badUtf8) {
            auto extra = fields;
            extra.push_back({"note", bytes});
            cases.push_back({path, extra, 400});
            extra.back() = {bytes, "x"};
            cases.push_back({path, extra, 400});
        }
        auto twice = fields;
        twice.push_back({fields.front().first, fields.front().second + "0"});
        cases.push_back({path, twice, 400});
    }
    for (const auto& [path, fields] : endpoints) {
        for (const char* idField : {"user_id", "sketch_id"}) {
            if (std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == idField; })) continue;
            for (const char* bad : {"", "abc", "0", "-1", "+1", " 1", "1 ", "1.0", "1e3", "0x10", "9223372036854775808",
                                    "99999999999999999999"})
                cases.push_back({path, with(fields, idField, bad), 400});
            // A write names the session's own user or is forbidden.
            const bool forbidden = idField == std::string("user_id") && path != "/data/get_lines";
            for (const char* unknown : {"999999", "9223372036854775807"})
                cases.push_back({path, with(fields, idField, unknown), forbidden ? 403 : 404});
        }
    }
    cases.push_back({"/login/login", with(login, "username", std::string(65, 'a')), 400});
    cases.push_back({"/login/login", with(login, "password", std::string(1025, 'a')), 400});
    cases.push_back({"/data/add_sketch", with(addSketch, "title", std::string(201, 't')), 400});
    cases.push_back({"/data/add_line", with(addLine, "color", ""), 400});
    cases.push_back({"/data/add_line", with(addLine, "color", std::string(65, 'c')), 400});
    for (const char* width : {"0", "-3", "-0", "", "abc", "nan", "NaN", "inf", "-inf", "Infinity", "1e999", "3.0x",
                              " 3", "3 ", "0x1p3", "3,5"})
        cases.push_back({"/data/add_line", with(addLine, "width", width), 400});
    const std::string deep(100000, '[');
    const std::vector<std::string> badPoints{
        "", " ", "[]", "{}", "null", "5", "\"[[1,2]]\"", "[1,2]", "[[1]]", "[[]]", "[[1,2,3]]", "[[1,2],[3]]",
        "[[1,2],]", "[[\"1\",2]]", "[[true,2]]", "[[null,2]]", "[[1,2]] [[3,4]]", "[[1,2]]]", "[[[1,2]]]",
        "[[1,2]", "[[NaN,1]]", "[[1,Infinity]]", "[[-Infinity,1]]", "[[1e999,1]]", "[[1,-1e999]]",
        "[{\"x\":1,\"y\":2}]", "[[1,2]]\xFF", std::string("[[1,2]]\0garbage", 15), std::string("[[1,2]]\0", 8),
        std::string("[[1\0,2]]", 8), "[[1,2]]x", "[[1,2]] ,", deep, deep + std::string(100000, ']')};
    for (const auto& points : badPoints)
        cases.push_back({"/data/add_line", with(addLine, "points", points), 400});

    TestDatabase stored(database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + FormClient::encode(c.fields).substr(0, 200));
        const auto reply = client->post(c.path, c.fields);
        EXPECT_TRUE(reply.failedWith(c.status)) << reply.status << " " << reply.body;
        EXPECT_EQ(stored.count("users"), 1);
        EXPECT_EQ(stored.count("sketches"), 1);
        EXPECT_EQ(stored.count("lines"), 1);
    }
    EXPECT_EQ(client->lines(userId, sketch), linesBefore);
}

TEST_F(Endpoints, ABodyThatIsNotExactlyAFormIsRefused) {
    const std::string body = FormClient::encode({{"user_id", std::to_string(userId)}, {"title", "t"}});
    for (const char* type : {"text/plain", "application/json", "multipart/form-data; boundary=x",
                             "application/x-www-form-urlencodedx", "application/x-www-form-urlencoded-evil",
                             "application/x-www-form-urlencoded, text/plain",
                             "application/x-www-form-urlencoded; charset=latin1",
                             "application/x-www-form-urlencoded; boundary=x",
                             "application/x-www-form-urlencoded; charset=utf-8; x=y",
                             "x application/x-www-form-urlencoded"}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(client->postBody("/data/add_sketch", body, type).failedWith(415));
    }
    EXPECT_EQ(TestDatabase(database).count("sketches"), 0);
    for (const char* type : {"Application/X-WWW-Form-Urlencoded; charset=utf-8", "application/x-www-form-urlencoded",
                             "application/x-www-form-urlencoded ;charset=\"UTF-8\""}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(client->postBody("/data/add_sketch", body, type).succeeded());
    }
}

TEST_F(Endpoints, MalformedEscapesAre400) {
    const std::string user = "user_id=" + std::to_string(userId);
    const std::vector<std::string> bodies{user + "&title=%zz", user + "&title=%4", user + "&title=%",
                                          user + "&%g1=x", "title=t&" + user + "%"};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_TRUE(client->postBody("/data/add_sketch", body).failedWith(400));
    }
    EXPECT_EQ(TestDatabase(database).count("sketches"), 0);
    // '+' is a space, as in every form.
    const auto sketch = client->postBody("/data/add_sketch", user + "&title=a+b%2B");
    ASSERT_TRUE(sketch.succeeded()) << sketch.body;
    EXPECT_EQ(TestDatabase(database).column("SELECT title FROM sketches"), std::vector<std::string>{"a b+"});
}

TEST_F(Endpoints, BodiesOverOneMiBAre413) {
    const auto sketch = client->addSketch(userId, "s");
    // The points come last so that the body can be padded to any length.
    const std::string prefix = FormClient::encode({{"user_id", std::to_string(userId)},
                                                   {"sketch_id", std::to_string(sketch)},
                                                   {"color", "c"},
                                                   {"width", "1"}}) +
                               "&points=";
    // Builds a valid body of exactly the given size by putting spaces, which JSON ignores, before
    // the last bracket. With a prefix of 60 bytes and a size of 100, the points are stretched to
    // 39 and the bracket makes 100. The size must exceed the prefix by at least 7, or the point
    // itself would be cut.
    const auto body = [&](std::size_t size) {
        std::string points = "[[1,2]";
        points.resize(size - prefix.size() - 1, ' ');
        return prefix + points + "]";
    };
    const std::size_t limit = 1 << 20;
    EXPECT_TRUE(client->postBody("/data/add_line", body(limit + 1)).failedWith(413));
    // A chunked body does not announce its length, so the limit has to hold while it is being
    // read.
    EXPECT_TRUE(client->postChunked("/data/add_line", body(limit + 1)).failedWith(413));
    EXPECT_EQ(TestDatabase(database).count("lines"), 0);
    // Up to the limit, the same body is taken.
    EXPECT_TRUE(client->postBody("/data/add_line", body(limit)).succeeded());
    EXPECT_TRUE(client->postChunked("/data/add_line", body(limit)).succeeded());
    EXPECT_EQ(client->lines(userId, sketch).size(), 2u);
}

TEST_F(Endpoints, OtherPathsAndMethodsFailInJson) {
    struct Case {
        std::string method, path;
        int status;
    };
    // A known path with another method is 405, and an unknown path is 404 whatever the method. A
    // trailing slash makes a different path.
    const Case cases[] = {
        {"GET", "/login/login", 405},       {"GET", "/data/add_line", 405},   {"PUT", "/data/add_sketch", 405},
        {"DELETE", "/data/get_lines", 405}, {"PATCH", "/data/add_line", 405}, {"OPTIONS", "/login/login", 405},
        {"POST", "/nowhere", 404},          {"GET", "/", 404},                {"POST", "/data/add_line/", 404},
        {"POST", "/login", 404},            {"GET", "/data", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        const auto reply = client->send(c.method, c.path);
        EXPECT_TRUE(reply.failedWith(c.status)) << reply.status << " " << reply.body;
        // HTTP requires a 405 answer to name the allowed methods in its Allow header. The 404
        // answers carry none.
        EXPECT_EQ(reply.allow, c.status == 405 ? "POST" : "");
    }
}

}  // namespace
}  // namespace test
