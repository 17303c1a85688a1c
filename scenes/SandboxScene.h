#pragma once
// A small scene of engine facilities only: a counter with operations, a panel with a button and a
// touch reader. Developers and the runner's own tests drive it with scenarios.
namespace eng {
class Engine;
}

namespace scenes {

void registerSandbox(eng::Engine& engine);

}  // namespace scenes
