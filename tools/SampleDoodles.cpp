/*
 * Holds a set of hand-placed drawings and returns them in a map from picture path to drawing
 * function. A caller looks up a path and passes a pen to the function it finds, which issues
 * strokes through small helpers for outlines, fills, stars, clouds and water. Those helpers work
 * out points in canvas space, where y grows downwards, and leave the wobble to the pen. The pen's
 * current colour and width are the only state that passes between calls, so a drawing picks them
 * before the strokes they are meant for. Strokes are kept in order and later ones lie over earlier
 * ones, so fills mostly come before their outlines and backgrounds before the things in front.
 */
#include "tools/SampleDoodles.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "drawing/Palette.h"
#include "tools/DoodlePen.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::Size;

// Angles start at the positive x axis and, as y points down, grow clockwise on screen: kPi / 2
// points down and -kPi / 2 up. A start of kPi with a sweep of kPi is therefore the upper half of
// an ellipse, and a start of 0 with the same sweep the lower half.
constexpr double kPi = std::numbers::pi;
// The whiteboard's three line widths.
constexpr double kThin = 3, kMedium = 6, kThick = 9;

// Palette items by what the sketches use them for.
constexpr int kYellow = 3, kAmber = 4, kOrange = 5, kRed = 6, kCrimson = 7, kPink = 8,
              kMagenta = 10, kPurple = 12, kViolet = 13, kIndigo = 14, kBlue = 16, kSky = 17, kTeal = 18,
              kAqua = 19, kGreen = 21, kLeaf = 22;

// Black is the whiteboard's colour before any is chosen.
void useInk(DoodlePen& pen, double width) {
    pen.setColor(ui::Color::blackColor());
    pen.setWidth(width);
}

// The choice stays in the pen until the next one. Helpers that choose paint themselves, disc() and
// sea(), leave their last colour and width behind, so a caller has to choose again before its next
// stroke.
void usePaint(DoodlePen& pen, int item, double width) {
    pen.setColor(paletteColor(item));
    pen.setWidth(width);
}

// Corners of a polygon around an ellipse, or around the part of it from
// `start` over `sweep` radians (closed by the chord), canvas space.
std::vector<Point> ellipseOutline(Point centre, Size radii, double start = 0, double sweep = 2 * kPi) {
    std::vector<Point> corners;
    constexpr int kCorners = 32;
    // Runs to kCorners inclusive so that the last corner lies exactly at the end of the sweep. For
    // centre (70, 560), radii 48 and the upper half, i = 0 gives (22, 560), i = 16 the top (70,
    // 512) and i = 32 (118, 560). Over a full turn the last corner falls on the first again.
    for (int i = 0; i <= kCorners; ++i) {
        const double angle = start + sweep * i / kCorners;
        corners.push_back({centre.x + std::cos(angle) * radii.width, centre.y + std::sin(angle) * radii.height});
    }
    return corners;
}

// The part of a convex polygon between heights `top` and `bottom`, canvas space.
std::vector<Point> sliceBetween(const std::vector<Point>& outline, double top, double bottom) {
    // Clips against one horizontal line, keeping the side where keep(y) holds.
    auto clip = [](const std::vector<Point>& polygon, double limit, bool below) {
        // With y growing downwards, `below` keeps the larger y values. A corner exactly on the
        // limit counts as inside for both directions, so neighbouring slices share their border.
        auto inside = [&](Point p) { return below ? p.y >= limit : p.y <= limit; };
        std::vector<Point> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            // The index wraps round, so the edge from the last corner back to the first is clipped
            // too and the outline need not repeat its first corner. An empty polygon never enters
            // the loop, so the modulo by its size is not reached.
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) kept.push_back(a);
            if (inside(a) != inside(b)) {
                // The division cannot be by zero: one end is inside and the other is not, so their
                // heights differ. For an edge from (0, 100) to (10, 300) and limit 200, t is 0.5
                // and the new corner is (5, 200).
                const double t = (limit - a.y) / (b.y - a.y);
                kept.push_back({a.x + (b.x - a.x) * t, limit});
            }
        }
        return kept;
    };
    // The first pass drops what lies above `top`, the second what lies under `bottom` from the
    // result. An outline wholly outside the two heights comes back empty.
    return clip(clip(outline, top, true), bottom, false);
}

std::vector<Point> rectOutline(const Rect& rect) {
    return {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}};
}

// Takes its own copy of the corners, so the caller's list does not gain the closing point. The
// list must not be empty, because front() needs a first corner.
void closedShape(DoodlePen& pen, std::vector<Point> corners) {
    corners.push_back(corners.front());
    pen.polyline(corners);
}

void box(DoodlePen& pen, const Rect& rect) { closedShape(pen, rectOutline(rect)); }

void circle(DoodlePen& pen, Point centre, double radius) { pen.ellipse(centre, {radius, radius}); }

// A filled disc: scribbled in `fill`, outlined in `outline`.
void disc(DoodlePen& pen, Point centre, double radius, int fill, int outline) {
    // Fill first, outline second, so the outline covers the ragged ends of the passes. The passes
    // are 5 apart under a pen 6 wide and so overlap into a nearly solid colour. Afterwards the pen
    // is left with the outline colour and the thin width.
    usePaint(pen, fill, kMedium);
    pen.scribble(ellipseOutline(centre, {radius, radius}), 5, -0.5);
    usePaint(pen, outline, kThin);
    circle(pen, centre, radius);
}

// A wavy line from x0 to x1 around height y.
void wave(DoodlePen& pen, double x0, double x1, double y, double amplitude, double wavelength, double phase = 0) {
    std::vector<Point> points;
    // Samples four points per wavelength: with phase 0 these are the middle, the lowest point on
    // screen, the middle and the highest. The limit lies a quarter wave past x1 so that the line
    // reaches x1 or slightly beyond: from 30 to 150 with wavelength 70 the step is 17.5 and the
    // last point is at 152.5. The wavelength must be positive, or x would never pass the limit.
    for (double x = x0; x < x1 + wavelength / 4; x += wavelength / 4)
        points.push_back({x, y + amplitude * std::sin(2 * kPi * (x - x0) / wavelength + phase)});
    pen.curve(points);
}

// A gull seen from afar: two arcs meeting at `centre`.
void bird(DoodlePen& pen, Point centre, double span) {
    // `span` is the reach of one wing, so the bird is twice that wide. With span 14 at (110, 215)
    // the wing tips are at x 96 and 124, and the arcs rise to about y 207.
    pen.curve({{centre.x - span, centre.y - span * 0.2},
               {centre.x - span * 0.5, centre.y - span * 0.55},
               {centre.x, centre.y},
               {centre.x + span * 0.5, centre.y - span * 0.55},
               {centre.x + span, centre.y - span * 0.2}});
}

