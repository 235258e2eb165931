#pragma once

#include <memory>
#include <string>

#include "platform/Responder.h"

namespace ui {

class Storyboard;
class View;

// Manages one screen: its root view, loaded on first use (from its template
// scene when it came from a template: views built, outlets connected, then
// viewDidLoad), and the calls around its showing.
class ViewController : public Responder {
public:
    ViewController() = default;
    ~ViewController() override;

    // The root view, loading it first if needed.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void setView(const std::shared_ptr<View>& view);

    // Builds the root view; the default takes it from the template scene, or
    // makes a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}

    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title) { title_ = title; }

    // Template use: why `root` cannot be this controller's root view, as a
    // phrase ("needs a tableView as its root view"); empty when it can.
    virtual std::string rootViewProblem(const View& /*root*/) const { return {}; }

    std::shared_ptr<Storyboard> storyboard() const { return storyboard_.lock(); }
    // Template use: the scene this controller's view comes from.
    void setStoryboardScene(const std::shared_ptr<Storyboard>& storyboard, std::string sceneId);
    const std::string& sceneId() const { return sceneId_; }

    Responder* nextResponder() const override;

private:
    std::shared_ptr<View> view_;
    std::string title_;
    std::weak_ptr<Storyboard> storyboard_;
    std::string sceneId_;
};

}  // namespace ui
