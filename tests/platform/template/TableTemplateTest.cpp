// Table and grid screens from the template, and their controllers made in code.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/CollectionViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/StoryboardSegue.h"
#include "platform/controllers/TableViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/lists/CollectionViewCell.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/Storyboard.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::ToolkitEnvironment;
using ui::IndexPath;
using ui::Rect;

// Three rows from the "friendCell" prototype.
class FriendsController : public ui::TableViewController {
public:
    // The section is ignored. Three rows are enough for the tests that read rows 0 to 2, and the
    // visible-rows test counts on exactly this number.
    std::int64_t numberOfRowsInSection(ui::TableView&, std::int64_t) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
        // The identifier must match the one in kFriendPrototype, since the table builds the cell
        // from the prototype of that name.
        return table.dequeueReusableCellWithIdentifier("friendCell", path);
    }
    // This answer wins over the table's rowHeight of 50 from the template. With the 120-point
    // header, row 2 starts at 120 + 2 * 120 = 360, which the layout checks below rely on.
    double heightForRowAtIndexPath(ui::TableView&, const IndexPath&) override { return 120; }
};

// 24 items from the "colorCell" prototype.
class PaletteController : public ui::CollectionViewController {
public:
    std::int64_t numberOfItemsInSection(ui::CollectionView&, std::int64_t) override { return 24; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                   const IndexPath& path) override {
        return grid.dequeueReusableCellWithReuseIdentifier("colorCell", path);
    }
};

// Adds nothing to its base. Being a type of its own is enough for a dynamic cast to show that the
// prototype's class attribute was followed.
class BadgeCell : public ui::TableViewCell {};

// One log is shared by the list, the grid and the detail screen, so the order of calls between
// them can be compared as a single sequence. The static is made on first use and outlives each
// test, so SetUp has to clear it or entries would carry over.
std::shared_ptr<CallLog> rowLog() {
    static auto log = std::make_shared<CallLog>();
    return log;
}

// Every path gets a leading space, so {0, 2} becomes " 0.2" and an empty selection becomes "
// none". Callers can therefore append the result straight after the word "selected".
std::string selectedText(const std::vector<IndexPath>& paths) {
    std::string text;
    for (const auto& path : paths) text += " " + test::rowText(path);
    return paths.empty() ? " none" : text;
}

// Five rows from the "sketchCell" prototype, which performs a segue. Notes
// what it prepares and what its delegate hears; deselects the row it hears of.
class SketchListController : public ui::TableViewController {
public:
    // Row 4 must exist, because the reuse part of the tap test taps it.
    std::int64_t numberOfRowsInSection(ui::TableView&, std::int64_t) override { return 5; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
        return table.dequeueReusableCellWithIdentifier("sketchCell", path);
    }
    // Reads the selection at the moment the segue is prepared, so the log shows whether the row
    // was already selected by then.
    void prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>& sender) override {
        auto selected = tableView()->indexPathsForSelectedRows();
        // The size check comes first, so selected[0] is not read from an empty list. A sender that
        // is some other object, or a selection of several rows, leaves out the "from its cell"
        // ending.
        const bool fromCell = selected.size() == 1 && sender == tableView()->cellForRowAtIndexPath(selected[0]);
        // Tapping row 2 gives "list prepare showSketch to detail selected 0.2 from its cell", the
        // exact text the tap test expects.
        rowLog()->push_back("list prepare " + segue.identifier() + " to " +
                            segue.destinationViewController()->sceneId() + " selected" + selectedText(selected) +
                            (fromCell ? " from its cell" : ""));
    }
    void didSelectRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
        rowLog()->push_back("list didSelect " + test::rowText(path));
        // The segue has already been prepared when the delegate is told, so clearing the selection
        // here does not alter what prepareForSegue logged.
        table.deselectRowAtIndexPath(path, true);
    }
};

