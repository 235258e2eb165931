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
// Element names label, button, imageView, textField and view stand for those classes;
// a class attribute names any registered view class instead.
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
    std::unique_ptr<Document> document_;
};

}  // namespace ui
