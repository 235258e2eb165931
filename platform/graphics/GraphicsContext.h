#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/graphics/Font.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Image;

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// A drawing context. Its user space is the coordinate space of whatever is
// being drawn: inside View::drawRect it is the view's own (bounds) space, in
// points; the device scale is applied underneath. The stroke state defaults to
// width 1, butt caps, miter joins and miter limit 10.
class GraphicsContext {
public:
    // Wraps a Cairo context without taking ownership (toolkit use only).
    explicit GraphicsContext(cairo_t* cairo);

    void saveGState();
    void restoreGState();
    void translateCTM(double dx, double dy);
    // Scales user space by `sx` and `sy` about its origin.
    void scaleCTM(double sx, double sy);
    void clipToRect(const Rect& rect);
    // The bounding box of the current clip, in user space.
    Rect clipBounds() const;
    void clipToRoundedRect(const Rect& rect, double radius);
    // Everything drawn until the matching end is composited with `alpha`.
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();

    void setStrokeColor(const Color& color);
    void setFillColor(const Color& color);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);

    void beginPath();
    void moveToPoint(Point p);
    void addLineToPoint(Point p);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double radius);
    void addEllipseInRect(const Rect& rect);
    void closePath();
    void strokePath();
    void fillPath();
    // Fills with the even-odd rule: a path inside another cuts a hole.
    void fillPathEvenOdd();

    void fillRect(const Rect& rect);
    // Draws `image` scaled into `rect`, snapped to whole device pixels; the
    // picture is resampled once per device size and then copied, so what it
    // paints does not depend on the clip.
    void drawImage(const Image& image, const Rect& rect);
    // The point of user space on the whole device pixel nearest `p`, as
    // drawImage snaps a picture's corner: a drawing placed there shows the
    // same pixels wherever it lies on the device.
    Point pointOnDevicePixel(Point p) const;
    // Draws `area` (user space) in square tiles of kTileSize device pixels
    // fixed to the area's device origin, each into a scratch surface of its
    // own, then copies the tiles that meet the current clip. `drawTile` gets a
    // context with this one's user space and the tile's rectangle in it; it
    // may skip what cannot reach that rectangle. Every pixel is thus computed
    // the same way however the clip cuts the area, so a partial repaint gives
    // exactly the pixels of a full one, which drawing straight through a clip
    // does not for antialiased paths.
    static constexpr int kTileSize = 64;
    // The tiles drawInTiles uses along one device axis: for an area whose near
    // edge lies at device coordinate `areaEdge`, the grid starts at device
    // pixel `origin`, and tiles `first` up to (not including) `last` meet the
    // span from `from` to `to` (device coordinates). Damage rounded out with
    // this covers whole tiles of what drawInTiles paints.
    struct TileSpan {
        int origin;
        int first;
        int last;
        // Where the first tile starts and the last one ends, in device pixels.
        int startPixel() const { return origin + first * kTileSize; }
        int endPixel() const { return origin + last * kTileSize; }
    };
    static TileSpan tilesCovering(double areaEdge, double from, double to);
    void drawInTiles(const Rect& area, const std::function<void(GraphicsContext& tile, const Rect& tileRect)>& drawTile);
    // Where a tile of drawInTiles lies: the transform from user space to the
    // tile's pixels. Tiles at one place hold the same pixels of the same
    // drawing wherever the area lies on the device, so a drawing can keep a
    // tile's pixels (TileRaster) and use them at that place again.
    struct TilePlace {
        double xx, yx, xy, yy, x0, y0;
        auto operator<=>(const TilePlace&) const = default;
    };
    // The place of the tile this context draws, in drawInTiles' `drawTile`;
    // absent in any other context.
    const std::optional<TilePlace>& tilePlace() const { return tilePlace_; }

    // Lays out `text` within the width of `rect`, wrapping onto at most
    // `numberOfLines` lines (0: no limit, ends elided at the limit) and centres
    // it vertically in `rect`.
    void drawText(const std::string& text, const Font& font, const Color& color, const Rect& rect,
                  TextAlignment alignment, int numberOfLines);
    // The size `text` needs when laid out as drawText does, at most `maxWidth`
    // wide (0: unbounded).
    static Size sizeOfText(const std::string& text, const Font& font, double maxWidth, int numberOfLines);
    // How many characters of `text` no font has a glyph for when laid out
    // on one line as drawText does (each would show as a box with its code).
    static int unknownGlyphCount(const std::string& text, const Font& font);

    cairo_t* cairo() const { return cairo_; }

private:
    friend class TileRaster;
    cairo_t* cairo_;
    Color fill_ = Color::blackColor();
    Color stroke_ = Color::blackColor();
    std::vector<double> layerAlphas_;
    std::optional<TilePlace> tilePlace_;
    // Readies the target for painting: a tile of drawInTiles is cleared, or
    // given the pixels of the raster copied into it, only once something
    // paints, so a tile that is clear or a kept raster alone costs no pass
    // over its scratch surface.
    void preparePainting();

    // Whether anything was painted through this context: a tile nothing was
    // painted into is not copied, so an empty tile costs nothing to copy.
    bool painted_ = false;
    // The tile's scratch surface is still to be cleared.
    bool clearPending_ = false;
    // The pixels the tile holds, not yet copied into its scratch surface.
    cairo_surface_t* pendingPixels_ = nullptr;
};

}  // namespace ui
