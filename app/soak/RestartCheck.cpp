/*
 * Compares what a data folder holds after a run has ended with what the journal allows, and
 * returns a Finding for each mismatch. A stored value passes when it equals the committed one or
 * one still pending, since a kill can land on either side of a write. checkRestart goes through
 * keys, save files, the amounts last shown and the grants that may be set only once. lastShown
 * reads those amounts from a trace beforehand, and both functions index them by position in
 * kShownAmounts.
 */
#include "app/soak/RestartCheck.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include "engine/store/Files.h"
#include "engine/store/Prefs.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

MaybeValue storedValue(const eng::Prefs& prefs, const std::string& key) {
    const auto type = prefs.typeOf(key);
    if (!type) return std::nullopt;
    switch (*type) {
        case eng::Prefs::Type::Int:
            return StoredValue{.kind = StoredValue::Kind::Int, .i = prefs.getInt(key)};
        case eng::Prefs::Type::Float:
            return StoredValue{.kind = StoredValue::Kind::Float, .f = prefs.getFloat(key)};
        case eng::Prefs::Type::String:
            return StoredValue{.kind = StoredValue::Kind::String, .s = prefs.getString(key)};
    }
    return std::nullopt;
}

// A text of 200 bytes becomes its first 160 followed by "... (200 bytes)".
std::string clip(const std::string& text) {
    constexpr size_t kMost = 160;
    return text.size() <= kMost ? text : text.substr(0, kMost) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Committed 5 with pending 7 and a pending deletion reads "5 or pending 7 or pending (absent)".
std::string oneOf(const std::string& committed, const std::vector<std::string>& pending) {
    std::string out = committed;
    for (const auto& p : pending) out += " or pending " + p;
    return out;
}

void checkKeys(const JournalState& journal, const eng::Prefs& prefs, std::vector<Finding>& out, CheckCounts& n) {
    std::set<std::string> seen;
    for (const auto& [key, h] : journal.keys) {
        seen.insert(key);
        ++n.keys;
        const MaybeValue stored = storedValue(prefs, key);
        // Two absent values are equal, so a deleted key that is gone from the store passes.
        if (stored == h.committed) continue;
        bool pending = false;
        for (const auto& p : h.pending) pending = pending || p == stored;
        if (pending) continue;
        std::vector<std::string> pendingTexts;
        for (const auto& p : h.pending) pendingTexts.push_back(show(p));
        out.push_back({"key lost", key, oneOf(show(h.committed), pendingTexts), show(stored)});
    }
    // The other direction: a key in the store that the journal does not mention at all.
    for (const auto& key : prefs.keys()) {
        if (seen.count(key)) continue;
        ++n.keys;
        out.push_back({"key never written", key, "(absent)", show(storedValue(prefs, key))});
    }
}

void checkFiles(const JournalState& journal, const fs::path& dataFolder, std::vector<Finding>& out, CheckCounts& n) {
    for (const auto& [name, h] : journal.files) {
        ++n.files;
        const auto text = eng::files::readText(dataFolder / name);
        const bool isJson = fs::path(name).extension() == ".json";
        // Absent text and files without the .json extension count as parsing, so only a JSON save
        // can be torn.
        const bool parses = !text || !isJson || !nlohmann::json::parse(*text, nullptr, false).is_discarded();
        // Absent on both sides matches too: a first save that was still pending may be missing
        // from the folder.
        bool known = text == h.committed;
        for (const auto& p : h.pending) known = known || (text && *text == p);
        // Text that matches the journal is still reported when it does not parse.
        if (known && parses) continue;
        std::vector<std::string> pendingTexts;
        for (const auto& p : h.pending) pendingTexts.push_back(clip(p));
        const std::string found = text ? clip(*text) : "(absent)";
        const std::string expected = oneOf(h.committed ? clip(*h.committed) : "(absent)", pendingTexts);
        // Text that parses but is neither committed nor pending is an older (or foreign) save.
        const char* what = !text ? "save lost" : !parses ? "save torn" : "save stale";
        out.push_back({what, name, expected, found});
    }
}

}  // namespace

