#include "drawing/WhiteboardViewController.h"

#include <algorithm>
#include <string>

#include "drawing/ColorPickerViewController.h"
#include "drawing/LineWidthPickerViewController.h"
#include "drawing/TurnResultScreen.h"
#include "drawing/TurnLineSink.h"
#include "drawing/WhiteboardView.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageContext.h"
#include "platform/views/Label.h"

// The template load refuses any other root view (rootViewProblem).
WhiteboardView& WhiteboardViewController::canvas() { return static_cast<WhiteboardView&>(*view()); }

// An empty string means the root is accepted. Subclasses of WhiteboardView pass too, and canvas()
// relies on this check for its unchecked cast.
std::string WhiteboardViewController::rootViewProblem(const ui::View& root) const {
    return dynamic_cast<const WhiteboardView*>(&root) ? "" : "needs a WhiteboardView as its root view";
}

void WhiteboardViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    canvas().setDelegate(sharedAs<WhiteboardViewDelegate>());
    if (!baseLines.empty()) canvas().setBaseLines(baseLines);
    for (const auto& button : {submitButton.lock(), undoButton.lock()}) {
        button->layer().setCornerRadius(kButtonCornerRadius);
        button->setClipsToBounds(true);
    }
    resetUndoButton();
}

void WhiteboardViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
}

std::vector<ui::KeyCommand> WhiteboardViewController::keyCommands() {
    auto button = undoButton.lock();
    if (!isViewLoaded() || !button || !button->isEnabled()) return {};
    return {{{"z", ui::KeyModifier::Control},
             [button] { button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); }}};
}

void WhiteboardViewController::resetUndoButton() {
    undoButton.lock()->setTitle("Undo (" + std::to_string(remainingUndoCount) + ")", ui::ControlStateFlag::Normal);
}

void WhiteboardViewController::undo(const std::shared_ptr<ui::Object>&) {
    // A line handed on is never taken back. While undos are left the last
    // line was not handed on (see handOnFinalLines); after the turn was
    // confirmed, and the player came back to it, it may have been.
    if (lineSink && !canvas().lines().empty() && linesHandedOn_ == canvas().lines().size()) return;
    if (!canvas().undo()) return;
    --remainingUndoCount;
    resetUndoButton();
    undoButton.lock()->setEnabled(remainingUndoCount > 0);
    handOnFinalLines();
}

void WhiteboardViewController::didDrawLine(const std::shared_ptr<Line>&) {
    const auto remaining = std::max<std::int64_t>(0, kLineAllowance - static_cast<std::int64_t>(canvas().lines().size()));
    instructionLabel.lock()->setText(std::to_string(remaining) + " lines left. your turn!");
    handOnFinalLines();
}

void WhiteboardViewController::handOnFinalLines() {
    // Undo takes the last line, one per undo while undos are left, so a line
    // with at least remainingUndoCount lines after it can no longer be taken:
    // the first n - r of n lines with r undos left. None of them becomes
    // takeable again: a draw adds a line after each and spends no undo, and
    // an undo takes one line after each and spends one. So the lines handed
    // on stay among the first n - r, and the line an undo takes (the n-th,
    // with r >= 1) was never handed on.
    const auto finalCount = static_cast<std::int64_t>(canvas().lines().size()) - remainingUndoCount;
    if (finalCount > 0) handOnLines(static_cast<std::size_t>(finalCount));
}

void WhiteboardViewController::handOnLines(std::size_t count) {
    if (!lineSink) return;
    const auto& lines = canvas().lines();
    for (; linesHandedOn_ < count; ++linesHandedOn_) lineSink->lineFinal(lines[linesHandedOn_]);
}

// Affects the next line only: the canvas copies colour and width into a line when its touch
// begins.
void WhiteboardViewController::didPickColor(const ui::Color& color) { canvas().setCurrentColor(color); }

void WhiteboardViewController::didPickLineWidth(std::int64_t width) { canvas().setCurrentLineWidth(width); }

void WhiteboardViewController::prepareForPopoverPresentation(ui::PopoverPresentationController& popover) {
    popover.setBarButtonItem(presentingBarButtonItem.lock());
    popover.setPermittedArrowDirections(ui::PopoverArrowDirectionFlag::Any);
}

ui::ModalPresentationStyle WhiteboardViewController::adaptivePresentationStyleForPresentationController(
    ui::PresentationController&) {
    return ui::ModalPresentationStyle::None;
}

template <class Picker>
void WhiteboardViewController::presentPicker(const char* identifier, const std::weak_ptr<ui::BarButtonItem>& anchor) {
    auto picker = std::dynamic_pointer_cast<Picker>(storyboard()->instantiateViewControllerWithIdentifier(identifier));
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    picker->popoverPresentationController()->setDelegate(sharedAs<ui::PopoverPresentationControllerDelegate>());
    picker->delegate = sharedAs<typename Picker::Delegate>();
    // Set before presenting, because prepareForPopoverPresentation reads it to anchor the popover.
    presentingBarButtonItem = anchor;
    presentViewController(picker, true);
}

void WhiteboardViewController::presentColorPicker(const std::shared_ptr<ui::Object>&) {
    presentPicker<ColorPickerViewController>(kColorPickerScene, colorPickerButton);
}

void WhiteboardViewController::presentLineWidthPicker(const std::shared_ptr<ui::Object>&) {
    presentPicker<LineWidthPickerViewController>(kLineWidthPickerScene, lineWidthButton);
}

void WhiteboardViewController::finished(const std::shared_ptr<ui::Object>&) {
    auto alert = ui::AlertController::alertControllerWithTitle("Heads up!", "Are you sure you're done?",
                                                               ui::AlertControllerStyle::Alert);
    // The alert is held by the screen while shown; the handler must not hold
    // the alert or this screen for ever.
    std::weak_ptr<WhiteboardViewController> self = sharedAs<WhiteboardViewController>();
    alert->addAction(ui::AlertAction::actionWithTitle("Yep!", ui::AlertActionStyle::Default, [self](const ui::AlertAction&) {
        if (auto controller = self.lock()) controller->finishTurn();
    }));
    // Without a handler, this choice leaves the turn and its drawing untouched.
    alert->addAction(ui::AlertAction::actionWithTitle("Nope!", ui::AlertActionStyle::Default));
    presentViewController(alert, true);
}

void WhiteboardViewController::finishTurn() {
    // Confirmed, every line is final.
    handOnLines(canvas().lines().size());
    if (lineSink) lineSink->turnConfirmed();
    // The template load made sure the scene's controller is one.
    auto finishedScreen = storyboard()->instantiateViewControllerWithIdentifier(kFinishedScene);
    const auto root = view();
    ui::GraphicsBeginImageContextWithOptions(root->frame().size, true, 0);
    root->layer().renderInContext(*ui::GraphicsGetCurrentContext());
    auto picture = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    std::dynamic_pointer_cast<TurnResultScreen>(finishedScreen)->takeTurnResult(std::move(picture), lineSink);
    navigationController()->pushViewController(finishedScreen, true);
}
