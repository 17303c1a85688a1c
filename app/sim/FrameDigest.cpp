/*
 * Reduces the engine's state after a frame to one short hash per view, and uses those hashes to
 * record a run and to check a replay of it. hashViews makes the full map; DigestWriter::next keeps
 * the previous map and returns only the differences. DigestCheck adds those differences up again
 * into the full expected map and compares it with a fresh hashViews of the replay. Both sides must
 * therefore hash through the same code, and a change to the hashing or the keys no longer matches
 * earlier recordings.
 */
#include "app/sim/FrameDigest.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace sim {

namespace {
// 64-bit FNV-1a over the view as it stands, without printing it first: a frame's digest must cost
// little beside the frame itself.
struct Hasher {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    }
    void tag(char t) { bytes(&t, 1); }
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
    // hashes other bytes than "a" then "bc".
    void text(const std::string& s) {
        const uint64_t n = s.size();
        bytes(&n, sizeof n);
        bytes(s.data(), s.size());
    }
    // A tag before each value keeps kinds apart, and the closing tags mark where a nesting ends,
    // so [[1],2] and [[1,2]] feed different bytes.
    void json(const eng::Json& j) {
        switch (j.type()) {
            case eng::Json::value_t::object:
                tag('{');
                for (auto it = j.begin(); it != j.end(); ++it) {
                    text(it.key());
                    json(*it);
                }
                tag('}');
                break;
            case eng::Json::value_t::array:
                tag('[');
                for (const eng::Json& e : j) json(e);
                tag(']');
                break;
            case eng::Json::value_t::string:
                tag('s');
                text(j.get_ref<const std::string&>());
                break;
            case eng::Json::value_t::boolean: tag(j.get<bool>() ? 't' : 'f'); break;
            case eng::Json::value_t::number_integer:
            // Signed and unsigned share a tag and a width, so 5 hashes the same however the JSON
            // stores it.
            case eng::Json::value_t::number_unsigned: {
                tag('i');
                const int64_t v = j.get<int64_t>();
                bytes(&v, sizeof v);
                break;
            }
            case eng::Json::value_t::number_float: {
                tag('d');
                const double v = j.get<double>();
                // The raw bits are hashed, so the smallest change counts, and 0.0 differs from
                // -0.0.
                bytes(&v, sizeof v);
                break;
            }
            default: tag('0'); break;
        }
    }
};

// Sixteen digits and the terminator. The leading zeros keep the width fixed.
std::string hex(uint64_t h) {
    char out[17];
    std::snprintf(out, sizeof out, "%016" PRIx64, h);
    return out;
}

// Feeds the parts to one hasher in argument order, so swapping two arguments changes the hash.
template <class... T>
std::string hashOf(const T&... parts) {
    Hasher h;
    (h.json(eng::Json(parts)), ...);
    return hex(h.h);
}
}  // namespace

ViewHashes hashViews(eng::Engine& engine, std::set<std::string>* kept) {
    ViewHashes out;
    std::map<std::string, int> seen;
    eng::Json view = eng::Json::object();
    // Keyed as stateViews keys them: Class, then Class#2, Class#3...
    for (eng::Component* c : engine.allComponents()) {
        // One object is reused for all components, so it must be emptied or fields of the last
        // view would leak into this one.
        view.clear();
        if (!c->writeState(view)) continue;
        const std::string name = c->typeName();
        // Counted only after writeState succeeded, so components without a view do not shift the
        // numbers.
        const int n = ++seen[name];
        Hasher h;
        h.json(view);
        const std::string key = n == 1 ? name : name + "#" + std::to_string(n);
        if (kept && c->object().keptAcrossLoads()) kept->insert(key);
        out.emplace(key, hex(h.h));
    }
    // Lower case, so no component's class name can take them.
    out["scene"] = hashOf(engine.scenes().activeIndex());
    const eng::Time& t = engine.time();
    out["time"] = hashOf(t.time, t.unscaledTime, t.timeScale);
    const eng::Input& input = engine.module<eng::Input>();
    out["pointer"] = hashOf(input.pointerPosition().x, input.pointerPosition().y, input.pointerHeld(), input.touchCount());
    return out;
}

// If the last frame had A and B and this one has the same A and a new C, the result is C with its
// hash and B as null.
eng::Json DigestWriter::next(eng::Engine& engine) {
    ViewHashes now = hashViews(engine);
    eng::Json changed = eng::Json::object();
    for (const auto& [key, hash] : now) {
        const auto was = last_.find(key);
        if (full_ || was == last_.end() || was->second != hash) changed[key] = hash;
    }
    // Needs the old map, so it runs before last_ is replaced.
    for (const auto& [key, hash] : last_)
        if (!now.count(key)) changed[key] = nullptr;
    last_ = std::move(now);
    full_ = false;
    return changed;
}

bool DigestCheck::check(eng::Engine& engine, int64_t frame) {
    if (divergence_) return false;
    // With after_ 100 and five entries, frames 101 to 105 are checked, and frame 101 is entry 1,
    // stored at index 0.
    const int64_t entry = frame - after_;
    if (entry < 1 || frame > lastFrame()) return true;  // outside the recording: nothing to check
    // Entries hold only changes, so the ones of skipped frames are applied too. applied_ never
    // moves back, so frames must be passed in rising order.
    for (; applied_ < entry; ++applied_) {
        const eng::Json& f = digest_[static_cast<size_t>(applied_)];
        for (auto it = f.begin(); it != f.end(); ++it) {
            if (it->is_null()) expected_.erase(it.key());
            else expected_[it.key()] = it->get<std::string>();
        }
    }
    std::set<std::string> kept;
    ViewHashes now = hashViews(engine, after_ > 0 ? &kept : nullptr);
    // Works on a copy, because the kept views are erased below and later entries still build on
    // expected_.
    ViewHashes expected = expected_;
    for (const std::string& key : kept) {
        now.erase(key);
        expected.erase(key);
    }
    // Both maps are sorted, so walking them side by side finds the first difference: expected A, C
    // against now A, B, C stops at B, which is not in the recording.
    auto a = expected.begin();
    auto b = now.begin();
    // The first key in order that is missing on either side or hashes otherwise.
    while (a != expected.end() || b != now.end()) {
        if (b == now.end() || (a != expected.end() && a->first < b->first)) {
            divergence_ = "frame " + std::to_string(frame) + ": the view " + a->first + " is missing in the replay";
            return false;
        }
        if (a == expected.end() || b->first < a->first) {
            divergence_ = "frame " + std::to_string(frame) + ": the view " + b->first + " is not in the recording";
            return false;
        }
        if (a->second != b->second) {
            divergence_ = "frame " + std::to_string(frame) + ": the view " + a->first + " differs";
            return false;
        }
        ++a;
        ++b;
    }
    return true;
}

}  // namespace sim
