#pragma once

// Registers the application's classes that the template or the application
// loop name by string (the toolkit registers its own). Called once, first.
void registerApplicationClasses();
