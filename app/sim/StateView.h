#pragma once
// What a run did, as one JSON object: frame, time, scene, prefs, files, log and each component's
// state view keyed by its class name (further instances as Class#2, Class#3...).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Content.h"
#include "engine/core/Ref.h"

namespace eng {
class Component;
class Engine;
}  // namespace eng

namespace sim {

eng::Json stateViews(eng::Engine& engine);
// The component whose view stateViews keys as `key` (Class, Class#2...), or null.
eng::Component* stateHolder(eng::Engine& engine, std::string_view key);

// The view of one key, built for its component alone. The component found is kept until the
// engine's set of components changes, so a condition read every frame costs one small view.
class StateViewLookup {
public:
    // Null when no component has that key; valid until the next call.
    const eng::Json* view(eng::Engine& engine, const std::string& key);
    // The same view holding at least `field` when the component writes it: only that field is
    // written again, in place. Null as above, or when the component has no such field.
    const eng::Json* viewOf(eng::Engine& engine, const std::string& key, std::string_view field);

private:
    struct Found;
    Found* holderOf(eng::Engine& engine, const std::string& key);
    struct Found {
        eng::Ref<eng::Component> holder;
        uint64_t version = 0;
        eng::Json view;  // refilled on each read, keeping its room
    };
    const eng::Engine* engine_ = nullptr;
    std::map<std::string, Found, std::less<>> found_;
};
eng::Json prefsView(eng::Engine& engine);
eng::Json filesView(const std::filesystem::path& dataFolder);
eng::Json finalState(eng::Engine& engine, const std::filesystem::path& dataFolder);

}  // namespace sim