// A five-pointed star in one stroke.
void star(DoodlePen& pen, Point centre, double radius) {
    std::vector<Point> corners;
    for (int i = 0; i <= 5; ++i) {
        // Starts at the top and moves on by 144 degrees, which skips one tip each time and gives
        // the crossing lines of a pentagram. The sixth corner, i = 5, is two full turns on and
        // closes the star at its first tip.
        const double angle = -kPi / 2 + i * 4 * kPi / 5;
        corners.push_back({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
    }
    pen.polyline(corners);
}

// `count` straight rays between two distances from `centre`, spread evenly
// over `sweep` radians from `start`.
void rays(DoodlePen& pen, Point centre, double inner, double outer, int count, double start, double sweep) {
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the first and last ray on the two ends of the sweep. A single
        // ray would make that 0 / 0, so it goes to the middle instead. Over a full turn the first
        // and last ray would coincide, so such a sweep needs one ray more than should be seen.
        const double angle = start + sweep * (count == 1 ? 0.5 : static_cast<double>(i) / (count - 1));
        pen.polyline({{centre.x + std::cos(angle) * inner, centre.y + std::sin(angle) * inner},
                      {centre.x + std::cos(angle) * outer, centre.y + std::sin(angle) * outer}});
    }
}

// A puffy cloud outline, `width` wide, its flat base at `base`.
void cloud(DoodlePen& pen, double left, double base, double width) {
    // Heights scale with the width: for width 120, h is 48 and the highest point given lies 1.1 *
    // 48, about 53, above the base. The curve ends on its first point, which draws the flat base.
    const double h = width * 0.4;
    pen.curve({{left, base},
               {left + width * 0.05, base - h * 0.55},
               {left + width * 0.25, base - h * 0.7},
               {left + width * 0.4, base - h * 1.1},
               {left + width * 0.62, base - h * 0.95},
               {left + width * 0.78, base - h * 0.6},
               {left + width * 0.97, base - h * 0.4},
               {left + width, base},
               {left, base}});
}

// The sea as rows of waves in blues, from `top` down.
void sea(DoodlePen& pen, double top, int rows) {
    const int blues[] = {kSky, kBlue, kTeal, kIndigo, kAqua};
    // The rows overrun x 0 and 375, the ends that full-width lines such as the city's street have,
    // so no wave stops short of them. The wavelength grows by 8 and the phase by 1.3 radians per
    // row, which keeps the crests from lining up. The modulo must match the number of blues; with
    // five rows from 535, as under the sailboat, every blue is used once and the last row is at
    // 623.
    for (int row = 0; row < rows; ++row) {
        usePaint(pen, blues[row % 5], row % 2 == 0 ? kMedium : kThin);
        wave(pen, -10, 385, top + row * 22, 5, 60 + row * 8, row * 1.3);
    }
}

// --- Finished sketches -----------------------------------------------------

void lighthouse(DoodlePen& pen) {
    // The sun going down behind the sea, left of the rock.
    usePaint(pen, kOrange, kMedium);
    // The fill's radius is 48 against 50 for the outline, because a stroke reaches half its width
    // past the points it runs through. Most filled shapes below are inset in the same way, so
    // change a fill and its outline together.
    pen.scribble(ellipseOutline({70, 560}, {48, 48}, kPi, kPi), 5, 0.3);
    usePaint(pen, kRed, kThin);
    pen.ellipse({70, 560}, {50, 50}, kPi, kPi);
    // Dusk clouds and the first stars.
    usePaint(pen, kMagenta, kThin);
    wave(pen, 30, 150, 110, 3, 70);
    usePaint(pen, kPink, kThin);
    wave(pen, 230, 350, 140, 3, 80);
    wave(pen, 40, 120, 150, 2, 60);
    usePaint(pen, kYellow, kThin);
    star(pen, {60, 60}, 9);
    star(pen, {310, 70}, 7);
    star(pen, {255, 40}, 5);

    // The tower: a tapering outline with two red bands.
    auto left = [](double y) { return 172 - (y - 255) * 14 / 250; };
    // The mirror image of `left`: both walls move out 14 points over 250 points of height. At y
    // 255 they stand at 172 and 203, 31 apart; at y 505 at 158 and 217, 59 apart.
    auto right = [](double y) { return 203 + (y - 255) * 14 / 250; };
    // Takes its corners from the two wall lines, so a band keeps to the slant of the tower at
    // whatever height it is put.
    auto band = [&](double top, double bottom) {
        return std::vector<Point>{{left(top), top}, {right(top), top}, {right(bottom), bottom}, {left(bottom), bottom}};
    };
    usePaint(pen, kCrimson, kThick);
    pen.scribble(band(300, 345), 7, 0);
    pen.scribble(band(400, 445), 7, 0);
    useInk(pen, kMedium);
    pen.polyline({{left(520), 520}, {left(255), 255}, {right(255), 255}, {right(520), 520}});
    pen.polyline({{160, 255}, {215, 255}});
    // The lantern with its light, and the roof.
    usePaint(pen, kYellow, kThick);
    pen.scribble(rectOutline({172, 217, 31, 36}), 6, 0);
    useInk(pen, kThin);
    box(pen, {170, 215, 35, 40});
    usePaint(pen, kCrimson, kMedium);
    pen.scribble({{168, 213}, {187.5, 190}, {207, 213}}, 5, 0);
    useInk(pen, kMedium);
    closedShape(pen, {{164, 215}, {187.5, 186}, {211, 215}});
    usePaint(pen, kYellow, kThin);
    // The beams are mirrored about x 187.5, the middle of the lantern: 165 pairs with 210 and 20
    // with 355. On either side they open from 15 points apart at the lantern to 84 at the far end.
    pen.polyline({{165, 228}, {20, 196}});
    pen.polyline({{165, 243}, {20, 280}});
    pen.polyline({{210, 228}, {355, 196}});
    pen.polyline({{210, 243}, {355, 280}});
    useInk(pen, kThin);
    pen.polyline({{180, 512}, {180, 488}, {195, 488}, {195, 512}});

    // The rock it stands on, and the sea.
    useInk(pen, kMedium);
    pen.curve({{110, 568}, {135, 530}, {175, 512}, {235, 514}, {270, 535}, {290, 568}});
    useInk(pen, kThin);
    pen.polyline({{150, 540}, {165, 528}});
    pen.polyline({{230, 540}, {248, 530}});
    pen.polyline({{200, 550}, {214, 540}});
    // The top row swings between y 570 and 580, just under the ends of the rock at 568 and the
    // flat side of the sun at 560.
    sea(pen, 575, 4);
    // The pen still holds the blue of the last sea row, so ink has to be chosen again for the
    // gulls.
    useInk(pen, kThin);
    bird(pen, {110, 215}, 14);
    bird(pen, {275, 165}, 10);
}

void cat(DoodlePen& pen) {
    // The night outside the window: the moon and stars.
    usePaint(pen, kYellow, kMedium);
    pen.scribble(ellipseOutline({268, 190}, {30, 30}), 5, 0.4);
    usePaint(pen, kAmber, kThin);
    star(pen, {90, 160}, 8);
    star(pen, {140, 230}, 6);
    star(pen, {300, 255}, 6);
    // The window: frame and bars, curtains at the sides.
    useInk(pen, kMedium);
    box(pen, {40, 120, 295, 340});
    pen.polyline({{40, 290}, {335, 290}});
    // The upright bar stops at 322 because the cat's head begins at 358 - 31 = 327. A fill does
    // not erase what is under it for certain, so a line meant to pass behind something is ended
    // before it.
    pen.polyline({{187, 120}, {187, 322}});
    usePaint(pen, kPink, kThick);
    pen.curve({{48, 115}, {62, 190}, {52, 270}, {70, 340}, {58, 460}});
    pen.curve({{327, 115}, {313, 190}, {323, 270}, {305, 340}, {317, 460}});
    // The sill.
    usePaint(pen, kAmber, kThick);
    // The sill's height is where the cat's body ends: centre 430 plus radius 42 is 472. Moving one
    // means moving the other, or the cat no longer sits on it.
    pen.polyline({{18, 472}, {357, 472}});
    useInk(pen, kThin);
    pen.polyline({{24, 486}, {351, 486}});

    // The cat, facing us: body, head, ears, tail.
    usePaint(pen, kOrange, kThick);
    pen.scribble(ellipseOutline({190, 430}, {50, 38}), 8, 1.2);
    pen.scribble(ellipseOutline({190, 358}, {28, 26}), 8, 1.2);
    useInk(pen, kMedium);
    pen.ellipse({190, 430}, {54, 42});
    circle(pen, {190, 358}, 31);
    pen.polyline({{166, 340}, {162, 305}, {186, 328}});
    pen.polyline({{194, 328}, {218, 305}, {214, 340}});
    // The tail starts at the right edge of the body and hangs past the sill at 472, down to 555.
    pen.curve({{240, 450}, {275, 465}, {285, 505}, {268, 540}, {282, 555}});
    // Its face.
    usePaint(pen, kGreen, kMedium);
    pen.ellipse({178, 353}, {5, 6});
    pen.ellipse({202, 353}, {5, 6});
    usePaint(pen, kPink, kMedium);
    closedShape(pen, {{186, 365}, {194, 365}, {190, 371}});
    useInk(pen, kThin);
    pen.curve({{180, 376}, {185, 380}, {190, 374}, {195, 380}, {200, 376}});
    // The whiskers are mirrored about x 190, the line the cat is centred on: 172 pairs with 208
    // and 142 with 238.
    pen.polyline({{172, 368}, {142, 362}});
    pen.polyline({{172, 373}, {144, 378}});
    pen.polyline({{208, 368}, {238, 362}});
    pen.polyline({{208, 373}, {236, 378}});

    // A ball of wool on the floor, its thread trailing off.
    usePaint(pen, kMagenta, kMedium);
    circle(pen, {95, 590}, 30);
    usePaint(pen, kPurple, kThin);
    pen.curve({{72, 575}, {95, 568}, {118, 585}});
    pen.curve({{70, 597}, {95, 590}, {120, 603}});
    pen.curve({{80, 615}, {100, 610}, {114, 620}});
    usePaint(pen, kMagenta, kThin);
    // The loose thread begins on the edge of the ball: (124, 598) is 29 right of and 8 below its
    // centre, a distance of about 30, which is the radius.
    pen.curve({{124, 598}, {170, 630}, {220, 600}, {270, 625}, {320, 610}});
}

void house(DoodlePen& pen) {
    // Sun and a cloud.
    disc(pen, {70, 110}, 32, kYellow, kAmber);
    usePaint(pen, kYellow, kMedium);
    // Seven rays over 225 degrees stand 37.5 degrees apart, from about 17 degrees above the
    // right-hand side, round underneath, to about 28 degrees above the left. The top of the sun
    // stays free. They begin 10 points outside the disc, whose radius is 32.
    rays(pen, {70, 110}, 42, 60, 7, -0.3, kPi * 1.25);
    usePaint(pen, kSky, kMedium);
    cloud(pen, 200, 150, 120);

    // The house: walls, roof, chimney with smoke.
    useInk(pen, kMedium);
    // The chimney comes before the roof so that the roof is drawn over its feet. The roof edge
    // passes x 190 at about y 302 and x 212 at about 327, while the feet reach down to 318 and
    // 338, inside the roof.
    pen.polyline({{190, 318}, {190, 268}, {212, 268}, {212, 338}});
    usePaint(pen, kViolet, kThin);
    pen.curve({{201, 255}, {190, 235}, {210, 215}, {195, 190}, {215, 165}});
    usePaint(pen, kCrimson, kMedium);
    pen.scribble({{60, 362}, {145, 262}, {230, 362}}, 7, 0);
    closedShape(pen, {{45, 365}, {145, 250}, {245, 365}});
    useInk(pen, kMedium);
    // The walls end at 365 + 195 = 560, the same height as the door at 470 + 90. The ground line
    // further down swings between 560 and 566 and so just meets them.
    box(pen, {60, 365, 170, 195});
    // Door and windows.
    usePaint(pen, kAmber, kMedium);
    box(pen, {125, 470, 40, 90});
    circle(pen, {156, 518}, 3);
    // The windows are 36 wide and sit 18 points in from either wall: 78 - 60 on the left and 230 -
    // 212 on the right.
    for (double x : {78.0, 176.0}) {
        usePaint(pen, kTeal, kThin);
        pen.scribble(rectOutline({x + 2, 402, 32, 36}), 6, 0.8);
        usePaint(pen, kBlue, kMedium);
        box(pen, {x, 400, 36, 40});
    }

    // The apple tree beside it.
    usePaint(pen, kAmber, kThick);
    pen.curve({{282, 562}, {288, 500}, {286, 430}});
    pen.curve({{312, 562}, {306, 500}, {310, 430}});
    usePaint(pen, kLeaf, kThick);
    pen.scribble(ellipseOutline({298, 375}, {54, 58}), 8, 1.0);
    usePaint(pen, kGreen, kMedium);
    pen.curve({{250, 420}, {236, 385}, {250, 345}, {275, 318}, {305, 312}, {338, 330}, {352, 370},
               {345, 412}, {320, 432}, {275, 432}, {250, 420}});
    usePaint(pen, kCrimson, kMedium);
    circle(pen, {280, 365}, 6);
    circle(pen, {318, 352}, 6);
    circle(pen, {305, 400}, 6);
    // The ground.
    usePaint(pen, kLeaf, kMedium);
    wave(pen, 10, 365, 563, 3, 90);
}

void waves(DoodlePen& pen) {
    disc(pen, {300, 95}, 30, kOrange, kRed);
    useInk(pen, kThin);
    bird(pen, {250, 170}, 14);
    bird(pen, {300, 200}, 10);

    // The big wave rolls in from the right and breaks to the left: its body
    // coloured in, stripes of water following its face, the crest curling
    // over into a spiral, and spray off the lip.
    usePaint(pen, kSky, kThick);
    // The outline is not convex, but its left and right sides each run steadily downwards, so a
    // level line meets it just once on either side. That is why the passes are at angle 0;
    // slanting ones could bridge the hollow face of the wave.
    pen.scribble({{40, 610}, {92, 520}, {120, 420}, {132, 330}, {150, 272}, {185, 242}, {260, 300}, {330, 420},
                  {375, 500}, {375, 625}, {40, 625}},
                 8, 0);
    const int stripes[] = {kBlue, kAqua, kIndigo};
    for (int stripe = 0; stripe < 3; ++stripe) {
        const double dx = 45.0 * (stripe + 1);
        usePaint(pen, stripes[stripe], stripe == 1 ? kThin : kMedium);
        // The shift is full at the foot and shrinks towards the lip, so the stripes fan out below
        // and draw together above. The first, with dx 45, runs from x 85 at the foot to 197.5 at
        // the top; the third, with dx 135, from 175 to 242.5. The 0.3 also lowers the top of the
        // later stripes.
        pen.curve({{40 + dx, 615}, {92 + dx, 525}, {120 + dx * 0.9, 425}, {140 + dx * 0.7, 335}, {175 + dx * 0.5, 280 + dx * 0.3}});
    }
    usePaint(pen, kIndigo, kThick);
    // One stroke comes in from the right, over the top and down the front, then turns inwards to
    // end the spiral at (90, 282).
    pen.curve({{385, 520}, {330, 410}, {260, 295}, {185, 235}, {115, 222}, {68, 252}, {62, 305}, {95, 330},
               {122, 308}, {112, 280}, {90, 282}});
    usePaint(pen, kBlue, kMedium);
    pen.curve({{130, 325}, {122, 420}, {94, 520}, {38, 615}});
    usePaint(pen, kAqua, kThin);
    pen.curve({{40, 220}, {52, 205}, {68, 210}});
    pen.curve({{28, 250}, {38, 238}, {52, 242}});
    pen.curve({{70, 190}, {84, 176}, {100, 182}});

    // A surfer riding down the face.
    useInk(pen, kThin);
    circle(pen, {152, 420}, 7);
    pen.polyline({{152, 428}, {150, 458}});
    pen.polyline({{128, 436}, {150, 440}, {172, 430}});
    pen.polyline({{138, 480}, {150, 458}, {164, 478}});
    usePaint(pen, kOrange, kMedium);
    pen.polyline({{122, 482}, {182, 492}});

    sea(pen, 625, 2);
}

void rocket(DoodlePen& pen) {
    usePaint(pen, kYellow, kThin);
    const Point stars[] = {{40, 60}, {120, 140}, {60, 300}, {330, 260}, {300, 420}, {45, 470}, {330, 520}, {210, 90}};
    // Stars 0, 3 and 6 get the larger radius 9, the others 6.
    for (std::size_t i = 0; i < std::size(stars); ++i) star(pen, stars[i], i % 3 == 0 ? 9 : 6);
    // The moon with craters, and a ringed planet.
    disc(pen, {300, 115}, 45, kYellow, kAmber);
    usePaint(pen, kAmber, kThin);
    circle(pen, {285, 100}, 9);
    circle(pen, {315, 135}, 6);
    circle(pen, {300, 85}, 4);
    usePaint(pen, kPurple, kMedium);
    circle(pen, {80, 215}, 24);
    usePaint(pen, kMagenta, kThin);
    // The -0.35 does not tilt the ring; it only moves the place where the stroke starts and ends.
    // That place is near the right end, at about x 121, clear of the planet, whose edge is at 104.
    pen.ellipse({80, 215}, {44, 10}, -0.35, 2 * kPi);

    // The rocket: nose, body, window, fins.
    usePaint(pen, kCrimson, kMedium);
    pen.scribble({{166, 305}, {187, 262}, {208, 305}}, 5, 0);
    useInk(pen, kMedium);
    pen.curve({{160, 470}, {158, 380}, {164, 310}, {187, 252}, {210, 310}, {216, 380}, {214, 470}});
    pen.polyline({{160, 470}, {214, 470}});
    pen.polyline({{163, 308}, {211, 308}});
    usePaint(pen, kTeal, kThick);
    // The pen is 9 wide, so radius 13 plus half of that reaches 17.5, just within the blue rim of
    // radius 18.
    pen.scribble(ellipseOutline({187, 355}, {13, 13}), 6, 0.7);
    usePaint(pen, kBlue, kMedium);
    circle(pen, {187, 355}, 18);
    usePaint(pen, kCrimson, kMedium);
    // The fins mirror each other about x 187, the rocket's middle: 160 pairs with 214 and 128 with
    // 246.
    closedShape(pen, {{160, 415}, {128, 482}, {160, 468}});
    closedShape(pen, {{214, 415}, {246, 482}, {214, 468}});

    // Flames and exhaust.
    usePaint(pen, kRed, kMedium);
    pen.curve({{163, 478}, {170, 520}, {178, 505}, {187, 565}, {196, 505}, {204, 520}, {211, 478}});
    usePaint(pen, kYellow, kMedium);
    pen.curve({{175, 480}, {181, 512}, {187, 530}, {193, 512}, {199, 480}});
    usePaint(pen, kViolet, kThin);
    circle(pen, {160, 595}, 20);
    circle(pen, {205, 615}, 26);
    circle(pen, {150, 640}, 16);
}

void sunflower(DoodlePen& pen) {
    // Stem and leaves.
    usePaint(pen, kGreen, kThick);
    // The stem ends at y 305, just under the seed head, and is drawn first so that the downward
    // petal, which spans y 300 to 358, comes over it.
    pen.curve({{190, 650}, {182, 520}, {194, 420}, {190, 305}});
    // `side` is -1 for the left leaf and 1 for the right and mirrors the x offsets. The left leaf
    // sits lower: it runs from (186, 500) to (91, 460), the right one from (190, 440) to (285,
    // 400).
    for (double side : {-1.0, 1.0}) {
        const Point base{188 + side * 2, side < 0 ? 500.0 : 440.0};
        const Point tip{base.x + side * 95, base.y - 40};
        usePaint(pen, kLeaf, kMedium);
        // The angle follows the leaf: rising 40 over 95 points is about 0.4 radians, negative to
        // the right because y points down. The passes therefore run along the leaf, not across it.
        pen.scribble({{base.x + side * 15, base.y - 5}, {base.x + side * 50, base.y - 35}, {tip.x - side * 12, tip.y + 4},
                      {base.x + side * 55, base.y - 5}},
                     6, -side * 0.4);
        usePaint(pen, kGreen, kMedium);
        pen.curve({base, {base.x + side * 40, base.y - 42}, tip, {base.x + side * 55, base.y + 5}, base});
        usePaint(pen, kGreen, kThin);
        pen.polyline({base, {tip.x - side * 15, tip.y + 3}});
    }

    // Petals around the seed head.
    const Point head{190, 260};
    for (int i = 0; i < 12; ++i) {
        const double angle = i * 2 * kPi / 12;
        const Point direction{std::cos(angle), std::sin(angle)};
        // The petal's direction turned a quarter clockwise on screen, so `out` and `across` form a
        // pair of axes that turns with the petal. For i = 3 the direction is straight down, and
        // at(68, 14) is (190 - 14, 260 + 68) = (176, 328).
        const Point side{-direction.y, direction.x};
        auto at = [&](double out, double across) {
            return Point{head.x + direction.x * out + side.x * across, head.y + direction.y * out + side.y * across};
        };
        usePaint(pen, i % 2 == 0 ? kYellow : kAmber, kMedium);
        // The petal is left open towards the middle. Its two ends lie about 41 points from the
        // centre, where the ring of radius 42 drawn at the end covers them.
        pen.curve({at(40, -10), at(68, -14), at(98, 0), at(68, 14), at(40, 10)});
    }
    usePaint(pen, kAmber, kThick);
    pen.scribble(ellipseOutline(head, {40, 40}), 7, 0.2);
    // Seeds in a spiral from the middle.
    useInk(pen, kThin);
    std::vector<Point> spiral;
    for (int step = 0; step <= 40; ++step) {
        // 3.2 turns in 40 steps make 28.8 degrees a step, or 12.5 steps a turn. The radius grows
        // by 0.8 a step, so the windings lie 10 points apart and the spiral ends at radius 32,
        // inside the ring.
        const double turn = step / 40.0 * 3.2 * 2 * kPi;
        spiral.push_back({head.x + std::cos(turn) * step * 0.8, head.y + std::sin(turn) * step * 0.8});
    }
    pen.curve(spiral);
    circle(pen, head, 42);

    // A bee on its way, and some grass.
    useInk(pen, kThin);
    // The flight path loops once and stops at x 135, just short of the bee's body, which starts at
    // 155 - 18 = 137.
    pen.curve({{20, 140}, {60, 90}, {95, 120}, {70, 150}, {50, 120}, {90, 80}, {135, 95}});
    usePaint(pen, kYellow, kThick);
    pen.scribble(ellipseOutline({155, 92}, {18, 12}), 6, 1.3);
    useInk(pen, kMedium);
    pen.polyline({{151, 80}, {151, 104}});
    pen.polyline({{161, 81}, {161, 103}});
    usePaint(pen, kSky, kThin);
    pen.ellipse({148, 72}, {8, 12});
    pen.ellipse({162, 72}, {8, 12});
    usePaint(pen, kLeaf, kMedium);
    for (double x : {60.0, 250.0, 320.0})
        pen.polyline({{x - 20, 640}, {x - 14, 610}, {x, 640}, {x + 6, 600}, {x + 14, 640}, {x + 24, 615}, {x + 28, 640}});
}

void sailboat(DoodlePen& pen) {
    disc(pen, {65, 90}, 32, kYellow, kAmber);
    usePaint(pen, kIndigo, kThin);
    cloud(pen, 180, 120, 110);
    cloud(pen, 270, 200, 80);
    useInk(pen, kThin);
    bird(pen, {95, 200}, 12);
    bird(pen, {130, 230}, 9);
    bird(pen, {300, 320}, 11);

    // Sails, mast, flag, hull.
    usePaint(pen, kYellow, kThin);
    // Passes 9 apart under a pen 3 wide leave white between them, so the sails look hatched, while
    // the hull, with passes 7 apart and a pen 9 wide, looks solid.
    pen.scribble({{194, 215}, {194, 455}, {296, 455}}, 9, 0.5);
    usePaint(pen, kOrange, kMedium);
    closedShape(pen, {{194, 200}, {194, 460}, {302, 460}});
    usePaint(pen, kSky, kThin);
    pen.scribble({{180, 230}, {180, 455}, {100, 455}}, 9, -0.5);
    usePaint(pen, kBlue, kMedium);
    closedShape(pen, {{182, 215}, {182, 460}, {95, 460}});
    useInk(pen, kMedium);
    // The mast runs at x 188, midway between the straight edges of the sails at 182 and 194, and
    // stands on the top of the hull at 470.
    pen.polyline({{188, 470}, {188, 180}});
    usePaint(pen, kPink, kMedium);
    closedShape(pen, {{190, 180}, {222, 190}, {190, 200}});
    usePaint(pen, kCrimson, kThick);
    pen.scribble({{95, 474}, {280, 474}, {252, 516}, {122, 516}}, 7, 0);
    useInk(pen, kMedium);
    closedShape(pen, {{88, 470}, {287, 470}, {256, 520}, {119, 520}});

    sea(pen, 535, 5);
}

void coffee(DoodlePen& pen) {
    // Sleepy z's: it is Monday.
    useInk(pen, kThin);
    pen.polyline({{250, 110}, {275, 110}, {250, 135}, {275, 135}});
    pen.polyline({{285, 70}, {305, 70}, {285, 90}, {305, 90}});
    pen.polyline({{312, 40}, {326, 40}, {312, 54}, {326, 54}});
    // Steam.
    usePaint(pen, kPurple, kMedium);
    for (double x : {150.0, 185.0, 220.0})
        pen.curve({{x, 300}, {x - 12, 270}, {x + 8, 240}, {x - 10, 210}, {x + 5, 180}});

    // The mug, its colour, a heart on it, the coffee, the handle.
    usePaint(pen, kBlue, kThick);
    pen.scribble({{114, 345}, {254, 345}, {247, 515}, {121, 515}}, 9, 1.1);
    usePaint(pen, kPink, kMedium);
    // A pass goes straight from its first to its last meeting with the outline, so it would bridge
    // the notch of a true heart. A convex five-cornered shape stands in for it, and the curve
    // drawn next gives the heart its form.
    pen.scribble({{184, 462}, {164, 434}, {170, 418}, {198, 418}, {204, 434}}, 5, 0);
    usePaint(pen, kCrimson, kThin);
    pen.curve({{184, 470}, {162, 444}, {160, 422}, {172, 411}, {184, 422}, {196, 411}, {208, 422}, {206, 444},
               {184, 470}});
    usePaint(pen, kAmber, kMedium);
    pen.scribble(ellipseOutline({184, 330}, {66, 13}), 5, 0);
    useInk(pen, kMedium);
    pen.ellipse({184, 330}, {74, 18});
    // The sides start at the two ends of the rim just drawn: 184 - 74 = 110 and 184 + 74 = 258.
    pen.polyline({{110, 330}, {118, 520}, {250, 520}, {258, 330}});
    pen.curve({{257, 370}, {300, 368}, {312, 420}, {292, 466}, {251, 474}});
    // Saucer and table.
    useInk(pen, kMedium);
    // A sweep of kPi from 0 draws just the lower half, from (309, 528) through (184, 552) to (59,
    // 528): the front edge of the saucer, with no line across the mug.
    pen.ellipse({184, 528}, {125, 24}, 0, kPi);
    useInk(pen, kThin);
    pen.polyline({{15, 585}, {360, 585}});
    // Two coffee beans.
    for (const Point bean : {Point{60, 620}, Point{300, 625}}) {
        usePaint(pen, kAmber, kMedium);
        pen.ellipse(bean, {16, 11});
        useInk(pen, kThin);
        pen.curve({{bean.x - 12, bean.y - 2}, {bean.x, bean.y + 4}, {bean.x + 12, bean.y - 1}});
    }
}

void mountains(DoodlePen& pen) {
    // The sun coming up behind the peaks.
    usePaint(pen, kOrange, kMedium);
    pen.scribble(ellipseOutline({187, 330}, {70, 70}, kPi, kPi), 7, 0.2);
    usePaint(pen, kRed, kThin);
    pen.ellipse({187, 330}, {75, 75}, kPi, kPi);
    usePaint(pen, kAmber, kMedium);
    // The rays run from 194.4 to 345.6 degrees in steps of 25.2, so the fourth points straight up
    // and the outer ones stay a little above the horizontal.
    rays(pen, {187, 330}, 88, 125, 7, kPi * 1.08, kPi * 0.84);
    useInk(pen, kThin);
    bird(pen, {70, 150}, 13);
    bird(pen, {105, 120}, 9);
    bird(pen, {300, 140}, 11);

    // Three peaks, coloured in, with snow lines.
    const std::vector<std::vector<Point>> peaks = {
        {{0, 480}, {80, 330}, {150, 480}}, {{110, 480}, {200, 250}, {290, 480}}, {{240, 480}, {310, 300}, {375, 480}}};
    for (const auto& peak : peaks) {
        usePaint(pen, kViolet, kMedium);
        pen.scribble(peak, 6, 1.1);
    }
    useInk(pen, kMedium);
    // The skyline goes through the same three tips as the filled peaks, (80, 330), (200, 250) and
    // (310, 300), so the two sets of points have to change together.
    pen.polyline({{0, 480}, {80, 330}, {130, 410}, {200, 250}, {265, 405}, {310, 300}, {375, 420}});
    usePaint(pen, kSky, kThin);
    pen.polyline({{62, 365}, {72, 352}, {82, 365}, {92, 352}, {100, 362}});
    pen.polyline({{178, 305}, {190, 290}, {200, 305}, {210, 290}, {222, 305}});
    pen.polyline({{294, 340}, {304, 328}, {314, 340}, {322, 330}});

    // Green hills, pines and a river.
    usePaint(pen, kLeaf, kThin);
    pen.scribble({{0, 500}, {120, 470}, {375, 470}, {375, 667}, {0, 667}}, 9, 0.3);
    usePaint(pen, kGreen, kThick);
    pen.curve({{0, 500}, {120, 468}, {260, 482}, {375, 468}});
    usePaint(pen, kBlue, kThick);
    pen.curve({{200, 480}, {170, 530}, {230, 580}, {150, 640}, {170, 667}});
    for (const Point pine : {Point{40, 560}, Point{85, 600}, Point{300, 555}, Point{335, 610}}) {
        usePaint(pen, kTeal, kMedium);
        // One stroke draws the tree: up the trunk, round the upper tier, back to the top, round
        // the lower tier and in to the middle. For the pine at (40, 560) the trunk runs from y 600
        // to 520, the upper tier is 36 wide at 555 and the lower 48 wide at 582.
        pen.polyline({{pine.x, pine.y + 40}, {pine.x, pine.y - 40}, {pine.x - 18, pine.y - 5}, {pine.x + 18, pine.y - 5},
                      {pine.x, pine.y - 40}, {pine.x - 24, pine.y + 22}, {pine.x + 24, pine.y + 22}, {pine.x, pine.y - 5}});
    }
}

void balloon(DoodlePen& pen) {
    usePaint(pen, kSky, kMedium);
    cloud(pen, 20, 140, 100);
    cloud(pen, 270, 520, 90);
    usePaint(pen, kTeal, kThin);
    cloud(pen, 260, 90, 80);
    useInk(pen, kThin);
    bird(pen, {60, 330}, 12);
    bird(pen, {95, 360}, 9);

    // The envelope: round on top, tapering to the basket; three coloured
    // bands, the outline and two seams.
    const double taper = 0.707;
    // The arc starts 0.707 radians below the left end of the ellipse, goes over the top and stops
    // as far below the right end. It therefore runs from about (103, 335) to (271, 335), and the
    // two corners added next must come right before left to carry on clockwise.
    auto envelope = ellipseOutline({187, 250}, {110, 130}, kPi - taper, kPi + 2 * taper);
    envelope.push_back({205, 420});
    envelope.push_back({169, 420});
    usePaint(pen, kCrimson, kThick);
    // The three slices share the limits 200 and 285, so the bands meet without a gap. The outer
    // limits 110 and 430 lie beyond the envelope, which spans 120 to 420, and cut nothing off.
    pen.scribble(sliceBetween(envelope, 110, 200), 7, 0.25);
    usePaint(pen, kYellow, kThick);
    pen.scribble(sliceBetween(envelope, 200, 285), 7, -0.25);
    usePaint(pen, kBlue, kThick);
    pen.scribble(sliceBetween(envelope, 285, 430), 7, 0.25);
    useInk(pen, kMedium);
    // Only the outline needs the first corner repeated, since a curve ends at its last point;
    // sliceBetween() joins last to first by itself.
    envelope.push_back(envelope.front());
    pen.curve(envelope);
    useInk(pen, kThin);
    pen.curve({{187, 120}, {150, 250}, {174, 420}});
    pen.curve({{187, 120}, {224, 250}, {200, 420}});

    // Ropes and basket.
    useInk(pen, kThin);
    pen.polyline({{170, 420}, {166, 470}});
    pen.polyline({{204, 420}, {208, 470}});
    usePaint(pen, kAmber, kThick);
    pen.scribble(rectOutline({164, 472, 46, 40}), 8, 0);
    useInk(pen, kMedium);
    box(pen, {160, 470, 54, 46});

    usePaint(pen, kLeaf, kMedium);
    wave(pen, -10, 385, 630, 12, 250);
}

void fishbowl(DoodlePen& pen) {
    // The bowl and its water.
    useInk(pen, kMedium);
    // Starting 60 degrees above the right-hand side and sweeping 300 leaves a gap of 60 at the
    // top. Its ends are at x 112 and 262 and y 270, where the flat ellipse drawn next, with radius
    // 76, forms the rim.
    pen.ellipse({187, 400}, {150, 150}, -kPi / 3, kPi * 5 / 3);
    pen.ellipse({187, 270}, {76, 12});
    usePaint(pen, kSky, kThin);
    // wave() may run past its end: here the last point is at x 297.5. At this height the glass is
    // at about 303, so the water stays inside the bowl.
    wave(pen, 85, 290, 305, 4, 50);
    useInk(pen, kThin);
    pen.polyline({{15, 552}, {360, 552}});

    // Gravel and weed on the bottom.
    usePaint(pen, kYellow, kThick);
    pen.scribble({{95, 505}, {280, 505}, {245, 535}, {130, 535}}, 7, 0);
    usePaint(pen, kGreen, kMedium);
    pen.curve({{110, 505}, {100, 470}, {118, 440}, {104, 410}});
    pen.curve({{250, 505}, {262, 470}, {246, 430}, {260, 395}, {250, 370}});
    usePaint(pen, kLeaf, kMedium);
    pen.curve({{268, 505}, {278, 475}, {270, 450}});

    // The big fish and a small one.
    usePaint(pen, kOrange, kThick);
    pen.scribble(ellipseOutline({175, 400}, {44, 26}), 7, 1.2);
    usePaint(pen, kRed, kMedium);
    pen.ellipse({175, 400}, {50, 30});
    closedShape(pen, {{224, 400}, {258, 376}, {254, 424}});
    pen.curve({{165, 372}, {180, 356}, {195, 372}});
    useInk(pen, kMedium);
    circle(pen, {145, 393}, 4);
    usePaint(pen, kPurple, kMedium);
    pen.ellipse({235, 330}, {20, 11});
    // The tail joins the left end of the body, 235 - 20 = 215, so the small fish faces right,
    // while the big one has its tail on the right and its eye on the left.
    closedShape(pen, {{215, 330}, {200, 320}, {200, 340}});

    // Bubbles.
    usePaint(pen, kTeal, kThin);
    circle(pen, {128, 370}, 6);
    circle(pen, {120, 348}, 8);
    circle(pen, {130, 322}, 5);
    circle(pen, {256, 310}, 5);
}

void city(DoodlePen& pen) {
    // Moon and stars over the roofs.
    usePaint(pen, kYellow, kMedium);
    // The arc runs from 63 to 297 degrees and leaves the right side open. The curve after it bends
    // through the inside from the lower end to the upper one, which makes a crescent.
    pen.ellipse({300, 100}, {36, 36}, kPi * 0.35, kPi * 1.3);
    pen.curve({{308, 136}, {285, 115}, {282, 85}, {300, 64}});
    usePaint(pen, kYellow, kThin);
    for (const Point s : {Point{50, 70}, Point{120, 130}, Point{200, 60}, Point{40, 210}, Point{240, 180}, Point{340, 230}})
        star(pen, s, 6);

    // Six buildings, coloured in, with lit windows.
    const Rect buildings[] = {{15, 380, 60, 260}, {75, 300, 70, 340}, {145, 420, 55, 220},
                              {200, 260, 65, 380}, {265, 350, 50, 290}, {315, 410, 50, 230}};
    // Shades go with buildings by index, so both arrays must have the same length. The buildings
    // stand wall to wall from x 15 to 365 and end at y 640, for instance 380 + 260 and 300 + 340,
    // just above the street at 645.
    const int shades[] = {kIndigo, kPurple, kViolet, kIndigo, kPurple, kViolet};
    for (std::size_t i = 0; i < std::size(buildings); ++i) {
        usePaint(pen, shades[i], kThick);
        pen.scribble(rectOutline(buildings[i]), 8, 1.3);
        useInk(pen, kMedium);
        box(pen, buildings[i]);
    }
    const Point windows[] = {{30, 410}, {30, 470}, {92, 330}, {118, 330}, {92, 400}, {118, 460}, {160, 450},
                             {215, 290}, {240, 290}, {215, 360}, {240, 430}, {280, 380}, {330, 440}, {330, 500}};
    usePaint(pen, kYellow, kThick);
    // The windows come after the buildings so that they lie on top. With a pen 9 wide, a lit patch
    // reaches about 4.5 points beyond the 16 by 22 rectangle on every side.
    for (const Point w : windows) pen.scribble(rectOutline({w.x, w.y, 16, 22}), 5, 0);
    // An antenna with a light, and the street.
    useInk(pen, kThin);
    pen.polyline({{232, 260}, {232, 215}});
    usePaint(pen, kRed, kMedium);
    circle(pen, {232, 210}, 5);
    useInk(pen, kThick);
    pen.polyline({{0, 645}, {375, 645}});
}

void cactus(DoodlePen& pen) {
    disc(pen, {300, 95}, 38, kYellow, kOrange);
    usePaint(pen, kAmber, kThick);
    pen.polyline({{10, 560}, {365, 560}});

    // The tall one, with two arms.
    usePaint(pen, kLeaf, kThick);
    pen.scribble(rectOutline({78, 250, 42, 280}), 8, 0);
    // The arms get upright passes, at kPi / 2, where the trunk gets level ones: in a shape 22
    // wide, that makes a few long passes instead of many short turns.
    pen.scribble(rectOutline({44, 330, 22, 70}), 7, kPi / 2);
    pen.scribble(rectOutline({132, 290, 22, 80}), 7, kPi / 2);
    usePaint(pen, kGreen, kMedium);
    // A single stroke goes up the left side, round the left arm, over the top, round the right arm
    // and down. It is open at the bottom, where both ends at y 530 meet the rim of the pot.
    pen.curve({{76, 530}, {74, 420}, {48, 415}, {40, 380}, {42, 330}, {56, 320}, {68, 332}, {70, 385}, {76, 385},
               {76, 270}, {99, 242}, {122, 270}, {122, 360}, {130, 360}, {132, 295}, {144, 282}, {156, 295},
               {154, 360}, {140, 395}, {122, 400}, {122, 530}});
    // The round one, flowering.
    usePaint(pen, kLeaf, kThick);
    pen.scribble(ellipseOutline({200, 470}, {40, 55}), 8, 0.3);
    usePaint(pen, kGreen, kMedium);
    pen.ellipse({200, 470}, {45, 60});
    usePaint(pen, kPink, kMedium);
    // Five small ellipses, 72 degrees apart, around (200, 406), close to the top of the plant at
    // 470 - 60 = 410.
    for (int i = 0; i < 5; ++i) pen.ellipse({200 + 9 * std::cos(i * 2 * kPi / 5), 406 + 6 * std::sin(i * 2 * kPi / 5)}, {8, 6});
    // The prickly pear, three pads.
    const std::pair<Point, Size> pads[] = {{{300, 470}, {30, 55}}, {{272, 385}, {20, 32}}, {{326, 392}, {18, 28}}};
    for (const auto& [centre, radii] : pads) {
        usePaint(pen, kAqua, kMedium);
        pen.scribble(ellipseOutline(centre, {radii.width - 4, radii.height - 4}), 5, 1.4);
        usePaint(pen, kTeal, kMedium);
        pen.ellipse(centre, radii);
    }

    // Pots.
    for (const double x : {99.0, 200.0, 300.0}) {
        usePaint(pen, kOrange, kThick);
        // The pots come after the plants, so their rims are drawn over the feet. The three x
        // values are the middles of the plants: 99 is halfway across the trunk, which spans 78 to
        // 120.
        pen.scribble({{x - 34, 534}, {x + 34, 534}, {x + 26, 596}, {x - 26, 596}}, 8, 0);
        usePaint(pen, kRed, kMedium);
        closedShape(pen, {{x - 40, 530}, {x + 40, 530}, {x + 30, 600}, {x - 30, 600}});
    }
    // Faces: they are friends.
    useInk(pen, kThin);
    for (const Point face : {Point{99, 300}, Point{200, 470}, Point{300, 470}}) {
        circle(pen, {face.x - 9, face.y}, 3);
        circle(pen, {face.x + 9, face.y}, 3);
        pen.curve({{face.x - 10, face.y + 12}, {face.x, face.y + 19}, {face.x + 10, face.y + 12}});
    }
}

void snowman(DoodlePen& pen) {
    usePaint(pen, kSky, kThin);
    const Point flakes[] = {{40, 80}, {110, 160}, {320, 60}, {260, 140}, {50, 300}, {335, 280}, {70, 450}, {320, 430}};
    for (const Point flake : flakes) star(pen, flake, 8);

    // Three snowballs on the snow.
    usePaint(pen, kBlue, kMedium);
    wave(pen, -10, 385, 590, 8, 200);
    useInk(pen, kMedium);
    // The lower two balls touch at y 415: 500 - 85 and 350 + 65. The head ends at 280, five points
    // above the middle ball, and the scarf drawn later covers that gap.
    circle(pen, {187, 500}, 85);
    circle(pen, {187, 350}, 65);
    circle(pen, {187, 232}, 48);
    // Hat, scarf, face, buttons, arms.
    useInk(pen, kThick);
    pen.scribble(rectOutline({162, 140, 50, 50}), 7, 0);
    pen.polyline({{140, 190}, {234, 190}});
    usePaint(pen, kCrimson, kThick);
    pen.curve({{148, 280}, {187, 295}, {228, 280}});
    pen.polyline({{210, 288}, {222, 340}, {238, 336}, {226, 284}});
    useInk(pen, kMedium);
    circle(pen, {170, 222}, 4);
    circle(pen, {204, 222}, 4);
    usePaint(pen, kOrange, kMedium);
    closedShape(pen, {{185, 236}, {225, 246}, {186, 248}});
    useInk(pen, kThin);
    pen.curve({{165, 255}, {187, 266}, {209, 255}});
    useInk(pen, kMedium);
    for (const double y : {330.0, 365.0, 400.0}) circle(pen, {187, y}, 5);
    usePaint(pen, kAmber, kMedium);
    // The arms start just inside the middle ball, about 61 points from its centre against a radius
    // of 65. The short twigs begin on the arms: at x 82 the left arm is at about y 305.
    pen.polyline({{128, 335}, {60, 290}});
    pen.polyline({{82, 305}, {74, 280}});
    pen.polyline({{246, 335}, {315, 285}});
    pen.polyline({{292, 302}, {305, 278}});
}

// --- Half-drawn sketches that invitations show ------------------------------

void treePreview(DoodlePen& pen) {
    usePaint(pen, kAmber, kThick);
    pen.curve({{172, 560}, {180, 460}, {176, 380}});
    pen.curve({{205, 560}, {198, 460}, {204, 380}});
    usePaint(pen, kGreen, kMedium);
    pen.curve({{150, 385}, {110, 350}, {118, 280}, {170, 240}, {230, 250}});
    usePaint(pen, kLeaf, kMedium);
    wave(pen, 20, 355, 565, 3, 90);
}

void facePreview(DoodlePen& pen) {
    useInk(pen, kMedium);
    pen.ellipse({187, 320}, {105, 130});
    usePaint(pen, kBlue, kMedium);
    circle(pen, {150, 300}, 12);
    circle(pen, {224, 300}, 12);
}

void bicyclePreview(DoodlePen& pen) {
    useInk(pen, kMedium);
    circle(pen, {100, 430}, 60);
    circle(pen, {280, 430}, 60);
    usePaint(pen, kCrimson, kMedium);
    // The frame begins and ends at (100, 430), the centre of the first wheel.
    pen.polyline({{100, 430}, {165, 330}, {260, 330}, {190, 430}, {100, 430}});
}

void kitePreview(DoodlePen& pen) {
    usePaint(pen, kMagenta, kMedium);
    closedShape(pen, {{250, 90}, {310, 170}, {250, 290}, {190, 170}});
    usePaint(pen, kYellow, kThin);
    pen.polyline({{250, 90}, {250, 290}});
    pen.polyline({{190, 170}, {310, 170}});
    useInk(pen, kThin);
    pen.curve({{250, 290}, {220, 360}, {250, 420}, {200, 500}, {150, 560}});
}

void castlePreview(DoodlePen& pen) {
    usePaint(pen, kLeaf, kMedium);
    wave(pen, -10, 385, 560, 4, 120);
    useInk(pen, kMedium);
    // The battlements step between 330 and 350 every 20 points from x 80 to 180. The tower's walls
    // and the lower wall beside it end at y 560, the middle height of the ground line.
    pen.polyline({{80, 560}, {80, 330}, {100, 330}, {100, 350}, {120, 350}, {120, 330}, {140, 330}, {140, 350},
                  {160, 350}, {160, 330}, {180, 330}, {180, 560}});
    pen.polyline({{180, 400}, {300, 400}, {300, 560}});
}

void robotPreview(DoodlePen& pen) {
    useInk(pen, kMedium);
    box(pen, {120, 190, 135, 110});
    // The aerial ends at y 150, the lowest point of the lamp, whose centre is at 142 and radius 8.
    pen.polyline({{187, 190}, {187, 150}});
    usePaint(pen, kRed, kMedium);
    circle(pen, {187, 142}, 8);
    usePaint(pen, kTeal, kThick);
    box(pen, {145, 220, 30, 26});
}

void birdPreview(DoodlePen& pen) {
    usePaint(pen, kAmber, kThick);
    pen.curve({{0, 420}, {120, 405}, {250, 415}, {375, 395}});
    usePaint(pen, kSky, kMedium);
    pen.ellipse({195, 370}, {45, 32});
    circle(pen, {245, 330}, 22);
    usePaint(pen, kOrange, kMedium);
    closedShape(pen, {{265, 325}, {288, 333}, {265, 340}});
}

void umbrellaPreview(DoodlePen& pen) {
    usePaint(pen, kPurple, kMedium);
    pen.ellipse({187, 300}, {130, 110}, kPi, kPi);
    // The scalloped edge starts at the left end of the canopy, 187 - 130 = 57, and stops in the
    // middle at x 187, where the handle begins.
    pen.curve({{57, 300}, {80, 285}, {100, 300}, {125, 285}, {144, 300}, {165, 285}, {187, 300}});
    useInk(pen, kMedium);
    pen.curve({{187, 300}, {187, 460}, {190, 485}, {210, 490}, {220, 470}});
}

void trainPreview(DoodlePen& pen) {
    useInk(pen, kMedium);
    pen.polyline({{0, 500}, {375, 500}});
    usePaint(pen, kGreen, kMedium);
    box(pen, {200, 360, 130, 110});
    useInk(pen, kMedium);
    // The wheels reach down to 478 + 20 = 498, so their strokes meet the rail at y 500.
    circle(pen, {235, 478}, 20);
    circle(pen, {295, 478}, 20);
}

void flowerpotPreview(DoodlePen& pen) {
    usePaint(pen, kOrange, kMedium);
    closedShape(pen, {{120, 470}, {255, 470}, {235, 600}, {140, 600}});
    usePaint(pen, kGreen, kMedium);
    pen.curve({{187, 470}, {180, 400}, {195, 330}, {187, 280}});
    pen.curve({{186, 400}, {220, 370}, {250, 380}, {220, 400}, {186, 400}});
}

void islandPreview(DoodlePen& pen) {
    // The sea comes first so that the sand is drawn over the waves; the sand's ends at y 505 lie
    // between the two rows at 500 and 522.
    sea(pen, 500, 2);
    usePaint(pen, kYellow, kThick);
    pen.curve({{90, 505}, {140, 455}, {240, 450}, {290, 505}});
    usePaint(pen, kAmber, kThick);
    pen.curve({{195, 455}, {200, 380}, {220, 300}, {245, 250}});
}

}  // namespace