// A grid of items from the "swatchCell" prototype, which performs a segue.
class SwatchController : public ui::CollectionViewController {
public:
    std::int64_t numberOfItemsInSection(ui::CollectionView&, std::int64_t) override { return 6; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                   const IndexPath& path) override {
        return grid.dequeueReusableCellWithReuseIdentifier("swatchCell", path);
    }
    // Works like the list's version but leaves the destination out of the entry, so the text
    // expected for the grid is shorter: "grid prepare pickSwatch selected 0.3 from its cell".
    void prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>& sender) override {
        auto selected = collectionView()->indexPathsForSelectedItems();
        // As in the list, the size test guards the access to the first path.
        const bool fromCell = selected.size() == 1 && sender == collectionView()->cellForItemAtIndexPath(selected[0]);
        rowLog()->push_back("grid prepare " + segue.identifier() + " selected" + selectedText(selected) +
                            (fromCell ? " from its cell" : ""));
    }
    // Only logs. Unlike the list's delegate it leaves the item selected.
    void didSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& path) override {
        rowLog()->push_back("grid didSelect " + test::rowText(path));
    }
};

// Where the row and item segues lead; logs its loading and appearance.
class SketchDetail : public test::RecordingViewController {
public:
    // Handing the shared log to the base puts entries such as "detail viewDidLoad" between those
    // of the screen that performs the segue.
    SketchDetail() : RecordingViewController("detail", rowLog()) {}
};

// The names come from the types themselves, so the templates and the registrations in SetUp cannot
// drift apart. These constants must stay above kGoodTemplate: objects at namespace scope in one
// source file are initialised in the order of their definitions, and that template reads all
// three.
const std::string kFriends = ui::StringFromClass<FriendsController>();
const std::string kPalette = ui::StringFromClass<PaletteController>();
const std::string kBadge = ui::StringFromClass<BadgeCell>();

// Puts its arguments into the markup unescaped, so a caller can pass broken content on purpose.
// The scene's id is "first", the one storyboardOf names as initial. `root` replaces the element's
// tag while the class stays a table controller, which is how a mismatched root view is produced.
std::string tableScene(const std::string& contents, const std::string& attributes = "",
                       const std::string& root = "tableView") {
    return "  <scene id=\"first\" class=\"" + kFriends + "\">\n    <" + root + " frame=\"0 0 375 667\" " + attributes +
           ">\n" + contents + "\n    </" + root + ">\n  </scene>\n";
}

// This scene is reached through its identifier "palette", not as the initial one, so it has to be
// joined with a tableScene to make a complete storyboard. A different `root` again leaves the
// controller class unchanged.
std::string gridScene(const std::string& contents, const std::string& attributes = "",
                      const std::string& root = "collectionView") {
    return "  <scene id=\"grid\" class=\"" + kPalette + "\" identifier=\"palette\">\n    <" + root +
           " frame=\"0 0 300 300\" " + attributes + ">\n" + contents + "\n    </" + root + ">\n  </scene>\n";
}

// The initial scene is fixed to "first", so `scenes` must contain a tableScene for that reference
// to lead anywhere.
std::string storyboardOf(const std::string& scenes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<storyboard initialScene=\"first\">\n" + scenes +
           "</storyboard>\n";
}

// The tags are how tests find the parts: 20 for the image view, 10 for the label. A colour of two
// numbers is read as a grey level and an alpha, so "0 0" is expected to give Color(0, 0, 0, 0).
const std::string kFriendPrototype =
    "<prototype reuseIdentifier=\"friendCell\" height=\"120\" backgroundColor=\"0 0\" selectionStyle=\"none\">"
    "<imageView tag=\"20\" frame=\"10 10 100 100\"/><label tag=\"10\" frame=\"120 40 200 40\" text=\"Name\"/>"
    "</prototype>";

// Holds the settings that the loading tests read back one by one, so a value changed here must be
// changed there too. The prototypes differ in what they leave out: badgeCell has no height and
// falls back on the rowHeight of 50, while friendCell has no style and gets the default one.
const std::string kGoodTemplate = storyboardOf(
    tableScene("<tableHeaderView frame=\"0 0 375 120\"><label tag=\"5\" frame=\"10 10 200 30\" text=\"Header\"/>"
               "</tableHeaderView><refreshControl/>" +
                   kFriendPrototype + "<prototype reuseIdentifier=\"badgeCell\" class=\"" + kBadge +
                   "\" accessoryType=\"checkmark\" text=\"Badge\"/>"
                   "<prototype reuseIdentifier=\"commentCell\" style=\"subtitle\" height=\"60\" text=\"Comment\"/>",
               "style=\"grouped\" rowHeight=\"50\" allowsMultipleSelection=\"true\" separatorStyle=\"none\" "
               "backgroundColor=\"0.96 1\"") +
    gridScene("<prototype reuseIdentifier=\"colorCell\" cornerRadius=\"5\"/><refreshControl/>",
              "itemSize=\"40 40\" spacing=\"5\" insets=\"10 10 10 10\""));

