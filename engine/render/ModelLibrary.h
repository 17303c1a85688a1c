#pragma once
// The models of the content folder: every file under models/ holds {"models": {"Name": {...}}}.
// All files are read on first use; a name given twice is a content error.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/Model.h"

namespace eng {

class Content;

class ModelLibrary : public EngineModule {
public:
    static constexpr const char* kFolder = "models/";

    explicit ModelLibrary(Engine& engine) : EngineModule(engine) {}

    // Null, logged once, for a name no file defines. Throws ContentError for malformed files.
    std::shared_ptr<const Model> find(const std::string& name);
    std::vector<std::string> names();
    // Reads every model file now (the content check).
    void load();
    // Every model of a content folder by name, for content read before an engine exists.
    static std::map<std::string, std::shared_ptr<const Model>> readAll(Content& content);

private:
    bool loaded_ = false;
    std::map<std::string, std::shared_ptr<const Model>> models_;
    std::map<std::string, bool> reportedMissing_;
};

}  // namespace eng
