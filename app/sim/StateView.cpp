/*
 * Turns the running engine into JSON and finds single components again by the keys that JSON uses.
 * Repeated class names are numbered while the views are gathered, and stateHolder runs the same
 * count backwards, from a key to its component. The lookup class remembers that answer per key
 * until the engine's component set version moves. Both sides must skip components without a view
 * and count alike, or a key would name one component in the output and another in a lookup.
 */
#include "app/sim/StateView.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "app/sim/Scenario.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Prefs.h"

namespace sim {

namespace fs = std::filesystem;

namespace {
// Views have a few dozen fields; room for them up front spares the map its regrowth.
eng::Json emptyView() {
    eng::Json view = eng::Json::object();
    view.get_ref<eng::Json::object_t&>().reserve(32);
    return view;
}
}  // namespace

eng::Json stateViews(eng::Engine& engine) {
    eng::Json out = eng::Json::object();
    std::map<std::string, int> seen;
    for (eng::Component* c : engine.allComponents()) {
        eng::Json view = emptyView();
        // A component that reports no state takes no number either, so the count runs over
        // components with a view.
        if (!c->writeState(view)) continue;
        const std::string name = c->typeName();
        // A new name starts at 0 in the map, so three Gate components come out as Gate, Gate#2 and
        // Gate#3.
        const int n = ++seen[name];
        out[n == 1 ? name : name + "#" + std::to_string(n)] = std::move(view);
    }
    return out;
}

eng::Component* stateHolder(eng::Engine& engine, std::string_view key) {
    std::string_view cls = key;
    int wanted = 1;
    // Gate#3 asks for the third Gate; Gate#, Gate#1, Gate#02 and Gate#2x give null. With no digits
    // from_chars already fails, so digits.front() is not read on an empty view.
    if (const size_t hash = key.find('#'); hash != std::string_view::npos) {
        const std::string_view digits = key.substr(hash + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), wanted);
        // Only the keys stateViews writes: Class#2, Class#3..., no sign, no leading zero.
        if (ec != std::errc() || end != digits.data() + digits.size() || wanted < 2 || digits.front() == '0') return nullptr;
        cls = key.substr(0, hash);
    }
    std::vector<eng::Component*> matches;
    for (const auto& o : engine.objects()) {
        if (o->markedForDestruction()) continue;
        for (const auto& c : o->components())
            if (!c->isDestroyed() && cls == c->typeName()) matches.push_back(c.get());
    }
    // The walk above groups components by owning object; the count below goes by creation order
    // instead.
    std::sort(matches.begin(), matches.end(),
              [](const eng::Component* a, const eng::Component* b) { return a->creationSequence() < b->creationSequence(); });
    int seen = 0;
    for (eng::Component* c : matches) {
        eng::Json view = eng::Json::object();
        // The view is thrown away: writing it is how a component tells whether it has one, and so
        // whether it counts.
        if (c->writeState(view) && ++seen == wanted) return c;
    }
    return nullptr;
}

StateViewLookup::Found* StateViewLookup::holderOf(eng::Engine& engine, const std::string& key) {
    // Holders belong to one engine, so the cache is emptied when another is passed.
    if (engine_ != &engine) {
        found_.clear();
        engine_ = &engine;
    }
    auto it = found_.find(key);
    if (it == found_.end()) it = found_.emplace(key, Found{nullptr, 0, emptyView()}).first;
    Found& f = it->second;
    // A key that found nothing is searched again on every call, even at an unchanged version.
    if (!f.holder || f.version != engine.componentSetVersion()) {
        f.holder = stateHolder(engine, key);
        f.version = engine.componentSetVersion();
        // viewOf writes into this view without clearing it, so fields of a previous holder must go
        // here.
        f.view.clear();
    }
    return f.holder ? &f : nullptr;
}

const eng::Json* StateViewLookup::view(eng::Engine& engine, const std::string& key) {
    Found* f = holderOf(engine, key);
    if (!f) return nullptr;
    f->view.clear();
    f->holder->writeState(f->view);
    return &f->view;
}

const eng::Json* StateViewLookup::viewOf(eng::Engine& engine, const std::string& key, std::string_view field) {
    Found* f = holderOf(engine, key);
    if (!f) return nullptr;
    struct Filter {
        explicit Filter(std::string_view field) {
            eng::state::filtering = true;
            eng::state::onlyField = field;
            eng::state::written = false;
        }
        // Runs even if writeState throws, so the shared filter cannot leak into later views.
        ~Filter() { eng::state::filtering = false; }
    };
    bool written = false;
    {
        // The block ends the filter before the fallback below, which needs an unfiltered write.
        // The view is not cleared here, so fields other than the requested one may hold older
        // values.
        const Filter only(field);
        f->holder->writeState(f->view);
        written = eng::state::written;
    }
    // A field written by hand rather than by ENG_STATE is only found in the whole view.
    return written ? &f->view : view(engine, key);
}

eng::Json prefsView(eng::Engine& engine) {
    eng::Json out = eng::Json::object();
    eng::Prefs* prefs = engine.prefs();
    if (!prefs) return out;
    for (const std::string& key : prefs->keys()) {
        // The listing and the read are two queries; a key gone in between is left out.
        const auto type = prefs->typeOf(key);
        if (!type) continue;
        switch (*type) {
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
    // With the error code, a folder that cannot be opened gives the end iterator and so an empty
    // object.
    for (auto it = fs::recursive_directory_iterator(dataFolder, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string rel = fs::relative(it->path(), dataFolder).generic_string();
        if (isStoreFile(rel) || rel.find(".tmp") != std::string::npos) continue;
        // The slash limits the match to what lies inside that folder, sparing files whose names
        // merely begin the same way.
        if (rel.rfind(std::string(kBugReportFolder) + "/", 0) == 0) continue;
        names.push_back(rel);
    }
    // Directory order is unspecified; sorting fixes the order in which files are read and added.
    std::sort(names.begin(), names.end());
    // A file that cannot be read still appears, with empty text.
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