// Two navigation stacks, one around the list and one around the grid, with both prototypes leading
// to the same detail scene. The lists sit inside navigation controllers so that a "show" segue has
// a stack to push onto, which the tests check by counting its controllers.
std::string rowSegueTemplate() {
    // The text begins directly after the opening parenthesis, because an XML declaration must be
    // the very first thing in a document. The raw string is closed and reopened around each class
    // name to splice it in.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<storyboard initialScene="stack">
  <scene id="stack" kind="navigationController" root="list"/>
  <scene id="list" class=")" + ui::StringFromClass<SketchListController>() + R"(">
    <tableView frame="0 0 375 667">
      <prototype reuseIdentifier="sketchCell">
        <label tag="10" frame="15 0 200 44" text="Sketch"/>
        <segue identifier="showSketch" kind="show" destination="detail"/>
      </prototype>
    </tableView>
  </scene>
  <scene id="swatchStack" kind="navigationController" root="swatches" identifier="swatchStack"/>
  <scene id="swatches" class=")" + ui::StringFromClass<SwatchController>() + R"(">
    <collectionView frame="0 0 375 667" itemSize="50 50">
      <prototype reuseIdentifier="swatchCell">
        <segue identifier="pickSwatch" kind="show" destination="detail"/>
      </prototype>
    </collectionView>
  </scene>
  <scene id="detail" class=")" + ui::StringFromClass<SketchDetail>() + R"("><view frame="0 0 375 667"/></scene>
</storyboard>
)";
}

// Registers the classes the templates name, writes a template into a scratch folder and loads it
// from there by name. The storyboard and the window are kept as members so they last as long as
// the test that looks at their controllers.
class TableTemplateTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // A template refers to classes by name, so each one has to be registered before a
        // storyboard using it is loaded. Where a second template argument is given, it names the
        // toolkit class the first derives from.
        ui::ClassBuilder<FriendsController, ui::TableViewController>().add();
        ui::ClassBuilder<PaletteController, ui::CollectionViewController>().add();
        ui::ClassBuilder<BadgeCell, ui::TableViewCell>().add();
        ui::ClassBuilder<SketchListController, ui::TableViewController>().add();
        ui::ClassBuilder<SwatchController, ui::CollectionViewController>().add();
        ui::ClassBuilder<SketchDetail>().add();
        rowLog()->clear();
    }

    // The file is written before the lookup, and each call overwrites the last one, so a test can
    // load several templates in turn. A refused template gives null and leaves the reason in
    // `error`.
    std::shared_ptr<ui::Storyboard> load(const std::string& contents, std::string& error) {
        folder.write("Trial.storyboard", contents);
        // The root is set up once per test. Later calls reuse it, as the folder stays the same and
        // only the file's content changes.
        if (!bundle) bundle.emplace(folder.path());
        return ui::Storyboard::storyboardWithName("Trial", error);
    }

    // The table of the template's first scene, with its controller.
    std::shared_ptr<FriendsController> friends() {
        std::string error;
        // Kept in the member and not in a local, so a test can go on to instantiate other scenes
        // from the same storyboard.
        board = load(kGoodTemplate, error);
        // A fatal assertion returns from its function without a value, so it cannot be used in a
        // helper that returns a pointer. The failure is noted here, null is returned, and callers
        // assert on the result.
        EXPECT_TRUE(board) << error;
        return board ? std::dynamic_pointer_cast<FriendsController>(board->instantiateInitialViewController())
                     : nullptr;
    }

    // The navigation stack of the row segue template with `identifier`
    // (the initial one when empty), on screen.
    std::shared_ptr<ui::NavigationController> showRowSegueStack(const std::string& identifier = "") {
        std::string error;
        board = load(rowSegueTemplate(), error);
        EXPECT_TRUE(board) << error;
        if (!board) return nullptr;
        // An empty identifier means the template's initial scene, the list's stack. "swatchStack"
        // picks the grid's stack.
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
            identifier.empty() ? board->instantiateInitialViewController()
                               : board->instantiateViewControllerWithIdentifier(identifier));
        window = ToolkitEnvironment::makeScreenWindow();
        window->setRootViewController(navigation);
        // Lays out at once, because the tests ask for cells by path and tap them as soon as this
        // returns.
        window->layoutIfNeeded();
        return navigation;
    }

    // Members are destroyed in reverse order: the window and the storyboard go first, then the
    // bundle root, and last the folder that the root points into. Keep the folder declared before
    // the bundle.
    test::ScratchDirectory folder;
    std::optional<test::ScopedBundleRoot> bundle;
    std::shared_ptr<ui::Storyboard> board;
    std::shared_ptr<ui::Window> window;
};

