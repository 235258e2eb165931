#pragma once

// Registers the application's classes that the template or the application
// loop name by string (the toolkit registers its own), with their outlets and
// actions and, for screens, the outlets, prototypes, scenes and segues their
// code uses without checking, which the template must give them. Called
// once, first.
void registerApplicationClasses();
