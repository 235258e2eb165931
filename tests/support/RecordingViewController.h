#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controllers/ViewController.h"
#include "platform/core/Color.h"

namespace test {

// The calls screens received, in order, as "NAME CALL" ("feed viewWillAppear").
using CallLog = std::vector<std::string>;

// A screen with a plain coloured view that writes its loading and
// appearance calls to a log it shares with other screens.
class RecordingViewController : public ui::ViewController {
public:
    RecordingViewController(std::string name, std::shared_ptr<CallLog> log,
                            ui::Color background = ui::Color::whiteColor());
    static std::shared_ptr<RecordingViewController> create(std::string name, std::shared_ptr<CallLog> log,
                                                           ui::Color background = ui::Color::whiteColor()) {
        return std::make_shared<RecordingViewController>(std::move(name), std::move(log), background);
    }

    const std::string& name() const { return name_; }

    void loadView() override;
    void viewDidLoad() override { record("viewDidLoad"); }
    void viewWillAppear(bool) override { record("viewWillAppear"); }
    void viewDidAppear(bool) override { record("viewDidAppear"); }
    void viewWillDisappear(bool) override { record("viewWillDisappear"); }
    void viewDidDisappear(bool) override { record("viewDidDisappear"); }

private:
    void record(const std::string& call) { log_->push_back(name_ + " " + call); }

    std::string name_;
    std::shared_ptr<CallLog> log_;
    ui::Color background_;
};

}  // namespace test