// Later lines overwrite earlier ones, so each entry ends as the last number its label showed, or
// empty if it showed none.
std::vector<std::optional<int64_t>> lastShown(const fs::path& trace) {
    std::vector<std::optional<int64_t>> shown(std::size(kShownAmounts));
    std::ifstream in(trace, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A plain text search spares parsing most other events; the kind is checked again below,
        // as the words could stand in another field.
        if (line.find("\"ui.text\"") == std::string::npos) continue;
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || e.value("kind", "") != "ui.text") continue;
        const std::string object = e.value("object", "");
        for (size_t i = 0; i < shown.size(); ++i) {
            if (object != kShownAmounts[i].label) continue;
            const auto& args = e["args"];
            const std::string text = args.is_object() ? args.value("text", "") : "";
            // The labels show a whole number, maybe after a space.
            const size_t at = text.find_first_of("-0123456789");
            // Text without a number leaves the previous amount in place.
            if (at == std::string::npos) continue;
            try {
                // stoll stops at the first character that is not a digit, so "x 120/200" gives
                // 120. A lone minus or a number past 64 bits throws, and the previous amount
                // stays.
                shown[i] = std::stoll(text.substr(at));
            } catch (const std::exception&) {
            }
        }
    }
    return shown;
}

std::vector<Finding> checkRestart(const JournalState& journal, const fs::path& dataFolder, const fs::path& storeFile,
                                  const std::vector<std::optional<int64_t>>& shown, CheckCounts* counts) {
    std::vector<Finding> out;
    CheckCounts n;
    const eng::Prefs prefs(storeFile);
    checkKeys(journal, prefs, out, n);
    checkFiles(journal, dataFolder, out, n);
    for (size_t i = 0; i < shown.size() && i < std::size(kShownAmounts); ++i) {
        if (!shown[i]) continue;
        ++n.shown;
        const ShownAmount& a = kShownAmounts[i];
        const MaybeValue stored = storedValue(prefs, a.key);
        // An absent key, or one of another kind, counts as an amount of 0.
        const int64_t have = stored && stored->kind == StoredValue::Kind::Int ? stored->i : 0;
        int64_t allowed = have;
        // A spending is stored first and shown a moment later: the amount it replaced was real.
        if (auto it = journal.keys.find(a.key); it != journal.keys.end()) {
            const KeyHistory& h = it->second;
            // With 100 stored and 30 spent, beforeLatest is 100 and latest is 70. The store may
            // hold 70 while the label still says 100, so up to 100 is allowed; a label of 120
            // would be reported.
            if (h.writtenInLastRun && h.beforeLatest && h.latest && h.latest->i < h.beforeLatest->i)
                allowed = std::max(allowed, h.beforeLatest->i);
        }
        // Only a shown amount above the stored one is a loss. A smaller one passes, as a gain can
        // be stored before its label is redrawn.
        if (*shown[i] > allowed)
            out.push_back({std::string(a.what) + " lost", a.key, "at least " + std::to_string(*shown[i]) + " (shown)",
                           std::to_string(have) + " (stored)"});
    }
    for (const OnceGrant& g : kOnceGrants) {
        const auto it = journal.keys.find(g.markKey);
        if (it == journal.keys.end()) continue;
        ++n.keys;
        // The count spans every run in the journal, so a grant repeated after a restart is caught,
        // not just one repeated within a run.
        if (it->second.setCommits > 1)
            out.push_back({"delivered twice", g.what, "once (" + std::string(g.markKey) + " set once)",
                           std::to_string(it->second.setCommits) + " times"});
    }
    // Callers that do not want the counts pass null.
    if (counts) *counts = n;
    return out;
}

// Laid out like a diff: a title line, then the expected and the found value under each other.
std::string describe(const Finding& f) {
    return f.what + ": " + f.subject + "\n  - expected: " + f.expected + "\n  + found:    " + f.found;
}

}  // namespace soak