TEST_F(TableTemplateTest, ATapOnARowSelectsItThenPerformsItsPrototypesSegueThenTellsTheDelegate) {
    auto navigation = showRowSegueStack();
    ASSERT_TRUE(navigation);
    auto list = std::dynamic_pointer_cast<SketchListController>(navigation->topViewController());
    ASSERT_TRUE(list);
    auto table = list->tableView();
    auto cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->viewWithTag(10)) << "the prototype's views are built around its segue";

    ToolkitEnvironment::tap(*cell);
    // The whole log is compared, so both the entries and their order count. "selected 0.2" in the
    // first entry shows that selection came before the segue. There is no viewDidAppear yet,
    // because the push is still animating.
    EXPECT_EQ(*rowLog(), (CallLog{"list prepare showSketch to detail selected 0.2 from its cell", "detail viewDidLoad",
                                  "detail viewWillAppear", "list didSelect 0.2"}));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SketchDetail>(navigation->topViewController())) << "shown by the segue";
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "the delegate deselected the row";
    // Lets the push animation run to its end, after which the detail screen reports that it has
    // appeared.
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(rowLog()->back(), "detail viewDidAppear");

    // Back on the list, a reused cell still performs the segue.
    navigation->popViewControllerAnimated(false);
    // Remembers the cell objects on screen before the reload. The cell found for row 4 afterwards
    // must be one of them, or the second tap would only test a newly built cell.
    const auto before = table->visibleCells();
    table->reloadData();
    auto reused = table->cellForRowAtIndexPath({0, 4});
    ASSERT_NE(std::find(before.begin(), before.end(), reused), before.end());
    // Without this, front() would still be the entry of the first tap.
    rowLog()->clear();
    ToolkitEnvironment::tap(*reused);
    EXPECT_EQ(rowLog()->front(), "list prepare showSketch to detail selected 0.4 from its cell");
    // The pop left the list alone on the stack, so a count of two means the second tap pushed
    // exactly one screen.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(TableTemplateTest, ATapOnAGridItemPerformsItsPrototypesSegueToo) {
    // The grid's stack is not the initial scene of the template, so it has to be asked for by
    // identifier.
    auto navigation = showRowSegueStack("swatchStack");
    ASSERT_TRUE(navigation);
    auto swatches = std::dynamic_pointer_cast<SwatchController>(navigation->topViewController());
    ASSERT_TRUE(swatches);
    auto cell = swatches->collectionView()->cellForItemAtIndexPath({0, 3});
    ASSERT_TRUE(cell);
    ToolkitEnvironment::tap(*cell);
    // The same order as for table rows: the item is selected, the segue is prepared, the detail
    // screen loads and is about to appear, and only then does the delegate hear of the tap.
    EXPECT_EQ(*rowLog(), (CallLog{"grid prepare pickSwatch selected 0.3 from its cell", "detail viewDidLoad",
                                  "detail viewWillAppear", "grid didSelect 0.3"}));
}

TEST_F(TableTemplateTest, ATableScreenGetsItsTableWithTheTemplatesSettings) {
    auto controller = friends();
    ASSERT_TRUE(controller);
    auto table = controller->tableView();
    ASSERT_TRUE(table);
    // The table itself is the controller's root view, with no container around it.
    EXPECT_EQ(controller->view(), table);
    EXPECT_EQ(table->frame(), ui::Screen::mainScreen().bounds());
    EXPECT_EQ(table->dataSource(), controller) << "the controller is the data source";
    EXPECT_EQ(table->delegate(), controller) << "and the delegate";
    EXPECT_EQ(table->style(), ui::TableView::Style::Grouped);
    EXPECT_EQ(table->rowHeight(), 50);
    EXPECT_TRUE(table->allowsMultipleSelection());
    EXPECT_EQ(table->separatorStyle(), ui::TableView::SeparatorStyle::None);
    // The template's "0.96 1" is a grey level and an alpha, so the grey is repeated for red, green
    // and blue.
    EXPECT_EQ(table->backgroundColor(), ui::Color(0.96, 0.96, 0.96, 1)) << "an explicit background beats the style's";
    ASSERT_TRUE(controller->refreshControl());
    EXPECT_EQ(controller->refreshControl()->superview(), table.get());

    auto header = table->tableHeaderView();
    ASSERT_TRUE(header);
    auto label = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(5));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Header");
    // The y of 120 is the header's height. The row's own height of 120 comes from the controller's
    // heightForRowAtIndexPath; the template's rowHeight would have made it 50.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{0, 120, 375, 120})) << "rows start below the header";
}

