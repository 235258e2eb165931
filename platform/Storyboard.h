#pragma once

#include <memory>
#include <string>

namespace ui {

class ViewController;

// The screen template: an XML file "NAME.storyboard" in the bundle. Its
// scenes name a controller class and hold a tree of views with frames, tags,
// properties and outlets; one scene is the first screen.
//
//   <storyboard initialScene="start">
//     <scene id="start" class="ViewController" identifier="optional">
//       <view frame="0 0 375 667" backgroundColor="1 1">
//         <imageView outlet="logoImageView" frame="..." image="logo.png" contentMode="4"/>
//         <button outlet="beginButton" frame="..." title="Begin"/>
//         <view class="WhiteboardView" frame="..."/>
//       </view>
//     </scene>
//   </storyboard>
//
// Element names label, button, imageView, textField, view, tableView and
// collectionView stand for those classes; a class attribute names any
// registered view class instead.
//
// Tables and grids hold prototypes instead of subviews, and may hold a
// refresh control and (tables) a table header view:
//
//   <tableView style="grouped" rowHeight="60" allowsMultipleSelection="true">
//     <tableHeaderView frame="0 0 375 200"> ...views... </tableHeaderView>
//     <refreshControl/>
//     <prototype reuseIdentifier="friendCell" class="OptionalCellClass" height="120">
//       <imageView tag="20" frame="10 10 100 100"/>
//     </prototype>
//   </tableView>
//   <collectionView itemSize="50 50" spacing="8" insets="10 10 10 10">
//     <prototype reuseIdentifier="colorCell"/>
//   </collectionView>
//
// A prototype's subviews (frames relative to the cell) are built anew for
// every cell dequeued with its reuse identifier, into the cell's content
// view. A row prototype is as wide as the table and `height` high (default:
// the table's row height); a grid prototype is the layout's item size.
// Outlets cannot be set inside a prototype. A scene whose controller is a
// TableViewController (CollectionViewController) needs a tableView
// (collectionView) root.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    // Loads and checks the template. On failure returns null and sets `error`
    // to one line naming the file and what is wrong.
    static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name, std::string& error);
    ~Storyboard();

    std::shared_ptr<ViewController> instantiateInitialViewController();
    // Null for an unknown identifier.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);

    // Builds the scene's views for `controller`, sized to the screen, and
    // connects its outlets.
    void loadViewForController(ViewController& controller);

    struct Document;

private:
    Storyboard() = default;
    std::shared_ptr<ViewController> instantiateScene(const std::string& sceneId);
    // Shared with the prototypes' cell makers, which build from it later.
    std::shared_ptr<Document> document_;
};

}  // namespace ui
