/*
 * Replays a journal of durable writes, line by line, to work out what each key and save file may
 * hold after a kill. An intent opens a write and the commit with the same seq closes it; what is
 * still open when its run ends becomes pending on its target. A commit settles its target and
 * drops the pending values there. The result rests on line order, because each intent is compared
 * with the history gathered up to that point.
 */
#include "app/soak/Journal.h"

#include <fstream>

namespace soak {

bool StoredValue::operator==(const StoredValue& o) const {
    // Kinds must agree first: the whole number 1 and the float 1.0 are different values.
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Int: return i == o.i;
        // The store keeps floats as doubles; both sides came from the same float.
        case Kind::Float: return static_cast<float>(f) == static_cast<float>(o.f);
        case Kind::String: return s == o.s;
    }
    return false;
}

std::string StoredValue::show() const {
    switch (kind) {
        case Kind::Int: return std::to_string(i);
        case Kind::Float: return nlohmann::json(f).dump();
        // Quoting tells an empty string from an absent value, and bad UTF-8 is replaced where dump
        // would otherwise throw.
        case Kind::String: return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return "?";
}

std::string show(const MaybeValue& v) { return v ? v->show() : "(absent)"; }

namespace {

MaybeValue valueOf(const nlohmann::json& line) {
    const std::string kind = line.value("kind", "");
    const auto& v = line["value"];
    if (kind == "int" && v.is_number_integer()) return StoredValue{.kind = StoredValue::Kind::Int, .i = v.get<int64_t>()};
    // A whole number is accepted here, so 3 and 3.0 both read as floats; the int case above
    // refuses 3.0.
    if (kind == "float" && v.is_number()) return StoredValue{.kind = StoredValue::Kind::Float, .f = v.get<double>()};
    if (kind == "string" && v.is_string()) return StoredValue{.kind = StoredValue::Kind::String, .s = v.get<std::string>()};
    // Any other kind, or a value that does not fit its kind, counts as absent.
    return std::nullopt;
}

}  // namespace

JournalState readJournal(const std::filesystem::path& file) {
    JournalState st;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    // Ordered by seq, so endRun appends pending values in that order.
    std::map<int64_t, nlohmann::json> open;  // this run's intents waiting for their commit
    auto endRun = [&] {
        for (const auto& [seq, line] : open) {
            const std::string kind = line.value("kind", "");
            if (kind == "file") {
                st.files[line.value("file", "")].pending.push_back(line.value("text", ""));
            } else if (kind == "delete-all") {
                // A delete-all without its commit may have taken effect, so absent becomes
                // possible for the keys known so far.
                for (auto& [key, h] : st.keys) h.pending.push_back(std::nullopt);
            } else {
                st.keys[line.value("key", "")].pending.push_back(valueOf(line));
            }
        }
        open.clear();
    };
    while (std::getline(in, text)) {
        // With exceptions off, a torn line parses to a discarded value, which is not an object and
        // is counted as skipped.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object() || !line.contains("event")) {
            ++st.skippedLines;
            continue;
        }
        const std::string event = line.value("event", "");
        if (event == "start") {
            // Comes first, so that the previous run's unfinished writes are already pending when
            // the new run's intents look at them.
            endRun();
            ++st.runs;
            st.lastCrash.reset();
            st.lastRun.clear();
            for (auto& [key, h] : st.keys) h.writtenInLastRun = false;
            continue;
        }
        if (event == "crash") {
            st.lastCrash = line;
            continue;
        }
        const int64_t seq = line.value("seq", int64_t{0});
        const std::string kind = line.value("kind", "");
        if (event == "intent") {
            ++st.intents;
            open[seq] = line;
            if (kind != "delete-all") {
                RunWrite w{.seq = seq, .transaction = line.value("tx", int64_t{0}), .file = kind == "file"};
                if (w.file) {
                    w.target = line.value("file", "");
                    w.text = line.value("text", "");
                    const FileHistory& h = st.files[w.target];
                    // With 5 committed and 7 pending from a killed run, before becomes 5, 7. Open
                    // intents of the current run are not included, since they turn pending when it
                    // ends.
                    w.textBefore.push_back(h.committed);
                    for (const auto& p : h.pending) w.textBefore.emplace_back(p);
                } else {
                    w.target = line.value("key", "");
                    w.value = valueOf(line);
                    const KeyHistory& h = st.keys[w.target];
                    w.before.push_back(h.committed);
                    w.before.insert(w.before.end(), h.pending.begin(), h.pending.end());
                }
                st.lastRun.push_back(std::move(w));
            }
            if (kind != "file" && kind != "delete-all") {
                KeyHistory& h = st.keys[line.value("key", "")];
                h.writtenInLastRun = true;
                // Taken at the intent, before the matching commit overwrites the committed value.
                h.beforeLatest = h.committed;
                h.latest = valueOf(line);
            }
            continue;
        }
        // Other events are ignored without counting as skipped lines.
        if (event != "committed") continue;
        ++st.commits;
        open.erase(seq);
        if (kind == "file") {
            const std::string name = line.value("file", "");
            FileHistory& h = st.files[name];
            h.committed = line.value("text", "");
            // Whatever a killed run left in doubt is settled, because this text has replaced it.
            h.pending.clear();
            // A save kept with a transaction and then written: its first intent is done too.
            for (auto it = open.begin(); it != open.end();)
                it = it->second.value("kind", "") == "file" && it->second.value("file", "") == name &&
                             it->second.value("text", "") == *h.committed
                         ? open.erase(it)
                         : std::next(it);
        } else if (kind == "delete-all") {
            // The counters stay, as they run over the whole journal.
            for (auto& [key, h] : st.keys) {
                h.committed.reset();
                h.pending.clear();
            }
        } else {
            KeyHistory& h = st.keys[line.value("key", "")];
            h.committed = valueOf(line);
            h.pending.clear();
            // Commits of 3, 0 and 3 give setCommits 2 and a count of 2 for the value 3. Strings
            // and floats raise setCommits whatever they hold.
            if (h.committed && !(h.committed->kind == StoredValue::Kind::Int && h.committed->i == 0)) ++h.setCommits;
            if (h.committed && h.committed->kind == StoredValue::Kind::Int && h.committed->i != 0)
                ++h.valueCommits[h.committed->i];
        }
    }
    // No start line follows the last run, so its open writes are made pending here.
    endRun();
    return st;
}

}  // namespace soak
