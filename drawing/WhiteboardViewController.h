#pragma once

#include <cstdint>
#include <memory>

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
class WhiteboardView;

// One drawing turn on the whiteboard (the root view): how many of the turn's
// lines are left, an undo budget, colour and width chosen in popovers, and,
// once the player confirms, the drawing rendered into a picture and handed
// to the finished-sketch screen.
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

    // Actions of the template.
    virtual void undo(const std::shared_ptr<ui::Object>& sender);
    virtual void finished(const std::shared_ptr<ui::Object>& sender);
    virtual void presentColorPicker(const std::shared_ptr<ui::Object>& sender);
    virtual void presentLineWidthPicker(const std::shared_ptr<ui::Object>& sender);

    // Titles the undo button "Undo (N)" with the undos left.
    virtual void resetUndoButton();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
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
    // The "Yep!" step: renders the canvas and pushes the finished screen.
    void finishTurn();
};
