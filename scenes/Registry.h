#pragma once
// Every scene the programs can load, by build index and name, and the content checks they run first.
#include "engine/content/Content.h"

namespace eng {
class Engine;
}

namespace scenes {

// Registers the scene builders and templates on an engine.
void registerAll(eng::Engine& engine);
// Loads and checks every content file the scenes read; throws eng::ContentError on the first problem.
void checkContent(eng::Content& content);
// The scene a program starts in when nothing else is asked for.
int firstScene(eng::Engine& engine);

}  // namespace scenes
