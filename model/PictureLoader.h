#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Image.h"

// Reads and decodes the picture at `address` (http, https, file, or relative
// to the bundle), blocking; call it on the worker. Absent when the text is not
// an address, nothing can be read there, or the bytes are not a picture.
std::shared_ptr<const ui::Image> loadPicture(const std::string& address);
