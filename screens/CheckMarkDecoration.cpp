/*
 * Puts a translucent disc with a check inside an avatar and takes it off again, together with the
 * row's accessory spacer. Removing empties the whole avatar, so a caller that removes before it
 * adds keeps a reused row from stacking discs.
 */
#include "screens/CheckMarkDecoration.h"

#include "platform/lists/TableViewCell.h"
#include "screens/CheckMarkView.h"

void addCheckMarkDecoration(ui::TableViewCell& cell, bool animated) {
    const auto avatar = cell.viewWithTag(kAvatarTag);
    // The middle in the avatar's own coordinates, since the disc becomes its subview: an avatar of
    // 100 by 80 gives (50, 40).
    const ui::Point middle{avatar->frame().width() * 0.5, avatar->frame().height() * 0.5};

    auto overlay = ui::View::create();
    overlay->setCenter(middle);
    overlay->setBackgroundColor(ui::Color(0.15, 0.23, 0.21, 0.5));
    overlay->layer().setCornerRadius(50);
    overlay->setTag(kCheckOverlayTag);
    avatar->addSubview(overlay);

    auto check = std::make_shared<CheckMarkView>(overlay->bounds());
    overlay->addSubview(check);

    auto spacer = ui::View::create();
    spacer->setBackgroundColor(ui::Color::clearColor());
    cell.setAccessoryView(spacer);

    ui::View::animateWithDuration(animated ? kCheckMarkGrowSeconds : 0, [&] {
        overlay->setCenter(middle);
        overlay->setFrame(avatar->bounds());
        check->setFrame(overlay->bounds());
        spacer->setFrame({0, 0, 30, 10});
    });
}

void removeCheckMarkDecoration(ui::TableViewCell& cell) {
    const auto avatar = cell.viewWithTag(kAvatarTag);
    // A copy: removing changes the list.
    const auto inside = avatar->subviews();
    for (const auto& view : inside) view->removeFromSuperview();
    cell.setAccessoryView(nullptr);
}
