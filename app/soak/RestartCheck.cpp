/*
 * Compares what a killed run left on disk with what the write journal allows, and reports each
 * mismatch as a Finding. checkRestart opens the store once and passes it through the checks of
 * keys, save files, transactions, shown amounts, grants and cleared trades, which append to one
 * findings list and one set of counts. Values are compared in full and clipped only for the
 * report. lastShown reads the shown amounts from a trace, so a caller runs it before checkRestart.
 * An empty list means that nothing mismatched.
 */
#include "app/soak/RestartCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/store/Files.h"
#include "engine/store/Prefs.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

// An absent key gives nullopt, not a zero value, so it compares equal to a journal entry that
// holds no value either. The stored type decides which getter is called.
MaybeValue storedValue(const eng::Prefs& prefs, const std::string& key) {
    const auto type = prefs.typeOf(key);
    if (!type) return std::nullopt;
    switch (*type) {
        case eng::Prefs::Type::Int: return StoredValue{.kind = StoredValue::Kind::Int, .i = prefs.getInt(key)};
        case eng::Prefs::Type::Float: return StoredValue{.kind = StoredValue::Kind::Float, .f = prefs.getFloat(key)};
        case eng::Prefs::Type::String: return StoredValue{.kind = StoredValue::Kind::String, .s = prefs.getString(key)};
    }
    return std::nullopt;
}

