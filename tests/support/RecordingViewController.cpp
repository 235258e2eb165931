/*
 * Makes its view in code, filling the main screen with one colour, so that a screen needs no
 * template and the log holds just the recorded calls.
 */
#include "support/RecordingViewController.h"

#include "platform/views/Screen.h"
#include "platform/views/View.h"

namespace test {

RecordingViewController::RecordingViewController(std::string name, std::shared_ptr<CallLog> log, ui::Color background)
    : name_(std::move(name)), log_(std::move(log)), background_(background) {}

void RecordingViewController::loadView() {
    auto view = ui::View::create(ui::Screen::mainScreen().bounds());
    view->setBackgroundColor(background_);
    setView(view);
}

}  // namespace test
