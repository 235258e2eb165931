#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonMemberIndex.h"

namespace ui {

// Builds an ordered_json value from the events of ordered_json::sax_parse in
// time linear in the text. The members and elements of each open array or
// object gather in a buffer of their own; when it closes they move into a
// container made at its final size. A repeated key is found through a
// JsonMemberIndex instead of a search of the members: it keeps the place of
// its first occurrence and takes its last value, as ordered_json's own parser
// does, and is remembered (keyRepeated). Opening an array or object deeper
// than `maxDepth` stops the parse.
class JsonTreeBuilder {
public:
    using Json = nlohmann::ordered_json;

    explicit JsonTreeBuilder(int maxDepth);

    // The events, named as sax_parse calls them; false stops the parse.
    bool null();
    bool boolean(bool value);
    bool number_integer(Json::number_integer_t value);
    bool number_unsigned(Json::number_unsigned_t value);
    bool number_float(Json::number_float_t value, const Json::string_t& text);
    bool string(Json::string_t& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t size);
    bool key(Json::string_t& name);
    bool end_object();
    bool start_array(std::size_t size);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error);

    // The value built, once sax_parse has returned true.
    Json takeValue();
    // Whether some object so far had a key more than once.
    bool keyRepeated() const { return keyRepeated_; }

private:
    // An array or object not yet closed. Kept when it closes, so the next
    // one at the same depth reuses its buffers.
    struct Open {
        bool isObject = false;
        std::vector<Json> elements;
        JsonMemberIndex::Members members;
        JsonMemberIndex index;
        // Where the value of the member whose key came last goes.
        std::size_t member = 0;
    };

    // Puts a finished value where the text is: the top level, the end of
    // the open array, or the member whose key came last.
    void place(Json&& value);
    bool open(bool isObject);
    // Closes the innermost array or object. What it gathered stays in its
    // buffers until the next one opens at its depth.
    Open& close();

    std::size_t maxDepth_;
    Json value_;
    // Open arrays and objects, outermost first: the first depth_ are open.
    std::vector<Open> open_;
    std::size_t depth_ = 0;
    bool keyRepeated_ = false;
};

}  // namespace ui
