#pragma once
// A scene that shows what the window draws and plays, without the game: shapes of every kind in
// their colours under a sun, fog down a long track, particles that fade and shrink, a trail, a
// label in the world, an off-screen marker, and a canvas with Chinese texts, a slider (the volume)
// and a button (a sound and a counter). Dragging moves the shapes. The window's smoke test and
// screenshots start here.
namespace eng {
class Engine;
}

namespace scenes {

void registerWindowTest(eng::Engine& engine);

}  // namespace scenes
