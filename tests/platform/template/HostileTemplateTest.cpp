// Templates made to break the loader: nesting too deep for the stack, numbers
// that are not finite, pictures that are missing or do not decode. Each is
// refused with one exact line, from bytes, as a fuzzer would hand them over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/template/Storyboard.h"
#include "support/ToolkitEnvironment.h"

namespace {

constexpr const char* kFile = "Trial.storyboard";

std::string storyboardWith(const std::string& sceneAttributes, const std::string& sceneBody) {
    return "<storyboard initialScene=\"first\">\n"
           "  <scene id=\"first\"" + sceneAttributes + ">\n" + sceneBody + "\n  </scene>\n</storyboard>\n";
}

std::string viewsWith(const std::string& views) {
    return storyboardWith("", "    <view frame=\"0 0 375 667\">\n      " + views + "\n    </view>");
}

// The line the loader gives for `message` about the element whose start tag
// begins with `element` (offsets count from the element's name).
std::string lineAt(const std::string& contents, const std::string& element, const std::string& message) {
    const auto at = contents.find(element);
    if (at == std::string::npos) ADD_FAILURE() << "no " << element << " in the template";
    return std::string(kFile) + ": scene element at offset " + std::to_string(at + 1) + ": " + message;
}

class HostileTemplateTest : public test::ToolkitTest {
protected:
    std::shared_ptr<ui::Storyboard> load(const std::string& contents, std::string& error) {
        return ui::Storyboard::storyboardWithData(kFile, contents, error);
    }
};

// `depth` elements, <storyboard> and <scene> among them, the rest views each
// inside the one before.
std::string nestedViews(int depth) {
    std::string views;
    for (int level = 3; level <= depth; ++level) views += "<view>";
    for (int level = 3; level <= depth; ++level) views += "</view>";
    return storyboardWith("", views);
}

// The offset of the name of the view at `depth`.
std::size_t offsetOfViewAt(const std::string& contents, int depth) {
    std::size_t at = contents.find("<view>");
    for (int level = 3; level < depth; ++level) at = contents.find("<view>", at + 1);
    return at + 1;
}

TEST_F(HostileTemplateTest, ElementsNestAtMostTheLimitDeep) {
    std::string error;
    EXPECT_TRUE(load(nestedViews(ui::Storyboard::kMaxNesting), error)) << error;
    for (int depth : {ui::Storyboard::kMaxNesting + 1, 20'000}) {
        SCOPED_TRACE(depth);
        const auto contents = nestedViews(depth);
        error.clear();
        EXPECT_EQ(load(contents, error), nullptr);
        EXPECT_EQ(error, std::string(kFile) + ": element <view> at offset " +
                             std::to_string(offsetOfViewAt(contents, ui::Storyboard::kMaxNesting + 1)) +
                             " is nested more than 64 deep");
    }
}

struct NumberCase {
    std::string name;
    std::string contents;
    std::string element;  // where the refused value is
    std::string message;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NotFiniteTest : public HostileTemplateTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NotFiniteTest, IsRefusedNamingTheAttribute) {
    std::string error;
    EXPECT_EQ(load(GetParam().contents, error), nullptr);
    EXPECT_EQ(error, lineAt(GetParam().contents, GetParam().element, GetParam().message));
}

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
    return {name, viewsWith(view), view, message};
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NotFiniteTest,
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

// A picture named by the template that is not in the bundle, or is there and
// does not decode, is told apart from a bad property.
class PictureTest : public HostileTemplateTest {
protected:
    void SetUp() override {
        HostileTemplateTest::SetUp();
        const std::string png = ui::Image(8, 4, 1, true, std::vector<std::uint32_t>(32, 0xff000000u)).pngData();
        folder.write("good.png", png);
        folder.write("truncated@2x.png", png.substr(0, png.size() / 2));
        folder.write("text.png", "not a picture");
        bundle.emplace(folder.path());
    }

    test::ScratchDirectory folder;
    std::optional<test::ScopedBundleRoot> bundle;
};

TEST_F(PictureTest, EachPictureProblemHasItsOwnLine) {
    struct Case {
        std::string contents;
        std::string element;
        std::string message;
    };
    const std::string inItem = "<navigationItem><barButtonItem image=\"";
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
        std::string error;
        EXPECT_EQ(load(c.contents, error), nullptr);
        EXPECT_EQ(error, lineAt(c.contents, c.element, c.message));
    }
    std::string error;
    EXPECT_TRUE(load(viewsWith("<imageView image=\"good.png\"/>"), error)) << error;
}

}  // namespace
