#pragma once

namespace ui {

// Initialises libcurl for the process the first time it is called, before
// any handle is made; later calls do nothing. Thread-safe.
void initialiseCurlOnce();

}  // namespace ui
