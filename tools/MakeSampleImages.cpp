// Draws every picture the sample data files name and writes them as PNG files
// under the same relative paths, so the shipped pictures can be made again:
//   make_sample_images RESOURCES_DIR OUT_DIR [CONTACT_SHEET.png]
// Sketches and invitation previews are doodles stroked with the whiteboard's
// own line renderer; avatars show each artist's initials; the check mark is
// the one the screens stroke over a selected avatar. The contact sheet shows
// all of them, at the size the screens show them, with their file names. The
// same resources give the same bytes on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/CheckMark.h"
#include "drawing/InitialsAvatar.h"
#include "drawing/LineRenderer.h"
#include "model/Artist.h"
#include "model/Invite.h"
#include "model/Line.h"
#include "model/SampleData.h"
#include "model/Sketch.h"
#include "platform/core/Bundle.h"
#include "platform/core/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"
#include "tools/DoodlePen.h"
#include "tools/SampleDoodles.h"

namespace {

namespace fs = std::filesystem;

// Sketches are stored one pixel per point of the whiteboard, the scale a
// picture read from an address has; at scale 2 they would be four times as
// large to ship for a little more sharpness.
constexpr double kSketchScale = 1;
// Avatars are shown 100 by 100 points; at scale 2 that is 200 by 200 pixels.
constexpr ui::Size kAvatarSize = kInitialsAvatarSize;
constexpr double kAvatarScale = 2;
// The screens stroke the check mark at the window's scale; its picture, for
// the contact sheet and the fuzz corpus' template, is stored at its size in
// points, one pixel each.
constexpr const char* kCheckMarkPath = "checkmark.png";


enum class PictureKind { Sketch, Preview, Avatar, CheckMark };

struct SamplePicture {
    std::string path;  // relative to the resources folder
    PictureKind kind;
    std::shared_ptr<const ui::Image> image;
    std::string note;  // shown under the file name on the contact sheet
    std::size_t lineCount = 0;  // strokes in a sketch
};

// A registered font; the pictures are not drawn in any other.
ui::Font requireFont(const std::string& name, double size) {
    auto font = ui::Font::fontWithName(name, size);
    if (!font) throw std::runtime_error("the font " + name + " is not registered");
    return *font;
}

// A picture drawn with `draw` into a fresh image context of `size` points.
template <typename Draw>
std::shared_ptr<const ui::Image> drawPicture(ui::Size size, bool opaque, double scale, Draw draw) {
    ui::GraphicsBeginImageContextWithOptions(size, opaque, scale);
    draw(*ui::GraphicsGetCurrentContext());
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

// FNV-1a: a seed per picture that does not depend on the order of drawing.
std::uint32_t seedFor(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

SamplePicture drawSketch(const std::string& path, PictureKind kind, const DoodleDrawing& doodle) {
    DoodlePen pen(seedFor(path));
    doodle(pen);
    auto image = drawPicture(kDoodleCanvas, true, kSketchScale, [&](ui::GraphicsContext& context) {
        context.setFillColor(ui::Color::whiteColor());
        context.fillRect({{0, 0}, kDoodleCanvas});
        for (const auto& line : pen.lines()) strokeLine(context, *line);
    });
    const std::size_t lineCount = pen.lines().size();
    return {path, kind, image, std::to_string(lineCount) + " lines", lineCount};
}

SamplePicture drawAvatar(const std::string& path, const std::string& initials, const ui::Color& background,
                         const ui::Font& font) {
    return {path, PictureKind::Avatar, drawInitialsAvatar(initials, background, font, kAvatarScale), initials};
}

SamplePicture drawCheckMarkPicture() {
    auto image = drawPicture(kCheckMarkSize, false, 1, [](ui::GraphicsContext& context) { drawCheckMark(context); });
    return {kCheckMarkPath, PictureKind::CheckMark, image, "over a selected avatar"};
}

// --- Reading the sample data -------------------------------------------------

// The records of a shipped data file, read as the application reads them;
// a file that holds none is an error here.
template <class Record>
std::vector<std::shared_ptr<Record>> readRecords(const std::string& file) {
    auto records = readSampleData<Record>(file);
    if (records.empty()) throw std::runtime_error(file + ".json holds no records");
    return records;
}

// The pictures the data files name, each once, in the order they are named.
std::vector<SamplePicture> drawNamedPictures() {
    std::vector<SamplePicture> pictures;
    std::set<std::string> named;
    std::set<std::string> doodlesUsed;
    const auto& doodles = sampleDoodles();
    auto drawDoodle = [&](const std::string& file, const std::string& path, PictureKind kind) {
        if (!named.insert(path).second) return std::optional<std::size_t>();
        auto doodle = doodles.find(path);
        if (doodle == doodles.end()) throw std::runtime_error(file + ".json names " + path + ", which has no doodle");
        doodlesUsed.insert(path);
        pictures.push_back(drawSketch(path, kind, doodle->second));
        return std::optional<std::size_t>(pictures.back().lineCount);
    };
    // A sketch record's "lines" is the number of strokes its picture has.
    for (const std::string file : {"feed", "feed2"}) {
        for (const auto& sketch : readRecords<Sketch>(file)) {
            const auto drawn = drawDoodle(file, sketch->url, PictureKind::Sketch);
            if (drawn && sketch->lines != static_cast<std::int64_t>(*drawn))
                throw std::runtime_error(file + ".json: the sketch " + sketch->url + " should have \"lines\": " +
                                         std::to_string(*drawn));
        }
    }
    for (const std::string file : {"invites", "invites2"})
        for (const auto& invite : readRecords<Invite>(file)) drawDoodle(file, invite->previewUrl, PictureKind::Preview);
    for (const auto& [path, doodle] : doodles)
        if (!doodlesUsed.count(path)) throw std::runtime_error("no data file names the doodle " + path);

    const ui::Font initialsFont = requireFont("System-Bold", 40);
    std::size_t avatarCount = 0;
    for (const std::string file : {"friends", "friends2"}) {
        for (const auto& artist : readRecords<Artist>(file)) {
            if (!named.insert(artist->iconUrl).second) continue;
            const std::string initials = initialsOf(artist->firstname, artist->lastname);
            const auto background = initialsAvatarColor(avatarCount++);
            pictures.push_back(drawAvatar(artist->iconUrl, initials, background, initialsFont));
        }
    }
    pictures.push_back(drawCheckMarkPicture());
    return pictures;
}

// --- Output ------------------------------------------------------------------

void writePicture(const SamplePicture& picture, const fs::path& outDirectory) {
    const fs::path file = outDirectory / picture.path;
    fs::create_directories(file.parent_path());
    if (!picture.image || !picture.image->writePNG(file)) throw std::runtime_error("cannot write " + file.string());
}

// --- The contact sheet ----------------------------------------------------------
// One section per kind of picture, each picture at the size a screen shows it
// with its file name and note below. All geometry is in sheet space (points,
// one pixel each).

constexpr double kSheetWidth = 1060, kSheetMargin = 20, kCellWidth = 170, kLabelHeight = 44, kHeadingHeight = 48;
constexpr ui::Size kThumbnail{150, 150 * kDoodleCanvas.height / kDoodleCanvas.width};

const SamplePicture& firstOfKind(const std::vector<SamplePicture>& pictures, PictureKind kind) {
    for (const auto& picture : pictures)
        if (picture.kind == kind) return picture;
    throw std::runtime_error("the contact sheet needs a picture that was not drawn");
}

// An avatar as the buddy rows show it, centred at the top of `area`: clipped
// round inside a mint ring; when `check` is given, under the dark overlay
// with the check mark in the middle.
void drawAvatarRing(ui::GraphicsContext& context, const ui::Image& avatar, const ui::Image* check, const ui::Rect& area) {
    const ui::Rect frame{area.midX() - kAvatarSize.width / 2, area.minY(), kAvatarSize.width, kAvatarSize.height};
    context.saveGState();
    context.clipToRoundedRect(frame, 50);
    context.drawImage(avatar, frame);
    if (check) {
        context.setFillColor({0.15, 0.23, 0.21, 0.5});
        context.fillRect(frame);
        const ui::Size size = check->size();
        context.drawImage(*check, {frame.midX() - size.width / 2, frame.midY() - size.height / 2, size.width, size.height});
    }
    context.restoreGState();
    context.setFillColor({0.6, 0.93, 0.85, 1.0});
    context.beginPath();
    context.addRoundedRect(frame, 50);
    context.addRoundedRect(frame.insetBy(4, 4), 46);
    context.fillPathEvenOdd();
}

// One picture in the picture part `area` of its cell, its label below.
void drawCell(ui::GraphicsContext& context, const std::vector<SamplePicture>& pictures, const SamplePicture& picture,
              const ui::Rect& area) {
    switch (picture.kind) {
    case PictureKind::Sketch:
    case PictureKind::Preview: {
        const ui::Rect frame{area.midX() - kThumbnail.width / 2, area.minY(), kThumbnail.width, kThumbnail.height};
        context.drawImage(*picture.image, frame);
        // The screens' sketch frame: a faint one-point border.
        context.setFillColor(ui::Color::blackColor().colorWithAlphaComponent(0.1));
        context.beginPath();
        context.addRect(frame);
        context.addRect(frame.insetBy(1, 1));
        context.fillPathEvenOdd();
        break;
    }
    case PictureKind::Avatar: drawAvatarRing(context, *picture.image, nullptr, area); break;
    case PictureKind::CheckMark:
        drawAvatarRing(context, *firstOfKind(pictures, PictureKind::Avatar).image, picture.image.get(), area);
        break;
    }
    const std::string label = fs::path(picture.path).filename().string() + "\n" + picture.note;
    context.drawText(label, requireFont("System", 12), ui::Color::darkGrayColor(),
                     {area.minX(), area.maxY() + 4, area.width(), kLabelHeight}, ui::TextAlignment::Center, 2);
}

// Lays out one section from `top` down and returns where it ends; draws it
// into `context` when one is given.
double drawSection(ui::GraphicsContext* context, const std::vector<SamplePicture>& pictures, double top,
                   const std::string& heading, std::initializer_list<PictureKind> kinds) {
    std::vector<const SamplePicture*> members;
    for (const auto& picture : pictures)
        if (std::find(kinds.begin(), kinds.end(), picture.kind) != kinds.end()) members.push_back(&picture);
    const bool sketches = *kinds.begin() == PictureKind::Sketch || *kinds.begin() == PictureKind::Preview;
    const double pictureHeight = sketches ? kThumbnail.height : kAvatarSize.height;
    const double rowHeight = pictureHeight + kLabelHeight + 12;
    const auto columns = static_cast<std::size_t>((kSheetWidth - 2 * kSheetMargin) / kCellWidth);
    if (context) {
        context->drawText(heading, requireFont("AmaticSC-Bold", 34), ui::Color::darkGrayColor(),
                          {kSheetMargin, top + 8, kSheetWidth - 2 * kSheetMargin, kHeadingHeight - 8},
                          ui::TextAlignment::Left, 1);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const ui::Rect area{kSheetMargin + (i % columns) * kCellWidth, top + kHeadingHeight + (i / columns) * rowHeight,
                                kCellWidth, pictureHeight};
            drawCell(*context, pictures, *members[i], area);
        }
    }
    const auto rows = (members.size() + columns - 1) / columns;
    return top + kHeadingHeight + rows * rowHeight;
}

// All sections top to bottom; returns the sheet's height.
double drawSections(ui::GraphicsContext* context, const std::vector<SamplePicture>& pictures) {
    double top = drawSection(context, pictures, 0, "Sketches", {PictureKind::Sketch});
    top = drawSection(context, pictures, top, "Invitation previews", {PictureKind::Preview});
    top = drawSection(context, pictures, top, "Avatars and the check mark", {PictureKind::Avatar, PictureKind::CheckMark});
    return top + kSheetMargin;
}

void writeContactSheet(const std::vector<SamplePicture>& pictures, const fs::path& file) {
    const double height = drawSections(nullptr, pictures);
    auto sheet = drawPicture({kSheetWidth, height}, true, 1, [&](ui::GraphicsContext& context) {
        context.setFillColor({0.95, 0.95, 0.94, 1});
        context.fillRect({0, 0, kSheetWidth, height});
        drawSections(&context, pictures);
    });
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    if (!sheet || !sheet->writePNG(file)) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_sample_images RESOURCES_DIR OUT_DIR [CONTACT_SHEET.png]\n");
        return 2;
    }
    const fs::path resources = argv[1], outDirectory = argv[2];
    ui::Bundle::mainBundle().setRoot(resources);
    for (const auto& problem : ui::FontRegistry::shared().registerFontsIn(resources / "fonts"))
        std::fprintf(stderr, "make_sample_images: %s\n", problem.c_str());
    try {
        const auto pictures = drawNamedPictures();
        for (const auto& picture : pictures) writePicture(picture, outDirectory);
        if (argc == 4) writeContactSheet(pictures, argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample_images: %s\n", error.what());
        return 1;
    }
    return 0;
}
