#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/ColorPickerViewControllerDelegate.h"
#include "drawing/LineWidthPickerViewControllerDelegate.h"
#include "drawing/WhiteboardViewDelegate.h"
#include "platform/controllers/PopoverPresentationController.h"
#include "platform/controllers/ViewController.h"

namespace ui {
class BarButtonItem;
class Button;
class Label;
}  // namespace ui
class Line;
class TurnLineSink;
class WhiteboardView;

// One drawing turn on the whiteboard (the root view): how many of the turn's
// lines are left, an undo budget, colour and width chosen in popovers, and,
// once the player confirms, the drawing rendered into a picture and handed
// to the finished-sketch screen. In shared mode it draws beneath the turn
// the lines already on the sketch, and tells a sink of each of the turn's
// lines once no undo can take it back.
class WhiteboardViewController : public ui::ViewController,
                                 public WhiteboardViewDelegate,
                                 public ui::PopoverPresentationControllerDelegate,
                                 public ColorPickerViewControllerDelegate,
                                 public LineWidthPickerViewControllerDelegate {
public:
    // Lines a turn is meant to have; shown, never enforced.
    static constexpr std::int64_t kLineAllowance = 10;
    static constexpr std::int64_t kUndoBudget = 3;
    static constexpr double kButtonCornerRadius = 10.0;
    // Identifiers of the template's scenes the turn makes: the two pickers
    // and the finished-sketch screen.
    static constexpr const char* kColorPickerScene = "colorPicker";
    static constexpr const char* kLineWidthPickerScene = "lineWidthPicker";
    static constexpr const char* kFinishedScene = "finishedViewController";

    std::weak_ptr<ui::BarButtonItem> colorPickerButton;
    std::weak_ptr<ui::BarButtonItem> lineWidthButton;
    std::weak_ptr<ui::Label> instructionLabel;
    std::weak_ptr<ui::Button> submitButton;
    std::weak_ptr<ui::Button> undoButton;
    // The bar button the popover being presented points at.
    std::weak_ptr<ui::BarButtonItem> presentingBarButtonItem;
    std::int64_t remainingUndoCount = kUndoBudget;
    // Set before the view loads. The lines already on the sketch, in the
    // canvas's space, handed to it beneath the turn's.
    std::vector<std::shared_ptr<const Line>> baseLines;
    // Set before the view loads: told of the turn's lines as they become
    // final and of the confirmation. Null (the default) hands on nothing.
    std::shared_ptr<TurnLineSink> lineSink;

    // Actions of the template.
    virtual void undo(const std::shared_ptr<ui::Object>& sender);
    virtual void finished(const std::shared_ptr<ui::Object>& sender);
    virtual void presentColorPicker(const std::shared_ptr<ui::Object>& sender);
    virtual void presentLineWidthPicker(const std::shared_ptr<ui::Object>& sender);

    // Titles the undo button "Undo (N)" with the undos left.
    virtual void resetUndoButton();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Ctrl+Z does what a tap on the undo button does, while it is enabled.
    std::vector<ui::KeyCommand> keyCommands() override;
    // The turn draws on its root view, so the template must make it a canvas.
    std::string rootViewProblem(const ui::View& root) const override;

    void didDrawLine(const std::shared_ptr<Line>& line) override;
    void didPickColor(const ui::Color& color) override;
    void didPickLineWidth(std::int64_t width) override;

    void prepareForPopoverPresentation(ui::PopoverPresentationController& popover) override;
    // None: the pickers stay popovers on a narrow screen.
    ui::ModalPresentationStyle adaptivePresentationStyleForPresentationController(
        ui::PresentationController& controller) override;

private:
    WhiteboardView& canvas();
    // Presents the template screen `identifier` as a popover on `anchor`.
    template <class Picker>
    void presentPicker(const char* identifier, const std::weak_ptr<ui::BarButtonItem>& anchor);
    // The "Yep!" step: gives lineSink the lines not given yet and tells it
    // the turn is confirmed, renders the canvas and pushes the finished screen.
    void finishTurn();
    // Gives lineSink the lines that no undo left can take.
    void handOnFinalLines();
    // Gives lineSink, oldest first, those of the first `count` lines it was
    // not given yet.
    void handOnLines(std::size_t count);

    // How many of the canvas's first lines lineSink was given.
    std::size_t linesHandedOn_ = 0;
};
