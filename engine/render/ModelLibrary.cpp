/*
 * Gathers the models of the content folder into one map by name, read once on the first lookup and
 * then shared by pointer. Lookups go through load(), so callers need not call it first.
 */
#include "engine/render/ModelLibrary.h"

#include <spdlog/spdlog.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"

namespace eng {

std::map<std::string, std::shared_ptr<const Model>> ModelLibrary::readAll(Content& content) {
    std::map<std::string, std::shared_ptr<const Model>> out;
    std::map<std::string, std::string> sources;  // model name to the file that defines it
    for (const std::string& file : content.allFiles()) {
        // True only when the path begins with the folder.
        if (file.rfind(kFolder, 0) != 0) continue;
        const ContentNode models = content.load(file)["models"];
        for (const std::string& name : models.keys()) {
            // Tested before the model is built, so the error can name the earlier file.
            if (auto it = sources.find(name); it != sources.end())
                models[name].fail("model \"" + name + "\" is already defined in content/" + it->second);
            out[name] = std::make_shared<const Model>(Model::fromContent(models[name], name));
            sources[name] = file;
        }
    }
    return out;
}

void ModelLibrary::load() {
    if (loaded_) return;
    // Set before reading: if a file throws, later calls do not read again and find no models.
    loaded_ = true;
    if (Content* content = engine().content()) models_ = readAll(*content);
}

std::shared_ptr<const Model> ModelLibrary::find(const std::string& name) {
    load();
    if (auto it = models_.find(name); it != models_.end()) return it->second;
    if (!reportedMissing_[name]) {
        reportedMissing_[name] = true;
        spdlog::warn("model {} is not defined under content/{}", name, kFolder);
    }
    return nullptr;
}

std::vector<std::string> ModelLibrary::names() {
    load();
    std::vector<std::string> out;
    for (const auto& [name, model] : models_) out.push_back(name);
    return out;
}

}  // namespace eng