TEST_F(TableTemplateTest, EveryDequeuedCellGetsPartsOfItsOwn) {
    auto controller = friends();
    ASSERT_TRUE(controller);
    auto table = controller->tableView();
    // One cell is asked for without a path and one with, so both forms are covered. Neither cell
    // goes back to the table in between, so the second request cannot be met with the first cell.
    auto first = table->dequeueReusableCellWithIdentifier("friendCell");
    auto second = table->dequeueReusableCellWithIdentifier("friendCell", {0, 1});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->reuseIdentifier(), "friendCell");
    // The width is the table's and only the height comes from the prototype.
    EXPECT_EQ(first->frame().size, (ui::Size{375, 120})) << "the prototype's height";
    EXPECT_EQ(first->backgroundColor(), ui::Color(0, 0, 0, 0));
    EXPECT_EQ(first->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
    // Both cells are checked in full, so a second cell built without its parts, or with parts
    // taken from the first, would be noticed.
    for (const auto& cell : {first, second}) {
        auto avatar = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(20));
        auto name = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(10));
        ASSERT_TRUE(avatar && name);
        EXPECT_EQ(avatar->superview(), cell->contentView().get()) << "parts go into the content view";
        EXPECT_EQ(avatar->frame(), (Rect{10, 10, 100, 100})) << "frames relative to the cell";
        EXPECT_EQ(name->text(), "Name");
    }
    EXPECT_NE(first->viewWithTag(20), second->viewWithTag(20)) << "parts are built anew for every cell";

    auto badge = table->dequeueReusableCellWithIdentifier("badgeCell");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(std::dynamic_pointer_cast<BadgeCell>(badge)) << "the prototype's class";
    EXPECT_EQ(badge->accessoryType(), ui::TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(badge->textLabel()->text(), "Badge");
    EXPECT_EQ(badge->frame().height(), 50) << "without a height, the table's row height";
    // An identifier the table does not know gives null, so prototypes of one scene stay out of
    // reach of another.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("colorCell"), nullptr)
        << "the grid's prototype is not the table's";
}

TEST_F(TableTemplateTest, ASubtitlePrototypeMakesSubtitleRows) {
    auto controller = friends();
    ASSERT_TRUE(controller);
    auto table = controller->tableView();
    auto comment = table->dequeueReusableCellWithIdentifier("commentCell");
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->style(), ui::TableViewCell::CellStyle::Subtitle);
    ASSERT_TRUE(comment->detailTextLabel());
    EXPECT_EQ(comment->textLabel()->text(), "Comment");
    // The two labels touch, and the space above the title equals the space below the detail. In a
    // 60-point row, labels 40 points high together would leave 10 points on either side.
    EXPECT_DOUBLE_EQ(comment->textLabel()->frame().maxY(), comment->detailTextLabel()->frame().minY());
    EXPECT_DOUBLE_EQ(comment->textLabel()->frame().minY(), 60 - comment->detailTextLabel()->frame().maxY())
        << "laid out as a pair in the prototype's height";
    auto friendRow = table->dequeueReusableCellWithIdentifier("friendCell");
    ASSERT_TRUE(friendRow);
    EXPECT_EQ(friendRow->detailTextLabel(), nullptr) << "the default style";
}

TEST_F(TableTemplateTest, TheTableShowsRowsFromItsPrototypes) {
    auto controller = friends();
    ASSERT_TRUE(controller);
    auto table = controller->tableView();
    table->layoutIfNeeded();
    // The header and the rows take 120 + 3 * 120 = 480 points, less than the 667 the template
    // gives the table, so no row is cut off.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 3u);
    auto row = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(row);
    // Row 2 lies below the header and two other rows: 120 + 2 * 120 = 360.
    EXPECT_EQ(row->frame(), (Rect{0, 360, 375, 120}));
    EXPECT_TRUE(row->viewWithTag(20));
}

