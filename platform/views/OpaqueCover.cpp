/*
 * Decides whether painting can be skipped because opaque views painted later hide it. Both public
 * checks turn user-space rectangles into device-pixel boxes and pass them to viewCovers, which
 * searches a view and its subviews for a single one that covers the whole box. Two views that
 * cover it only together do not count, so a false answer costs extra painting, not wrong pixels.
 */
#include "platform/views/OpaqueCover.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/View.h"

namespace ui {

OpaqueCover::OpaqueCover(GraphicsContext& context) : context_(context) {}

bool OpaqueCover::hidesUnder(const Rect& extent, const std::vector<std::shared_ptr<View>>& views, std::size_t from) {
    if (from >= views.size()) return false;
    const Rect painted = extent.intersection(context_.clipBounds());
    if (painted.isEmpty()) return false;
    const Box device = toDevice(painted);
    // Rounded outwards, since a partly touched pixel counts too: 20.5 to 41 becomes 20 to 41.
    const Box touched{std::floor(device.x0), std::floor(device.y0), std::ceil(device.x1), std::ceil(device.y1)};
    for (std::size_t i = from; i < views.size(); ++i)
        if (viewCovers(*views[i], {0, 0}, touched)) return clipIsPixelExact();
    return false;
}

bool OpaqueCover::covers(const View& view, const Rect& rect) {
    const Box device = toDevice(rect);
    // Rounding removes the small errors left by dividing pixels by the scale and multiplying back.
    return viewCovers(view, {0, 0},
                      {std::round(device.x0), std::round(device.y0), std::round(device.x1), std::round(device.y1)});
}

OpaqueCover::Box OpaqueCover::toDevice(const Rect& rect) const {
    cairo_t* cr = context_.cairo();
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

bool OpaqueCover::viewCovers(const View& view, Point offset, const Box& box) const {
    if (view.isHidden() || view.presentationAlpha() < 1) return false;
    const Rect frame = view.presentationFrame().offsetBy(offset.x, offset.y);
    // The pixels wholly inside the frame; neither the view nor, as looked
    // for here, its subviews cover anything beyond.
    const Box f = toDevice(frame);
    // Rounded inwards: a frame from 0.5 to 10.5 fills only pixels 1 to 10.
    if (std::ceil(f.x0) > box.x0 || std::ceil(f.y0) > box.y0 || std::floor(f.x1) < box.x1 || std::floor(f.y1) < box.y1)
        return false;
    const auto& background = view.backgroundColor();
    if (background && background->alpha() >= 1 && view.layer().cornerRadius() <= 0 &&
        view.presentationFrame().size == view.bounds().size)
        return true;
    if (view.layer().masksToBounds() && view.layer().cornerRadius() > 0) return false;
    const Point origin = view.presentationBoundsOrigin();
    // Subviews are placed relative to the bounds origin: a frame at y 100 scrolled by 40 puts them
    // at offset 60.
    const Point inner{frame.minX() - origin.x, frame.minY() - origin.y};
    for (const auto& subview : view.subviews())
        if (viewCovers(*subview, inner, box)) return true;
    return false;
}

bool OpaqueCover::clipIsPixelExact() {
    // Asked of cairo once and then kept, so one OpaqueCover serves one clip.
    if (!clipIsPixelExact_) {
        // Cairo lists the clip as rectangles only when it is made of whole
        // device pixels.
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(context_.cairo());
        clipIsPixelExact_ = list->status == CAIRO_STATUS_SUCCESS;
        cairo_rectangle_list_destroy(list);
    }
    return *clipIsPixelExact_;
}

}  // namespace ui
