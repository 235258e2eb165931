/*
 * Ends a turn: shows the drawing, tells how its lines are getting on, and offers a title, friends,
 * saving and the way home. takeTurnResult has to come before the view loads, because viewDidLoad
 * sets up the picture and the progress sentence from what it stored. Section 0 holds the title row
 * under that sentence, section 1 the rows for `artists`. A save that passes canSavePicture ends in
 * one alert, and while that alert is up canSavePicture is false, so repeated key presses do not
 * write more files.
 */
#include "screens/FinishedSketchViewController.h"

#include <ctime>

#include "drawing/TurnLineSink.h"
#include "model/SampleData.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/lists/TableView.h"
#include "platform/views/ImageView.h"
#include "platform/core/Utf8.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "screens/ListMessage.h"
#include "screens/NewFile.h"
#include "screens/PictureFileName.h"
#include "screens/PicturesFolder.h"
#include "screens/RowStyles.h"
#include "screens/SessionSetupTableViewController.h"
#include "screens/TitleRow.h"

namespace {
// Text for an alert's one line: any bytes, with every control character
// shown as an escape, newline and tab too.
std::string oneLine(std::string_view text) {
    std::string line;
    // Newline and tab are replaced here in case the escaping leaves them as they are: a line break
    // between "a" and "b" comes out as the four characters \x0A between them, and the text stays
    // on one line.
    for (char c : ui::escapedForTerminal(text)) {
        if (c == '\n') line += "\\x0A";
        else if (c == '\t') line += "\\x09";
        else line += c;
    }
    return line;
}
}  // namespace

// Null `lines` means the turn is sent nowhere: no progress sentence is shown, and goHome leaves
// without asking.
void FinishedSketchViewController::takeTurnResult(std::shared_ptr<const ui::Image> picture,
                                                  std::shared_ptr<TurnLineSink> lines) {
    image = std::move(picture);
    lineSink = std::move(lines);
}

void FinishedSketchViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    auto picture = imageView.lock();
    picture->setImage(image);
    applySketchFrameStyle(*picture);
    applyRoundButtonStyle(*homeButton.lock(), *view());
    artists = readSampleData<Artist>("friends2");
    // The sentence's label stays and follows the sink: choices made in the
    // table meanwhile are kept.
    progressLabel_ = makeListMessageLabel(lineSink ? lineSink->progress() : std::nullopt);
    // A label here means the sink gave a sentence, so lineSink is not null inside. If it had none
    // at load, no handler is set and no sentence appears later.
    if (progressLabel_) {
        // The screen owns a share of the sink and the sink keeps the handler, so a strong capture
        // would close a ring and neither would be freed.
        std::weak_ptr<FinishedSketchViewController> self = sharedAs<FinishedSketchViewController>();
        lineSink->setProgressHandler([self] {
            auto screen = self.lock();
            if (!screen) return;
            // When the sink has no sentence any more, the last one stays on the label.
            if (const auto sentence = screen->lineSink->progress()) screen->progressLabel_->setText(*sentence);
        });
    }
}

void FinishedSketchViewController::goHome(const std::shared_ptr<ui::Object>&) {
    // No sink counts as nothing unsent, so the screen closes at once.
    const std::size_t unsent = lineSink ? lineSink->linesUnsent() : 0;
    if (unsent == 0) return popToFirstScreen();
    // One unsent line gives "1 line is", three give "3 lines are"; the alert's sentence continues
    // from there.
    const std::string lines = std::to_string(unsent) + (unsent == 1 ? " line is" : " lines are");
    auto alert = ui::AlertController::alertControllerWithTitle(
        "Not all sent", lines + " not on the sketch server yet. Tenlines sends them as soon as it answers, while "
                                "it runs; quitting now loses them.",
        ui::AlertControllerStyle::Alert);
    std::weak_ptr<FinishedSketchViewController> self = sharedAs<FinishedSketchViewController>();
    alert->addAction(ui::AlertAction::actionWithTitle("Go home", ui::AlertActionStyle::Default,
                                                      [self](const ui::AlertAction&) {
                                                          if (auto screen = self.lock()) screen->popToFirstScreen();
                                                      }));
    alert->addAction(ui::AlertAction::actionWithTitle("Stay", ui::AlertActionStyle::Default));
    presentViewController(alert, true);
}

