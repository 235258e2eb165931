#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {

class ViewController;

// The screen template: an XML file "NAME.storyboard" in the bundle. Its
// scenes are screens (a controller class with a tree of views) or navigation
// controllers; one scene is the first screen. Screens are linked by segues.
//
//   <storyboard initialScene="navigation">
//     <scene id="navigation" kind="navigationController" root="start"/>
//     <scene id="start" class="ViewController" identifier="optional">
//       <navigationItem title="Tenlines" backButtonTitle="Home" hidesNavigationBar="false">
//         <barButtonItem placement="right" outlet="doneItem" title="Done" style="done" action="finish:"/>
//       </navigationItem>
//       <toolbarItems>
//         <barButtonItem style="flexibleSpace"/>
//         <barButtonItem image="pen.png"><segue kind="popover" destination="pens"/></barButtonItem>
//         <barButtonItem><textField outlet="userTextField" frame="0 0 250 30" placeholder="..."/></barButtonItem>
//       </toolbarItems>
//       <view frame="0 0 375 667" backgroundColor="1 1">
//         <imageView outlet="logoImageView" frame="..." image="logo.png" contentMode="4"/>
//         <button outlet="beginButton" frame="..." title="Begin"
//                 autoresizingMask="flexibleLeftMargin flexibleRightMargin flexibleTopMargin">
//           <action selector="begin:" event="64"/>
//           <segue kind="show" destination="turn"/>
//         </button>
//         <segmentedControl outlet="inviteSwitch" frame="..." segments="Friends|Public" selectedSegmentIndex="0">
//           <action selector="onSwitchSelected:" event="4096"/>
//         </segmentedControl>
//         <switch frame="..." on="true"/>
//         <view class="WhiteboardView" frame="..."/>
//       </view>
//       <segue identifier="showSketch" kind="custom" class="ReplacementSegue" destination="detail"/>
//     </scene>
//   </storyboard>
//
// Scenes: `class` names a registered controller class; without one the
// scene is a plain ViewController. `preferredContentSize` ("W H", points)
// sizes the screen when it shows in a popover. A scene of kind "navigationController"
// holds no views: it is a NavigationController (or the registered subclass
// `class` names) whose root screen is the scene `root`.
//
// Views: element names label, button, imageView, textField,
// segmentedControl, switch, view, tableView and collectionView stand for
// those classes; a class attribute names any registered view class instead.
// Attributes set properties, in the order written; `outlet` connects the
// view to the controller. Frames are in the superview's space, as the
// template's screen is sized. `autoresizingMask` names the parts of the frame
// that follow the superview's size, separated by spaces: flexibleLeftMargin,
// flexibleWidth, flexibleRightMargin, flexibleTopMargin, flexibleHeight,
// flexibleBottomMargin. A scene's root view is built at its frame and then
// sized to the screen (the top screen's part of it), so its subviews follow
// by their masks before viewDidLoad; a cell's parts follow the cell's width.
//
// segmentedControl: `segments` holds the titles separated by "|" (none empty,
// so a title cannot hold "|"); `selectedSegmentIndex` (after the segments)
// is one of them, counted from 0, or -1 for none. switch: `on` (true or
// false). Both send value-changed (event 4096) when a tap changes them.
//
// navigationItem: title, backButtonTitle, hidesNavigationBar (true: the
// screen fills the stack's height with the navigation bar faded out), and
// its bar button items. toolbarItems: the items of the stack's toolbar while
// the screen is on top. barButtonItem: outlet, title, image, style (plain,
// done, flexibleSpace), placement (left or right, in a navigationItem only;
// default right), and either `action` (a selector of the scene's controller,
// which becomes the item's target) or a segue inside it. An item may hold one
// view instead (any view element, built like the scene's other views, its
// outlet connected to the scene's controller): the bar shows that view at its
// frame's size; such an item takes only an outlet and a placement.
//
// action, inside a control: `selector` of the scene's controller, sent for
// `event` (a control event mask; default 64, touch-up-inside).
//
// segue: `kind` show (push, or present outside a navigation stack), present
// (full screen), popover (anchored on what was tapped) or custom (`class`
// names a registered StoryboardSegue class); `destination` is a scene id;
// `identifier` is optional except on the scene. Inside a control it fires on
// touch-up-inside, inside a bar button item when the item is tapped; on the
// scene it is performed from code (performSegueWithIdentifier).
//
// Selectors stay as written ("goHome:").
//
// Tables and grids hold prototypes instead of subviews, and may hold a
// refresh control and (tables) a table header view:
//
//   <tableView style="grouped" rowHeight="60" allowsMultipleSelection="true">
//     <tableHeaderView frame="0 0 375 200"> ...views... </tableHeaderView>
//     <refreshControl/>
//     <prototype reuseIdentifier="friendCell" class="OptionalCellClass" height="120">
//       <imageView tag="20" frame="10 10 100 100"/>
//       <segue identifier="showFriend" kind="show" destination="friend"/>
//     </prototype>
//     <prototype reuseIdentifier="commentCell" style="subtitle" text="..."/>
//   </tableView>
//   <collectionView itemSize="50 50" spacing="8" insets="10 10 10 10">
//     <prototype reuseIdentifier="colorCell"/>
//   </collectionView>
//
// A prototype's subviews (frames relative to the cell) are built anew for
// every cell dequeued with its reuse identifier, into the cell's content
// view. A row prototype is as wide as the table and `height` high (default:
// the table's row height); its `style` is default or subtitle (a text label
// above a detail label); a grid prototype is the layout's item size.
// A prototype may hold one segue: a tap on any of its cells selects the row
// (item), then the scene's controller prepares the segue with the cell as
// sender and it is performed, then the delegate hears of the selection.
// Outlets, actions and other segues cannot be set inside a prototype. A
// scene whose controller is a TableViewController (CollectionViewController)
// needs a tableView (collectionView) root.
//
// Limits and checks, so a broken or hostile template is refused when it loads,
// in one line saying what is wrong, instead of failing later:
// - Elements nest at most kMaxNesting deep.
// - Numbers are finite (see TemplateValue.h): a frame="nan 0 10 10" is refused.
//   Those that become integers are whole and fit the integer (tag="1e300"
//   and tag="1.5" are refused); geometry lies within kCoordinateLimit points
//   of 0 and font sizes within kFontSizeLimit.
// - An `image` names a picture of the bundle that decodes; one that is not
//   there and one that does not decode are told apart.
// - A scene gives its controller class what the class declares it needs
//   (ClassBuilder::requiredOutlet, requiredPrototype, requiredScene,
//   requiredSegue): connected outlets, prototypes in the root table or grid
//   and the tagged parts of their cells, scenes with the identifiers its code
//   makes and segues with the identifiers it relies on, each leading to a
//   controller of the class the code uses it as.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    // How deep elements may nest, <storyboard> being the first level. The
    // builder recurses; 20,000 levels would overflow its stack.
    static constexpr int kMaxNesting = 64;

    // Loads and checks the template "NAME.storyboard" of the main bundle:
    // every scene is built once, so an unknown class, property, outlet,
    // selector or destination stops here. On failure returns null and sets
    // `error` to one line naming the file and what is wrong.
    static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name, std::string& error);
    // The same from the template's bytes, `fileName` naming it in errors.
    // Classes come from the class registry and pictures from the main bundle,
    // as for a template read from the bundle. It prints nothing and never
    // exits, so a fuzzer may call it with any bytes.
    static std::shared_ptr<Storyboard> storyboardWithData(const std::string& fileName, std::string_view bytes,
                                                          std::string& error);
    ~Storyboard();

    std::shared_ptr<ViewController> instantiateInitialViewController();
    // Null for an unknown identifier.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);
    // Template use: a new controller for the scene with id `sceneId`; null
    // for an unknown scene.
    std::shared_ptr<ViewController> instantiateViewControllerForScene(const std::string& sceneId);

    // Builds the scene's views for `controller`, sized to the screen,
    // connects its outlets and attaches its actions and segues.
    void loadViewForController(ViewController& controller);

    struct Document;

private:
    Storyboard() = default;
    // Shared with the prototypes' cell makers, which build from it later.
    std::shared_ptr<Document> document_;
};

}  // namespace ui