std::string clip(const std::string& text) {
    constexpr size_t kMost = 160;
    return text.size() <= kMost ? text : text.substr(0, kMost) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string oneOf(const std::string& committed, const std::vector<std::string>& pending) {
    std::string out = committed;
    for (const auto& p : pending) out += " or pending " + p;
    return out;
}

// Works in both directions: each journal key is looked up in the store, then the store is searched
// for keys the journal does not know. The set `seen` links the two passes.
void checkKeys(const JournalState& journal, const eng::Prefs& prefs, std::vector<Finding>& out, CheckCounts& n) {
    std::set<std::string> seen;
    for (const auto& [key, h] : journal.keys) {
        seen.insert(key);
        ++n.keys;
        const MaybeValue stored = storedValue(prefs, key);
        if (stored == h.committed) continue;
        bool pending = false;
        // A kill can fall between an intent and its commit, so the new value may or may not be
        // there. With committed 5 and pending 7, a stored 5 or 7 passes and a 6 is reported.
        for (const auto& p : h.pending) pending = pending || p == stored;
        if (pending) continue;
        std::vector<std::string> pendingTexts;
        for (const auto& p : h.pending) pendingTexts.push_back(show(p));
        out.push_back({"key lost", key, oneOf(show(h.committed), pendingTexts), show(stored)});
    }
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
        // With exceptions turned off, a failed parse yields a discarded value instead of throwing.
        // An absent file, or one with another extension, counts as parsing, so it is judged by its
        // text alone.
        const bool parses = !text || !isJson || !nlohmann::json::parse(*text, nullptr, false).is_discarded();
        bool known = text == h.committed;
        for (const auto& p : h.pending) known = known || (text && *text == p);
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

// Whether the folder holds a write of the last run (or a later one of the same target), the value
// it replaced, or neither.
enum class Landed { Yes, No, Unknown };

// Holds references to the store and the folder path, so both must outlive it; checkRestart builds
// it as a temporary that lasts for one call.
struct Stored {
    const eng::Prefs& prefs;
    const fs::path& dataFolder;
    std::map<std::string, std::string> staged;  // saves committed and not written yet, by name

    Stored(const eng::Prefs& p, const fs::path& folder) : prefs(p), dataFolder(folder) {
        for (const auto& [path, text] : prefs.stagedFiles()) staged[path] = text;
    }
    // A save's text as the next start will have it: the staged text first.
    std::optional<std::string> text(const std::string& name) const {
        if (auto it = staged.find(name); it != staged.end()) return it->second;
        return eng::files::readText(dataFolder / name);
    }
};

template <class T>
bool among(const T& v, const std::vector<T>& list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// A write that may have left its target as it was tells nothing.
bool telling(const RunWrite& w) {
    // If 5 was written where the value before may have been 3 or 5, finding 5 fits both outcomes,
    // so the write is left out of the comparison.
    return w.file ? !among(std::optional<std::string>(w.text), w.textBefore) : !among(w.value, w.before);
}

// Values are tried in a fixed order: the write's own, those of later writes, then those before it.
// A write of 10 over 5, followed by one of 12, has landed if 10 or 12 is found, has not if 5 is,
// and is Unknown for 7. Because of this order, a later return to 5 makes a found 5 count as
// landed.
Landed landed(const RunWrite& w, const std::vector<const RunWrite*>& later, const Stored& stored) {
    if (w.file) {
        const auto text = stored.text(w.target);
        if (text && *text == w.text) return Landed::Yes;
        for (const RunWrite* l : later)
            if (text && *text == l->text) return Landed::Yes;
        return among(text, w.textBefore) ? Landed::No : Landed::Unknown;
    }
    const MaybeValue v = storedValue(stored.prefs, w.target);
    if (v == w.value) return Landed::Yes;
    for (const RunWrite* l : later)
        if (v == l->value) return Landed::Yes;
    return among(v, w.before) ? Landed::No : Landed::Unknown;
}

std::string showBefore(const RunWrite& w) {
    std::string out;
    if (w.file) {
        for (const auto& t : w.textBefore) out += (out.empty() ? "" : " or ") + (t ? clip(*t) : std::string("(absent)"));
    } else {
        for (const auto& v : w.before) out += (out.empty() ? "" : " or ") + show(v);
    }
    return out;
}

bool isBox(const std::string& target) { return target == "LootSave.json" || target == "lootBoxOwedPref"; }

// The writes of one store transaction land together. For a level's result (the transaction that
// advances "levelNoPref"): a level advanced carries everything its result stored (its coins,
// bricks, the crate's stars and box), and nothing of it is stored for a level that did not advance.
void checkTransactions(const JournalState& journal, const Stored& stored, std::vector<Finding>& out, CheckCounts& n) {
    std::map<int64_t, std::map<std::string, const RunWrite*>> groups;  // the last write of each target
    std::map<int64_t, int64_t> lastSeq;
    for (const RunWrite& w : journal.lastRun) {
        // Writes numbered 0 are not grouped; together they would look like one transaction and be
        // held to landing as a whole.
        if (w.transaction == 0) continue;
        groups[w.transaction][w.target] = &w;
        lastSeq[w.transaction] = std::max(lastSeq[w.transaction], w.seq);
    }
    for (const auto& [tx, writes] : groups) {
        ++n.transactions;
        std::map<std::string, Landed> status;
        for (const auto& [target, w] : writes) {
            if (!telling(*w)) continue;
            // If the transaction's highest sequence number is 8, writes of the same target count
            // as later from 9 on. Such a write may have replaced this one's value, and finding it
            // shows that the store got past this transaction.
            std::vector<const RunWrite*> later;
            for (const RunWrite& l : journal.lastRun)
                if (l.seq > lastSeq[tx] && l.target == target && l.file == w->file) later.push_back(&l);
            const Landed s = landed(*w, later, stored);
            if (s != Landed::Unknown) status[target] = s;
        }
        if (status.empty()) continue;
        // The level is the reference when its own outcome is known; otherwise the first target by
        // name stands in and the transaction is judged as a plain one.
        const auto level = status.find("levelNoPref");
        const bool isResult = level != status.end();
        const std::string lead = isResult ? "levelNoPref" : status.begin()->first;
        const Landed ref = isResult ? level->second : status.begin()->second;
        const RunWrite& leadWrite = *writes.at(lead);
        const std::string levelText = isResult ? showBefore(leadWrite) + " -> " + show(leadWrite.value) : "";
        for (const auto& [target, s] : status) {
            if (s == ref) continue;
            const RunWrite& w = *writes.at(target);
            const std::string expected = w.file ? clip(w.text) : show(w.value);
            const std::string found =
                w.file ? clip(stored.text(target).value_or("(absent)")) : show(storedValue(stored.prefs, target));
            const std::string before = showBefore(w);
            // Level 4 -> 5 stored with the coins still at their old amount is a lost reward. Coins
            // stored while the level is still 4 are a payment without its level, and the expected
            // value is then the one before the write.
            if (!isResult) {
                out.push_back({"transaction torn", target + " (with " + lead + ", transaction " + std::to_string(tx) + ")",
                               s == Landed::No ? expected : before, found});
            } else if (ref == Landed::Yes) {
                out.push_back({isBox(target) ? "box lost" : "reward lost",
                               target + " (level " + levelText + " stored without it)", expected, found});
            } else {
                out.push_back({"paid without its level", target + " (level " + levelText + " not stored)", before, found});
            }
        }
    }
}

}  // namespace

// Every trade the SDK cleared was delivered first: its mark is in the store.
static void checkPaidOrders(const fs::path& dataFolder, const eng::Prefs& prefs, std::vector<Finding>& out, CheckCounts& n) {
    // No trade book means no order to check. One that does not parse or has no "cleared" array is
    // passed over in the same way, without a finding.
    const auto text = eng::files::readText(dataFolder / kTradesFile);
    if (!text) return;
    const nlohmann::json book = nlohmann::json::parse(*text, nullptr, false);
    if (!book.is_object() || !book.contains("cleared") || !book["cleared"].is_array()) return;
    for (const auto& id : book["cleared"]) {
        if (!id.is_string()) continue;
        ++n.paidOrders;
        const std::string key = std::string("payDelivered_") + id.get<std::string>();
        // The mark has to be the integer 1: an absent key, another type or another number makes
        // the order a lost one.
        const MaybeValue mark = storedValue(prefs, key);
        if (!mark || mark->kind != StoredValue::Kind::Int || mark->i != 1)
            out.push_back({"paid order lost", id.get<std::string>(), key + " = 1 (cleared by the SDK)", show(mark)});
    }
}

// Slot i of the result belongs to kShownAmounts[i] and stays empty if that label showed no number.
// Lines are read in order and each hit overwrites its slot, so the last number wins.
std::vector<std::optional<int64_t>> lastShown(const fs::path& trace) {
    std::vector<std::optional<int64_t>> shown(std::size(kShownAmounts));
    std::ifstream in(trace, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"ui.text\"") == std::string::npos) continue;
        // The kill can cut the last line short; it then parses to a discarded value and is
        // skipped.
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || e.value("kind", "") != "ui.text") continue;
        const std::string object = e.value("object", "");
        for (size_t i = 0; i < shown.size(); ++i) {
            if (object != kShownAmounts[i].label) continue;
            const auto& args = e["args"];
            const std::string text = args.is_object() ? args.value("text", "") : "";
            // The labels show a whole number, maybe after a space.
            const size_t at = text.find_first_of("-0123456789");
            if (at == std::string::npos) continue;
            // stoll throws on a lone minus sign or a number too large for it; the slot then keeps
            // what an earlier line showed.
            try {
                shown[i] = std::stoll(text.substr(at));
            } catch (const std::exception&) {}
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
    checkTransactions(journal, Stored(prefs, dataFolder), out, n);
    for (size_t i = 0; i < shown.size() && i < std::size(kShownAmounts); ++i) {
        if (!shown[i]) continue;
        ++n.shown;
        const ShownAmount& a = kShownAmounts[i];
        const MaybeValue stored = storedValue(prefs, a.key);
        const int64_t have = stored && stored->kind == StoredValue::Kind::Int ? stored->i : 0;
        int64_t allowed = have;
        // A spending is stored first and shown a moment later: the amount it replaced was real.
        if (auto it = journal.keys.find(a.key); it != journal.keys.end()) {
            const KeyHistory& h = it->second;
            // With 500 coins shown and a last write from 500 to 300, the allowance is 500, not
            // 300. It applies only if the killed run made that write and it lowered the amount; a
            // gain adds no allowance.
            if (h.writtenInLastRun && h.beforeLatest && h.latest && h.latest->i < h.beforeLatest->i)
                allowed = std::max(allowed, h.beforeLatest->i);
        }
        if (*shown[i] > allowed)
            out.push_back({std::string(a.what) + " lost", a.key, "at least " + std::to_string(*shown[i]) + " (shown)",
                           std::to_string(have) + " (stored)"});
    }
    // Repeats are counted from the journal, since the store holds just the final value and cannot
    // tell whether it was set once or twice.
    for (const OnceGrant& g : kOnceGrants) {
        for (const auto& [key, history] : journal.keys) {
            if (g.prefix ? !key.starts_with(g.markKey) : key != g.markKey) continue;
            ++n.keys;
            // For a counter, commits are counted per value: 1, 2, 3 passes, while 1, 2, 2 reports
            // the value 2 as delivered twice.
            if (g.eachValue) {
                for (const auto& [value, commits] : history.valueCommits)
                    if (commits > 1)
                        out.push_back({"delivered twice", g.what, "once (" + key + " set to " + std::to_string(value) + " once)",
                                       std::to_string(commits) + " times"});
            } else if (history.setCommits > 1) {
                out.push_back({g.prefix ? "paid order delivered twice" : "delivered twice", g.prefix ? key : g.what,
                               "once (" + key + " set once)", std::to_string(history.setCommits) + " times"});
            }
        }
    }
    checkPaidOrders(dataFolder, prefs, out, n);
    // Copied out at the end, so if opening the store throws, the caller's counts stay as they
    // were.
    if (counts) *counts = n;
    return out;
}

std::string describe(const Finding& f) {
    return f.what + ": " + f.subject + "\n  - expected: " + f.expected + "\n  + found:    " + f.found;
}

}  // namespace soak
