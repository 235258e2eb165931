/*
 * Turns an address into a picture by parsing, reading and decoding in turn, giving null once a
 * step fails.
 */
#include "model/PictureLoader.h"

#include "platform/net/Data.h"
#include "platform/net/Url.h"

std::shared_ptr<const ui::Image> loadPicture(const std::string& address) {
    const auto url = ui::Url::urlWithString(address);
    if (!url) return nullptr;
    const auto bytes = ui::dataWithContentsOfUrl(*url);
    if (!bytes) return nullptr;
    return ui::Image::imageWithData(*bytes);
}