// The keys do more than name the pictures. The image tool finds a drawing by the path in a data
// file, fails if a path has no drawing or a drawing has no data file naming it, and seeds the pen
// from the same path. Renaming a key therefore needs the data changed as well and gives the
// picture a different wobble.
const std::map<std::string, DoodleDrawing>& sampleDoodles() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // iterators callers take from it stay valid.
    static const std::map<std::string, DoodleDrawing> doodles = {
        {"images/sketches/lighthouse.png", lighthouse},
        {"images/sketches/cat.png", cat},
        {"images/sketches/house.png", house},
        {"images/sketches/waves.png", waves},
        {"images/sketches/rocket.png", rocket},
        {"images/sketches/sunflower.png", sunflower},
        {"images/sketches/sailboat.png", sailboat},
        {"images/sketches/coffee.png", coffee},
        {"images/sketches/mountains.png", mountains},
        {"images/sketches/balloon.png", balloon},
        {"images/sketches/fishbowl.png", fishbowl},
        {"images/sketches/city.png", city},
        {"images/sketches/cactus.png", cactus},
        {"images/sketches/snowman.png", snowman},
        {"images/previews/tree.png", treePreview},
        {"images/previews/face.png", facePreview},
        {"images/previews/bicycle.png", bicyclePreview},
        {"images/previews/kite.png", kitePreview},
        {"images/previews/castle.png", castlePreview},
        {"images/previews/robot.png", robotPreview},
        {"images/previews/bird.png", birdPreview},
        {"images/previews/umbrella.png", umbrellaPreview},
        {"images/previews/train.png", trainPreview},
        {"images/previews/flowerpot.png", flowerpotPreview},
        {"images/previews/island.png", islandPreview},
    };
    return doodles;
}
