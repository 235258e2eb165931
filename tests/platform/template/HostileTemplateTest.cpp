// Templates made to break the loader: nesting too deep for the stack, numbers
// that are not finite or out of their range, pictures that are missing or do
// not decode. Each is refused with one exact line, from bytes, as a fuzzer
// would hand them over.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/controllers/ViewController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "support/ToolkitEnvironment.h"

namespace {

// The name handed to the loader along with the bytes; the expected error lines begin with it.
constexpr const char* kFile = "Trial.storyboard";

// The attributes are joined directly to id="first", so a caller passing any must start them with a
// space.
std::string storyboardWith(const std::string& sceneAttributes, const std::string& sceneBody) {
    return "<storyboard initialScene=\"first\">\n"
           "  <scene id=\"first\"" + sceneAttributes + ">\n" + sceneBody + "\n  </scene>\n</storyboard>\n";
}

// Puts the views inside a root view that fills the scene, so the element under test is a child and
// not the root.
std::string viewsWith(const std::string& views) {
    return storyboardWith("", "    <view frame=\"0 0 375 667\">\n      " + views + "\n    </view>");
}

// The line the loader gives for `message` about the element whose start tag
// begins with `element` (offsets count from the element's name).
std::string lineAt(const std::string& contents, const std::string& element, const std::string& message) {
    // Takes the first match, so the element text must not occur earlier in the template. The added
    // 1 steps over the '<'. For "<scene", the storyboard line takes 34 characters and the indent
    // 2, which puts '<' at 36 and makes the line say offset 37.
    const auto at = contents.find(element);
    // ASSERT macros need a function returning void, so this records the failure and carries on.
    if (at == std::string::npos) ADD_FAILURE() << "no " << element << " in the template";
    return std::string(kFile) + ": scene element at offset " + std::to_string(at + 1) + ": " + message;
}

class HostileTemplateTest : public test::ToolkitTest {
protected:
    // A refused template gives a null pointer and leaves its line in error.
    std::shared_ptr<ui::Storyboard> load(const std::string& contents, std::string& error) {
        return ui::Storyboard::storyboardWithData(kFile, contents, error);
    }
};

// `depth` elements, <storyboard> and <scene> among them, the rest views each
// inside the one before.
std::string nestedViews(int depth) {
    std::string views;
    // Levels 1 and 2 are the storyboard and the scene, so a depth of 64 means 62 views.
    for (int level = 3; level <= depth; ++level) views += "<view>";
    for (int level = 3; level <= depth; ++level) views += "</view>";
    return storyboardWith("", views);
}

// The offset of the name of the view at `depth`.
std::size_t offsetOfViewAt(const std::string& contents, int depth) {
    std::size_t at = contents.find("<view>");
    // Starts from the first view, at level 3, and each step searches just past the previous match.
    // For a depth of 65 it takes 62 steps and stops at the 63rd view.
    for (int level = 3; level < depth; ++level) at = contents.find("<view>", at + 1);
    return at + 1;
}

TEST_F(HostileTemplateTest, ElementsNestAtMostTheLimitDeep) {
    std::string error;
    EXPECT_TRUE(load(nestedViews(ui::Storyboard::kMaxNesting), error)) << error;
    // One level too many and a nesting far beyond it must give the same line, naming the first
    // element past the limit and not the deepest one.
    for (int depth : {ui::Storyboard::kMaxNesting + 1, 20'000}) {
        SCOPED_TRACE(depth);
        const auto contents = nestedViews(depth);
        // The string is shared by the loads in this test, so text from the previous round must not
        // be left to satisfy the comparison.
        error.clear();
        EXPECT_EQ(load(contents, error), nullptr);
        // The offset follows kMaxNesting but the 64 is spelled out, so changing the constant means
        // changing this text too.
        EXPECT_EQ(error, std::string(kFile) + ": element <view> at offset " +
                             std::to_string(offsetOfViewAt(contents, ui::Storyboard::kMaxNesting + 1)) +
                             " is nested more than 64 deep");
    }
}

// One refused template. The name becomes part of the test's name, where GoogleTest allows no
// spaces or punctuation, and the element is the text that lineAt searches for.
struct NumberCase {
    std::string name;
    std::string contents;
    std::string element;  // where the refused value is
    std::string message;
};

// GoogleTest finds this overload through the type's namespace and shows the case by name; without
// it, a failure would print the struct as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// Adds GetParam through WithParamInterface because the fixture already derives from the GoogleTest
// base class; TestWithParam would bring that base in a second time.
class BadNumberTest : public HostileTemplateTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(BadNumberTest, IsRefusedNamingTheAttribute) {
    std::string error;
    EXPECT_EQ(load(GetParam().contents, error), nullptr);
    // The whole line is compared, so the offset, the attribute, its value as written and the
    // element's type must all be right.
    EXPECT_EQ(error, lineAt(GetParam().contents, GetParam().element, GetParam().message));
}

// A space already follows the frame here, so attributes are passed without one, unlike those for
// storyboardWith. The body takes prototypes and is empty by default.
std::string tableWith(const std::string& attributes, const std::string& body = "") {
    return storyboardWith(" class=\"TableViewController\"",
                          "    <tableView frame=\"0 0 375 667\" " + attributes + ">" + body + "</tableView>");
}

std::string gridWith(const std::string& attributes) {
    return storyboardWith(" class=\"CollectionViewController\"",
                          "    <collectionView frame=\"0 0 375 667\" " + attributes + "/>");
}

// A view inside the root view that is refused for `message`.
NumberCase inView(const std::string& name, const std::string& view, const std::string& message) {
    // The whole tag serves as the search text. "<view" alone would match the root view first and
    // give the wrong offset.
    return {name, viewsWith(view), view, message};
}

// Values that a number parser may accept as text yet are not finite: nan, inf and infinity, and
// 1e999, which is past the largest double and overflows to infinity. They are tried on views, the
// scene, tables, prototypes and grids, since the wording of the line differs between them. The
// lambda at the end names each test after its case, as in
// NotFinite/BadNumberTest.IsRefusedNamingTheAttribute/NanX.
INSTANTIATE_TEST_SUITE_P(
    NotFinite, BadNumberTest,
    ::testing::Values(
        inView("NanX", "<view frame=\"nan 0 10 10\"/>", "bad or unknown property frame=\"nan 0 10 10\" for View"),
        inView("InfiniteY", "<label frame=\"0 inf 10 10\"/>",
               "bad or unknown property frame=\"0 inf 10 10\" for Label"),
        inView("WidthPastTheRange", "<view frame=\"0 0 1e999 10\"/>",
               "bad or unknown property frame=\"0 0 1e999 10\" for View"),
        inView("NegativeInfiniteHeight", "<view frame=\"0 0 10 -infinity\"/>",
               "bad or unknown property frame=\"0 0 10 -infinity\" for View"),
        inView("NanCornerRadius", "<view frame=\"0 0 10 10\" cornerRadius=\"nan\"/>",
               "bad or unknown property cornerRadius=\"nan\" for View"),
        inView("NanColour", "<view frame=\"0 0 10 10\" backgroundColor=\"nan 1\"/>",
               "bad or unknown property backgroundColor=\"nan 1\" for View"),
        inView("InfiniteFontSize", "<label frame=\"0 0 10 10\" font=\"System inf\"/>",
               "bad or unknown property font=\"System inf\" for Label"),
        inView("NanTag", "<view frame=\"0 0 10 10\" tag=\"nan\"/>", "bad or unknown property tag=\"nan\" for View"),
        NumberCase{"InfiniteContentSize", storyboardWith(" preferredContentSize=\"inf 100\"", ""), "<scene",
                   "bad preferredContentSize=\"inf 100\""},
        NumberCase{"InfiniteRowHeight", tableWith("rowHeight=\"inf\""), "<tableView",
                   "bad or unknown property rowHeight=\"inf\" for TableView"},
        NumberCase{"NanPrototypeHeight", tableWith("", "<prototype reuseIdentifier=\"a\" height=\"nan\"/>"),
                   "<prototype", "bad prototype height=\"nan\" (rows only: a number of points)"},
        NumberCase{"InfiniteItemSize", gridWith("itemSize=\"inf 50\""), "<collectionView",
                   "bad or unknown property itemSize=\"inf 50\" for CollectionView"},
        NumberCase{"NanInsets", gridWith("insets=\"nan 0 0 0\""), "<collectionView",
                   "bad or unknown property insets=\"nan 0 0 0\" for CollectionView"}),
    [](const auto& info) { return info.param.name; });

// Finite numbers past what their property holds: whole numbers that an
// integer cannot hold (converting them would be undefined), geometry past
// ui::kCoordinateLimit points (x + width of 1e308 each is infinite) and font
// sizes past ui::kFontSizeLimit.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, BadNumberTest,
    ::testing::Values(
        inView("HugeTag", "<view frame=\"0 0 10 10\" tag=\"1e300\"/>",
               "bad or unknown property tag=\"1e300\" for View"),
        inView("TagPastAnInt64", "<view frame=\"0 0 10 10\" tag=\"9223372036854775808\"/>",
               "bad or unknown property tag=\"9223372036854775808\" for View"),
        inView("FractionalTag", "<view frame=\"0 0 10 10\" tag=\"1.5\"/>",
               "bad or unknown property tag=\"1.5\" for View"),
        inView("HugeNumberOfLines", "<label frame=\"0 0 10 10\" numberOfLines=\"1e300\"/>",
               "bad or unknown property numberOfLines=\"1e300\" for Label"),
        inView("NumberOfLinesPastAnInt", "<label frame=\"0 0 10 10\" numberOfLines=\"2147483648\"/>",
               "bad or unknown property numberOfLines=\"2147483648\" for Label"),
        NumberCase{"HugeEvent", viewsWith("<button><action selector=\"go:\" event=\"1e300\"/></button>"), "<action",
                   "bad event=\"1e300\" for action"},
        inView("HugeSegmentIndex", "<segmentedControl segments=\"a|b\" selectedSegmentIndex=\"1e300\"/>",
               "bad or unknown property selectedSegmentIndex=\"1e300\" for SegmentedControl"),
        inView("FrameOverflowingToInfinity", "<view frame=\"1e308 0 1e308 10\"/>",
               "bad or unknown property frame=\"1e308 0 1e308 10\" for View"),
        inView("FramePastTheLimit", "<label frame=\"-1000001 0 10 10\"/>",
               "bad or unknown property frame=\"-1000001 0 10 10\" for Label"),
        inView("HugeCornerRadius", "<view frame=\"0 0 10 10\" cornerRadius=\"1e300\"/>",
               "bad or unknown property cornerRadius=\"1e300\" for View"),
        inView("BorderWidthPastTheLimit", "<view frame=\"0 0 10 10\" borderWidth=\"2e6\"/>",
               "bad or unknown property borderWidth=\"2e6\" for View"),
        inView("HugeFontSize", "<label frame=\"0 0 10 10\" font=\"System 1e300\"/>",
               "bad or unknown property font=\"System 1e300\" for Label"),
        inView("FontSizePastTheLimit", "<button frame=\"0 0 10 10\" font=\"System 1001\"/>",
               "bad or unknown property font=\"System 1001\" for Button"),
        NumberCase{"HugeContentSize", storyboardWith(" preferredContentSize=\"1e308 100\"", ""), "<scene",
                   "bad preferredContentSize=\"1e308 100\""},
        NumberCase{"HugeRowHeight", tableWith("rowHeight=\"1e300\""), "<tableView",
                   "bad or unknown property rowHeight=\"1e300\" for TableView"},
        NumberCase{"HugeContentInset", tableWith("contentInset=\"1e300 0 0 0\""), "<tableView",
                   "bad or unknown property contentInset=\"1e300 0 0 0\" for TableView"},
        NumberCase{"HugePrototypeHeight", tableWith("", "<prototype reuseIdentifier=\"a\" height=\"1e300\"/>"),
                   "<prototype", "bad prototype height=\"1e300\" (rows only: a number of points)"},
        NumberCase{"HugeItemSize", gridWith("itemSize=\"1e308 50\""), "<collectionView",
                   "bad or unknown property itemSize=\"1e308 50\" for CollectionView"},
        NumberCase{"HugeSpacing", gridWith("spacing=\"1e300\""), "<collectionView",
                   "bad or unknown property spacing=\"1e300\" for CollectionView"},
        NumberCase{"InsetsPastTheLimit", gridWith("insets=\"0 1000001 0 0\""), "<collectionView",
                   "bad or unknown property insets=\"0 1000001 0 0\" for CollectionView"}),
    [](const auto& info) { return info.param.name; });

// The ends of the ranges are inside them, and the values land as written.
TEST_F(HostileTemplateTest, NumbersAtTheEndsOfTheirRangesLoad) {
    std::string error;
    // Each number here is the last one accepted. The refused cases above include several that are
    // just one step further: 1000001 for a coordinate, 2147483648 for the number of lines and 1001
    // for a font size.
    auto board = load(viewsWith("<view tag=\"-9223372036854775808\" frame=\"-1000000 -1000000 1000000 1000000\" "
                                "cornerRadius=\"1000000\"/>\n"
                                "<label tag=\"2\" frame=\"0 0 1000000 1000000\" numberOfLines=\"2147483647\" "
                                "font=\"System 1000\"/>"),
                      error);
    // Stops before the null board is dereferenced, and prints the loader's line as the reason.
    ASSERT_TRUE(board) << error;
    auto root = board->instantiateInitialViewController()->view();
    // The tag is the lookup key, so finding the view already shows that the lowest 64-bit value
    // was read correctly.
    auto corner = root->viewWithTag(std::numeric_limits<std::int64_t>::min());
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->frame(), ui::Rect(-1e6, -1e6, 1e6, 1e6));
    EXPECT_EQ(corner->layer().cornerRadius(), 1e6);
    // The cast gives null both when no view has the tag and when it is not a label, so the
    // assertion below covers both.
    auto label = std::dynamic_pointer_cast<ui::Label>(root->viewWithTag(2));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame(), ui::Rect(0, 0, 1e6, 1e6));
    EXPECT_EQ(label->numberOfLines(), std::numeric_limits<int>::max());
    EXPECT_EQ(label->font().pointSize(), 1000);
}