bool FinishedSketchViewController::canSavePicture() const { return image && !presentedViewController(); }

std::vector<ui::KeyCommand> FinishedSketchViewController::keyCommands() {
    if (!canSavePicture()) return {};
    // The command holds a bare `this`, so it must not outlive the screen. savePicture tests
    // canSavePicture again, as the state may have changed since the list was made.
    return {{{"s", ui::KeyModifier::Control}, [this] { savePicture(nullptr); }}};
}

void FinishedSketchViewController::savePicture(const std::shared_ptr<ui::Object>&) {
    if (!canSavePicture()) return;
    const auto folder = savedPicturesFolder();
    // This reason is shown only when there is no folder. With one, savePictureIn puts its own
    // reason here and presents its own alert, so its result is not needed.
    std::string error = "no home folder is known: HOME is not set";
    if (folder) savePictureIn(*folder, error);
    else presentSaveAlert("Not saved", error);
}

std::optional<std::filesystem::path> FinishedSketchViewController::savePictureIn(const std::filesystem::path& folder,
                                                                                 std::string& error) {
    // Refused without an alert, since one may already be open; a direct caller learns the reason
    // from `error` alone.
    if (!canSavePicture()) {
        error = image ? "an alert is open" : "there is no drawing";
        return std::nullopt;
    }
    const std::string png = image->pngData();
    // This outcome stands when the PNG comes out empty: writeNewFile is then skipped, and the
    // reason given here is the one reported below.
    NewFileOutcome outcome{std::nullopt, "the drawing could not be made into a PNG"};
    if (!png.empty()) outcome = writeNewFile(folder, pictureFileStem(), ".png", png);
    if (outcome.path) {
        presentSaveAlert("Saved", outcome.path->string());
    } else {
        error = oneLine(outcome.error);
        presentSaveAlert("Not saved", error);
    }
    // The path goes back as it is; only the text in the alert is escaped.
    return outcome.path;
}

std::string FinishedSketchViewController::pictureFileStem() const {
    std::string name = safeFileName(titleText());
    // Tested after safeFileName, so a title it reduces to nothing also gets the fallback name.
    if (name.empty()) name = SessionSetupTableViewController::kUntitled;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return name + " " + fileNameTime(local);
}

void FinishedSketchViewController::presentSaveAlert(const std::string& title, const std::string& message) {
    // A path or a reason may hold any bytes; the alert shows them as one
    // line of text.
    auto alert = ui::AlertController::alertControllerWithTitle(title, oneLine(message),
                                                               ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default));
    presentViewController(alert, true);
}

void FinishedSketchViewController::popToFirstScreen() {
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

std::int64_t FinishedSketchViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

std::optional<std::string> FinishedSketchViewController::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    return section == 0 ? "Update title" : "Add sketch buddies to friends";
}

std::optional<double> FinishedSketchViewController::heightForHeaderInSection(ui::TableView&, std::int64_t section) {
    // Without a sentence, and for the buddies' section, no height of its own is given.
    if (section != 0 || !progressLabel_) return std::nullopt;
    return listMessageHeight(progressLabel_->text());
}

std::shared_ptr<ui::View> FinishedSketchViewController::viewForHeaderInSection(ui::TableView& table,
                                                                             std::int64_t section) {
    // The same label object is returned each time, which is how the progress handler's setText
    // reaches the header on screen.
    if (section == 0 && progressLabel_) return progressLabel_;
    return FriendPickerTableViewController::viewForHeaderInSection(table, section);
}

double FinishedSketchViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? 75.0 : 120.0;
}

std::int64_t FinishedSketchViewController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    if (section == 0) return 1;
    // If the buddies could not be read, their section is empty and the title row still works.
    return artists ? static_cast<std::int64_t>(artists->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FinishedSketchViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? textCellForIndexPath(indexPath) : friendCellForIndexPath(indexPath);
}
