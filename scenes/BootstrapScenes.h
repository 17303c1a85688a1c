#pragma once
// The start-up chain: the first scene (build index 0) loads "MainMenu", whose login screen goes
// on to "Initial", whose loader applies the configuration and opens the level for the player's
// progress. The managers that outlive every scene are made here, and by any scene a run starts
// in, so a scenario can begin in a level too.
namespace eng {
class Engine;
}

namespace scenes {

void registerBootstrap(eng::Engine& engine);
// The persistent managers, made once: bootstrap, publisher managers, audio, tips.
void buildPersistentManagers(eng::Engine& engine);

}  // namespace scenes
