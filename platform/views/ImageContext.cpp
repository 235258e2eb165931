/*
 * Keeps a stack of offscreen cairo drawings for each thread. Beginning a context pushes a surface
 * with its drawing objects, the getters look only at the top entry, and ending pops and frees it,
 * so contexts nest and each begin needs its own end. The image must be fetched before the end,
 * which gives up the surface.
 */
#include "platform/views/ImageContext.h"

#include <cairo.h>

#include <cmath>
#include <vector>

#include "platform/graphics/CairoImage.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"

namespace ui {

namespace {
struct ImageContext {
    cairo_surface_t* surface;
    cairo_t* cairo;
    std::unique_ptr<GraphicsContext> context;
    double scale;
    bool opaque;
};

// Each thread its own: the worker draws pictures while the interface thread
// renders views.
std::vector<ImageContext>& contextStack() {
    thread_local std::vector<ImageContext> stack;
    return stack;
}
}  // namespace

void GraphicsBeginImageContextWithOptions(Size size, bool opaque, double scale) {
    if (scale <= 0) scale = Screen::mainScreen().scale();
    // Points become whole pixels by rounding: 10.3 points at scale 2 is 20.6, so 21 pixels.
    // Negative sizes become 0.
    int width = std::max(0, static_cast<int>(std::lround(size.width * scale)));
    int height = std::max(0, static_cast<int>(std::lround(size.height * scale)));
    cairo_surface_t* surface =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    // Lets callers draw in points whatever the scale.
    cairo_scale(cairo, scale, scale);
    contextStack().push_back({surface, cairo, std::make_unique<GraphicsContext>(cairo), scale, opaque});
}

GraphicsContext* GraphicsGetCurrentContext() {
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back().context.get();
}

std::shared_ptr<const Image> GraphicsGetImageFromCurrentImageContext() {
    auto& stack = contextStack();
    if (stack.empty()) return nullptr;
    auto& top = stack.back();
    return imageFromSurface(top.surface, top.scale, top.opaque);
}

void GraphicsEndImageContext() {
    auto& stack = contextStack();
    if (stack.empty()) return;
    auto& top = stack.back();
    // The GraphicsContext was built on the cairo context, so it goes first; the pop comes last
    // because `top` refers into the stack.
    top.context.reset();
    cairo_destroy(top.cairo);
    cairo_surface_destroy(top.surface);
    stack.pop_back();
}

}  // namespace ui
