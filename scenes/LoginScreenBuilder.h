#pragma once
// The login screen of "MainMenu": its backdrop and title, the two login buttons, the agreement's
// tick box with its two pages, the toast and the line shown while the game opens.
namespace eng {
class Engine;
}

namespace scenes {

void buildLoginScreen(eng::Engine& e);

}  // namespace scenes