TEST_F(TableTemplateTest, AGridScreenGetsItsGridAndLayout) {
    // Called only to load the storyboard into `board`; the table controller it returns is not
    // needed here.
    friends();
    ASSERT_TRUE(board);
    auto controller =
        std::dynamic_pointer_cast<PaletteController>(board->instantiateViewControllerWithIdentifier("palette"));
    ASSERT_TRUE(controller);
    auto grid = controller->collectionView();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->dataSource(), controller);
    EXPECT_EQ(grid->delegate(), controller);
    const auto& layout = grid->collectionViewLayout();
    EXPECT_EQ(layout.itemSize, (ui::Size{40, 40}));
    // The template has a single spacing attribute, and its value is expected in both directions.
    EXPECT_EQ(layout.minimumInteritemSpacing, 5);
    EXPECT_EQ(layout.minimumLineSpacing, 5);
    EXPECT_EQ(layout.sectionInset, (ui::EdgeInsets{10, 10, 10, 10}));
    EXPECT_TRUE(grid->refreshControl());
    auto cell = grid->dequeueReusableCellWithReuseIdentifier("colorCell", {0, 3});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->layer().cornerRadius(), 5);
    // A cell dequeued for a path already has the frame the layout gives that item, before the grid
    // itself has been laid out.
    EXPECT_EQ(cell->frame(), grid->frameForItemAtIndexPath({0, 3}));
    grid->layoutIfNeeded();
    EXPECT_FALSE(grid->indexPathsForVisibleItems().empty());
}

