/*
 * Loads a controller's root view on first request and keeps the view's back pointer to its
 * controller in step with ownership.
 */
#include "platform/ViewController.h"

#include "platform/Screen.h"
#include "platform/Storyboard.h"
#include "platform/View.h"

namespace ui {

ViewController::~ViewController() {
    // The view may outlive this controller; clear its raw pointer unless another controller has
    // since taken it.
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) setView(View::create(Screen::mainScreen().bounds()));
        // view_ is already set here, so viewDidLoad can call view() without loading again.
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(const std::shared_ptr<View>& view) {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = view;
    if (view_) view_->setViewController(this);
}

void ViewController::loadView() {
    if (auto board = storyboard()) board->loadViewForController(*this);
}

void ViewController::setStoryboardScene(const std::shared_ptr<Storyboard>& storyboard, std::string sceneId) {
    storyboard_ = storyboard;
    sceneId_ = std::move(sceneId);
}

Responder* ViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }

}  // namespace ui
