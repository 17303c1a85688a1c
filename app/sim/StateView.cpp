#include "app/sim/StateView.h"

#include <map>

#include "app/sim/Scenario.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Prefs.h"

namespace sim {

namespace fs = std::filesystem;

eng::Json stateViews(eng::Engine& engine) {
    eng::Json out = eng::Json::object();
    std::map<std::string, int> seen;
    for (eng::Component* c : engine.allComponents()) {
        eng::Json view = eng::Json::object();
        if (!c->writeState(view)) continue;
        const std::string name = c->typeName();
        const int n = ++seen[name];
        out[n == 1 ? name : name + "#" + std::to_string(n)] = std::move(view);
    }
    return out;
}

eng::Json prefsView(eng::Engine& engine) {
    eng::Json out = eng::Json::object();
    eng::Prefs* prefs = engine.prefs();
    if (!prefs) return out;
    for (const std::string& key : prefs->keys()) {
        switch (*prefs->typeOf(key)) {
            case eng::Prefs::Type::Int: out[key] = prefs->getInt(key); break;
            case eng::Prefs::Type::Float: out[key] = prefs->getFloat(key); break;
            case eng::Prefs::Type::String: out[key] = prefs->getString(key); break;
        }
    }
    return out;
}

eng::Json filesView(const fs::path& dataFolder) {
    eng::Json out = eng::Json::object();
    std::error_code ec;
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(dataFolder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string rel = fs::relative(it->path(), dataFolder).generic_string();
        if (isStoreFile(rel) || rel.find(".tmp") != std::string::npos) continue;
        names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    for (const auto& n : names) out[n] = eng::files::readText(dataFolder / n).value_or("");
    return out;
}

eng::Json finalState(eng::Engine& engine, const fs::path& dataFolder) {
    eng::Json out = eng::Json::object();
    out["frame"] = engine.time().frameCount;
    out["time"] = engine.time().time;
    out["scene"] = engine.scenes().activeIndex();
    out["prefs"] = prefsView(engine);
    out["files"] = filesView(dataFolder);
    eng::Json log = eng::Json::array();
    if (eng::LogCapture* capture = eng::LogCapture::installed())
        for (const auto& line : capture->last(50)) log.push_back(line);
    out["log"] = std::move(log);
    out["state"] = stateViews(engine);
    return out;
}

}  // namespace sim