// One template that must be refused. `mentions` is text the error has to contain, and `name`
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BrokenCase {
    std::string name;
    std::string contents;
    std::string mentions;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Derives from the table fixture to have its registered classes and load(), so a template is
// refused for its own fault and not for a class that is unknown.
class BrokenTableTemplateTest : public TableTemplateTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTableTemplateTest, IsRefusedWithALineNamingTheProblem) {
    std::string error;
    EXPECT_EQ(load(GetParam().contents, error), nullptr);
    EXPECT_NE(error.find("Trial.storyboard"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    // The message must fit on one line, so it may not contain a line break anywhere, even at its
    // end.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The grid cases also carry an empty table scene, because storyboardOf names "first" as the
// initial scene; without it the storyboard would have a second fault. For the same reason the
// cases with too many or misplaced segues lead to "first", which exists. The lambda at the end
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Templates, BrokenTableTemplateTest,
    ::testing::Values(
        BrokenCase{"UnknownPrototypeChild",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\"><slider frame=\"0 0 1 1\"/></prototype>")),
                   "slider"},
        BrokenCase{"BadPropertyInsideAPrototype",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\"><label frame=\"1 2 3\"/></prototype>")),
                   "frame"},
        BrokenCase{"UnknownCellProperty", storyboardOf(tableScene("<prototype reuseIdentifier=\"a\" wobble=\"1\"/>")),
                   "wobble"},
        BrokenCase{"BadCellStyle", storyboardOf(tableScene("<prototype reuseIdentifier=\"a\" style=\"value1\"/>")),
                   "style=\"value1\""},
        BrokenCase{"BadAccessoryType",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\" accessoryType=\"star\"/>")),
                   "accessoryType"},
        BrokenCase{"PrototypeWithoutIdentifier", storyboardOf(tableScene("<prototype height=\"40\"/>")),
                   "reuseIdentifier"},
        BrokenCase{"NegativeHeight", storyboardOf(tableScene("<prototype reuseIdentifier=\"a\" height=\"-4\"/>")),
                   "height"},
        BrokenCase{"OutletInsideAPrototype",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\"><view outlet=\"x\" frame=\"0 0 1 1\"/>"
                                           "</prototype>")),
                   "outlets cannot be set inside a prototype"},
        BrokenCase{"PrototypeClassNotACell",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\" class=\"Label\"/>")), "Label"},
        BrokenCase{
            "TableCellInAGrid",
            storyboardOf(tableScene("") + gridScene("<prototype reuseIdentifier=\"a\" class=\"TableViewCell\"/>")),
            "CollectionViewCell"},
        BrokenCase{"HeightOnAGridPrototype",
                   storyboardOf(tableScene("") + gridScene("<prototype reuseIdentifier=\"a\" height=\"40\"/>")),
                   "height"},
        BrokenCase{"PrototypeSegueToNoScene",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\"><segue kind=\"show\" "
                                           "destination=\"nowhere\"/></prototype>")),
                   "\"nowhere\" is not a scene"},
        BrokenCase{"TwoSeguesInAPrototype",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\"><segue kind=\"show\" "
                                           "destination=\"first\"/><segue kind=\"present\" "
                                           "destination=\"first\"/></prototype>")),
                   "one segue at most"},
        BrokenCase{"SegueInAViewOfAPrototype",
                   storyboardOf(tableScene("<prototype reuseIdentifier=\"a\"><button frame=\"0 0 9 9\"><segue "
                                           "kind=\"show\" destination=\"first\"/></button></prototype>")),
                   "segues cannot be set inside a prototype"},
        BrokenCase{"PlainViewInATable", storyboardOf(tableScene("<view frame=\"0 0 1 1\"/>")), "cannot hold <view>"},
        BrokenCase{"TableHeaderInAGrid",
                   storyboardOf(tableScene("") + gridScene("<tableHeaderView frame=\"0 0 1 1\"/>")),
                   "cannot hold <tableHeaderView>"},
        BrokenCase{"BadStyle", storyboardOf(tableScene("", "style=\"wavy\"")), "style"},
        BrokenCase{"NegativeRowHeight", storyboardOf(tableScene("", "rowHeight=\"-3\"")), "rowHeight"},
        BrokenCase{"BadSeparatorStyle", storyboardOf(tableScene("", "separatorStyle=\"dotted\"")), "separatorStyle"},
        BrokenCase{"ItemSizeOfOneNumber", storyboardOf(tableScene("") + gridScene("", "itemSize=\"40\"")), "itemSize"},
        BrokenCase{"BadInsets", storyboardOf(tableScene("") + gridScene("", "insets=\"1 2\"")), "insets"},
        BrokenCase{"TableScreenWithAPlainRoot", storyboardOf(tableScene("", "", "view")), "needs a tableView"},
        BrokenCase{"GridScreenWithATableRoot", storyboardOf(tableScene("") + gridScene("", "", "tableView")),
                   "needs a collectionView"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TableTemplateTest, ControllersMadeInCodeMakeTheirOwnRootView) {
    auto table = std::make_shared<FriendsController>();
    // Asking for the table makes the controller load its view, here with no storyboard behind it.
    auto tableView = table->tableView();
    ASSERT_TRUE(tableView);
    EXPECT_EQ(tableView->frame(), ui::Screen::mainScreen().bounds());
    EXPECT_EQ(tableView->dataSource(), table);
    EXPECT_EQ(table->refreshControl(), nullptr);
    auto control = ui::RefreshControl::create();
    table->setRefreshControl(control);
    // The control is set on the controller but read from the table, which shows that the
    // controller passes it on.
    EXPECT_EQ(tableView->refreshControl(), control);

    // The toolkit class is used directly, without a subclass, to check the style given to the
    // constructor and the default row count.
    auto grouped = std::make_shared<ui::TableViewController>(ui::TableView::Style::Grouped);
    EXPECT_EQ(grouped->tableView()->style(), ui::TableView::Style::Grouped);
    EXPECT_EQ(grouped->tableView()->numberOfRowsInSection(0), 0) << "no rows until a subclass gives some";

    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {30, 20};
    auto palette = std::make_shared<ui::CollectionViewController>(layout);
    ASSERT_TRUE(palette->collectionView());
    EXPECT_EQ(palette->collectionView()->collectionViewLayout(), layout);
    EXPECT_EQ(palette->collectionView()->delegate(), palette);
}

TEST_F(TableTemplateTest, ATableScreenDeselectsItsRowsBeforeItAppearsUnlessToldNot) {
    // Both settings run through the same steps, and the trace tells which of them failed.
    for (bool clears : {true, false}) {
        SCOPED_TRACE(clears ? "clears" : "keeps");
        auto controller = std::make_shared<FriendsController>();
        controller->setClearsSelectionOnViewWillAppear(clears);
        auto table = controller->tableView();
        // Selected in code, without animation or scrolling, so no tap and no window are needed.
        table->selectRowAtIndexPath({0, 1}, false, ui::TableView::ScrollPosition::None);
        controller->viewWillAppear(false);
        // With `clears` true the selection must be empty, and with false row 1 must still be
        // selected, so one comparison covers both.
        EXPECT_EQ(table->indexPathsForSelectedRows().empty(), clears);
    }
}

}  // namespace