// A picture named by the template that is not in the bundle, or is there and
// does not decode, is told apart from a bad property.
class PictureTest : public HostileTemplateTest {
protected:
    // Writes one good picture and two that fail in different ways, then makes the folder the
    // bundle root. The image is 8 by 4, which is why the vector has 32 pixels.
    void SetUp() override {
        HostileTemplateTest::SetUp();
        const std::string png = ui::Image(8, 4, 1, true, std::vector<std::uint32_t>(32, 0xff000000u)).pngData();
        folder.write("good.png", png);
        // The first half of a real PNG: it begins like a picture and breaks off, whereas text.png
        // is wrong from its first byte.
        folder.write("truncated@2x.png", png.substr(0, png.size() / 2));
        folder.write("text.png", "not a picture");
        bundle.emplace(folder.path());
    }

    // Declared before bundle because members are destroyed in reverse order, so the folder
    // outlives the bundle root that points into it.
    test::ScratchDirectory folder;
    // Optional so that it can be created in SetUp, after the base class is ready and the files are
    // written.
    std::optional<test::ScopedBundleRoot> bundle;
};

TEST_F(PictureTest, EachPictureProblemHasItsOwnLine) {
    struct Case {
        std::string contents;
        std::string element;
        std::string message;
    };
    // A bar button item belongs to the scene and not to a view, so these cases go through
    // storyboardWith and check that pictures are reported the same way there.
    const std::string inItem = "<navigationItem><barButtonItem image=\"";
    // The first five cases are picture problems. The last two name a good picture and must fall
    // back to the property message: a label takes no image, and sideways is not a content mode.
    const std::vector<Case> cases{
        {viewsWith("<imageView image=\"truncated@2x.png\"/>"), "<imageView",
         "image \"truncated@2x.png\" cannot be decoded"},
        {viewsWith("<button image=\"text.png\"/>"), "<button", "image \"text.png\" cannot be decoded"},
        {storyboardWith("", inItem + "truncated@2x.png\"/></navigationItem>"), "<barButtonItem",
         "image \"truncated@2x.png\" cannot be decoded"},
        {viewsWith("<imageView image=\"absent.png\"/>"), "<imageView",
         "image \"absent.png\" is not in the resources folder"},
        {storyboardWith("", inItem + "absent.png\"/></navigationItem>"), "<barButtonItem",
         "image \"absent.png\" is not in the resources folder"},
        {viewsWith("<label image=\"good.png\"/>"), "<label", "bad or unknown property image=\"good.png\" for Label"},
        {viewsWith("<imageView image=\"good.png\" contentMode=\"sideways\"/>"), "<imageView",
         "bad or unknown property contentMode=\"sideways\" for ImageView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        // A new string for each case, so no line can carry over from the one before.
        std::string error;
        EXPECT_EQ(load(c.contents, error), nullptr);
        EXPECT_EQ(error, lineAt(c.contents, c.element, c.message));
    }
    std::string error;
    // The counterpart to the refusals: the same good.png loads on an image view, so the last two
    // cases above fail for their property and not for the file.
    EXPECT_TRUE(load(viewsWith("<imageView image=\"good.png\"/>"), error)) << error;
}

}  // namespace
