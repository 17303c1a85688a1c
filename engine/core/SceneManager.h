#pragma once
// Scenes registered by build index and name, each with a builder that creates its objects.
// A load is queued and applied at the start of the next frame. An index or a name is registered
// once: a second registration throws, so two scenes cannot silently take each other's place.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

// A scene's build index and name, as a table of scenes lists them.
struct SceneId {
    int index;
    const char* name;
};

struct SceneLoad {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;  // held at 0.9 while false
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    // Throws std::logic_error when the index or the name is already registered.
    void add(int buildIndex, std::string name, Builder builder);
    void add(const SceneId& scene, Builder builder) { add(scene.index, scene.name, std::move(builder)); }
    bool has(int buildIndex) const;
    bool has(const std::string& name) const;
    bool has(const SceneId& scene) const { return has(scene.index); }

    // False (and nothing queued) for an unknown scene.
    bool load(int buildIndex);
    bool load(const std::string& name);
    bool load(const SceneId& scene) { return load(scene.index); }
    std::shared_ptr<SceneLoad> loadAsync(int buildIndex);
    std::shared_ptr<SceneLoad> loadAsync(const std::string& name);
    std::shared_ptr<SceneLoad> loadAsync(const SceneId& scene) { return loadAsync(scene.index); }

    int activeIndex() const { return active_; }
    const std::string& activeName() const;
    int loadCount() const { return loads_; }
    bool loadPending() const { return queued_.has_value(); }
    // The scene the next frame loads, when one is queued.
    std::optional<int> pendingIndex() const { return queued_; }

private:
    friend class Engine;
    struct Entry {
        int index;
        std::string name;
        Builder builder;
    };
    const Entry* byIndex(int index) const;
    const Entry* byName(const std::string& name) const;
    std::vector<Entry> entries_;
    std::optional<int> queued_;
    std::shared_ptr<SceneLoad> queuedAsync_;
    int active_ = -1;
    int loads_ = 0;
};

}  // namespace eng
