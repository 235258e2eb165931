#pragma once

#include <string>

class Artist;
class Comment;
class Invite;
class Sketch;

namespace test {

// One line per record with every field, so a table can state a whole result
// and two readers' records can be compared.
std::string describe(const Sketch& s);
std::string describe(const Artist& a);
std::string describe(const Comment& c);
std::string describe(const Invite& i);

}  // namespace test
