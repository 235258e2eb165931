// The form reader on its own: how a body splits into fields, how names and
// values are decoded, what is refused, and what each typed read takes.
#include "sketchserver/FormFields.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/RequestFailure.h"

namespace {

using sketchserver::FormFields;
using sketchserver::RequestFailure;

constexpr const char* kBadEscape = "the form holds a % that is not followed by two hex digits";
constexpr const char* kNotUtf8 = "form fields must be UTF-8";

struct FormCase {
    std::string_view body;
    // The fields read back, name and value, when the form is taken.
    std::vector<std::pair<std::string, std::string>> fields;
    // Names the form must not hold.
    std::vector<std::string> absent;
    // The 400's text when the form is refused; empty when it is taken.
    std::string refusal;
};

TEST(FormFieldsTest, SplitsDecodesAndRefusesBodies) {
    using namespace std::literals;
    const FormCase cases[] = {
        {"", {}, {"", "a"}, ""},
        {"&&", {}, {"", "a"}, ""},
        {"a=", {{"a", ""}}, {""}, ""},
        {"=b", {{"", "b"}}, {"b"}, ""},
        {"a", {{"a", ""}}, {""}, ""},
        {"a=1&", {{"a", "1"}}, {""}, ""},
        {"&a=1&&b=2&", {{"a", "1"}, {"b", "2"}}, {""}, ""},
        // Only the first '=' ends the name.
        {"a=b=c", {{"a", "b=c"}}, {"a=b"}, ""},
        {"a+b=c+d", {{"a b", "c d"}}, {"a+b"}, ""},
        {"a=+", {{"a", " "}}, {}, ""},
        {"a=%2B", {{"a", "+"}}, {}, ""},
        {"a%3Db=c%26d%25", {{"a=b", "c&d%"}}, {"a"}, ""},
        {"a=%c3%a9%E2%82%AC", {{"a", "é€"}}, {}, ""},
        // A NUL is a byte like any other here: the readers of a field judge it.
        {"a=%00", {{"a", "\0"s}}, {}, ""},
        {"a=x\0y"sv, {{"a", "x\0y"s}}, {}, ""},
        {"a=1&a=2", {}, {}, "a is given more than once"},
        {"a=1&a", {}, {}, "a is given more than once"},
        // Names are compared decoded.
        {"a+=1&a%20=2", {}, {}, "a  is given more than once"},
        {"=1&=2", {}, {}, " is given more than once"},
        {"a=%zz", {}, {}, kBadEscape},
        {"a=%4", {}, {}, kBadEscape},
        {"a=%", {}, {}, kBadEscape},
        {"a=%4g", {}, {}, kBadEscape},
        {"%g1=x", {}, {}, kBadEscape},
        {"a=1&b%", {}, {}, kBadEscape},
        {"a=%FF", {}, {}, kNotUtf8},
        {"a=%C3", {}, {}, kNotUtf8},
        {"%ED%A0%80=x", {}, {}, kNotUtf8},
        {"a=\xC0\xAF", {}, {}, kNotUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body));
        if (!c.refusal.empty()) {
            try {
                FormFields form(c.body);
                ADD_FAILURE() << "the form was taken";
            } catch (const RequestFailure& failure) {
                EXPECT_EQ(failure.status, 400);
                EXPECT_EQ(failure.what(), c.refusal);
            }
            continue;
        }
        const FormFields form(c.body);
        for (const auto& [name, value] : c.fields) EXPECT_EQ(form.value(name.c_str()), value) << name;
        for (const auto& name : c.absent) {
            SCOPED_TRACE(name);
            try {
                form.value(name.c_str());
                ADD_FAILURE() << "the field is there";
            } catch (const RequestFailure& failure) {
                EXPECT_EQ(failure.status, 400);
                EXPECT_EQ(failure.what(), name + " is missing");
            }
        }
    }
}

struct ReadCase {
    const char* body;
    std::function<std::string(const FormFields&)> read;
    // What the read gives, or the 400's text when it throws.
    std::string outcome;
};

TEST(FormFieldsTest, TypedReadsTakeOnlyTheirKind) {
    const auto id = [](const FormFields& form) { return std::to_string(form.id("n")); };
    const auto optional = [](const FormFields& form) {
        const auto number = form.optionalWhole("n", 0, 100);
        return number ? std::to_string(*number) : std::string("none");
    };
    const auto text = [](const FormFields& form) { return form.text("n", 1, 3); };
    const auto number = [](const FormFields& form) { return std::to_string(form.positiveNumber("n")); };
    const std::string badId = "n must be a whole number from 1 to 9223372036854775807";
    const std::string badWhole = "n must be a whole number from 0 to 100";
    const std::string badLength = "n must be 1 to 3 bytes long";
    const std::string badNumber = "n must be a finite number above zero";
    const ReadCase cases[] = {
        {"n=1", id, "1"},
        {"n=0042", id, "42"},
        {"n=9223372036854775807", id, "9223372036854775807"},
        {"n=9223372036854775808", id, badId},
        {"n=0", id, badId},
        {"n=-1", id, badId},
        {"n=%2B1", id, badId},
        {"n=+1", id, badId},
        {"n=1.0", id, badId},
        {"n=", id, badId},
        {"m=1", id, "n is missing"},
        {"m=1", optional, "none"},
        {"n=0", optional, "0"},
        {"n=100", optional, "100"},
        {"n=101", optional, badWhole},
        {"n=", optional, badWhole},
        {"n=x", optional, badWhole},
        {"n=abc", text, "abc"},
        {"n=%C3%A9", text, "é"},
        {"n=", text, badLength},
        {"n=abcd", text, badLength},
        {"n=3.5", number, "3.500000"},
        {"n=1e2", number, "100.000000"},
        {"n=0", number, badNumber},
        {"n=-1", number, badNumber},
        {"n=inf", number, badNumber},
        {"n=nan", number, badNumber},
        {"n=1x", number, badNumber},
        {"n=", number, badNumber},
        {"m=1", number, "n is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const FormFields form(c.body);
        std::string outcome;
        try {
            outcome = c.read(form);
        } catch (const RequestFailure& failure) {
            EXPECT_EQ(failure.status, 400);
            outcome = failure.what();
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

}  // namespace
