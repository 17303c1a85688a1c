/*
 * Keeps the table of registered scenes and at most one queued load. Loading by name resolves to
 * the build index first, so every request ends in load(int), which only records the index; no
 * builder runs here. The Engine, as a friend, has access to the queue and the active index.
 */
#include "engine/core/SceneManager.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace eng {

void SceneManager::add(int buildIndex, std::string name, Builder builder) {
    for (const auto& e : entries_) {
        // Either match alone is a clash, and the throw comes before anything is added.
        if (e.index != buildIndex && e.name != name) continue;
        throw std::logic_error(fmt::format("scene {} \"{}\" not registered: scene {} \"{}\" already has its {}", buildIndex, name,
                                           e.index, e.name, e.index == buildIndex ? "build index" : "name"));
    }
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::byIndex(int index) const {
    for (auto& e : entries_)
        if (e.index == index) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::byName(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::has(int buildIndex) const { return byIndex(buildIndex) != nullptr; }
bool SceneManager::has(const std::string& name) const { return byName(name) != nullptr; }

bool SceneManager::load(int buildIndex) {
    if (!byIndex(buildIndex)) {
        spdlog::error("no scene with build index {}", buildIndex);
        return false;
    }
    // The latest request wins: it replaces a queued index and lets go of the handle of an earlier
    // async load.
    queued_ = buildIndex;
    queuedAsync_.reset();
    return true;
}

bool SceneManager::load(const std::string& name) {
    const Entry* e = byName(name);
    if (!e) {
        spdlog::error("no scene named '{}'", name);
        return false;
    }
    return load(e->index);
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(int buildIndex) {
    auto handle = std::make_shared<SceneLoad>();
    // load() clears queuedAsync_, so the new handle is stored only afterwards. For an unknown
    // scene the caller gets a handle still at progress 0, tied to no load.
    if (!load(buildIndex)) return handle;
    handle->progress = 0.9f;
    queuedAsync_ = handle;
    return handle;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(const std::string& name) {
    const Entry* e = byName(name);
    if (!e) {
        spdlog::error("no scene named '{}'", name);
        return std::make_shared<SceneLoad>();
    }
    return loadAsync(e->index);
}

const std::string& SceneManager::activeName() const {
    // Static, so the returned reference stays valid when no entry has the active index.
    static const std::string none;
    const Entry* e = byIndex(active_);
    return e ? e->name : none;
}

}  // namespace eng
