/*
 * Resolves what an ad placement answers from one table, and fills that table from JSON. A lookup
 * falls back from the placement's own row to the "*" row and then to the built-in defaults, while
 * read works on a copy that replaces the table only once every entry has parsed.
 */
#include "desktop_sdk/AdOutcomes.h"

namespace desktop {

const char* outcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Success: return "success";
        case AdOutcome::Failure: return "failure";
        case AdOutcome::NotReady: return "notReady";
    }
    return "?";
}

// Matches the exact, case-sensitive words of outcomeName, so both directions share one list; out
// is untouched on false.
bool parseOutcome(const std::string& text, AdOutcome& out) {
    for (AdOutcome o : {AdOutcome::Success, AdOutcome::Failure, AdOutcome::NotReady}) {
        if (text == outcomeName(o)) {
            out = o;
            return true;
        }
    }
    return false;
}

void AdOutcomes::setEveryOutcome(AdOutcome outcome) {
    // Without a "*" row, placements not in the table would go on answering the default;
    // try_emplace leaves an existing row as it is.
    table_.try_emplace("*");
    for (auto& [name, answer] : table_) answer.outcome = outcome;
}

AdAnswer AdOutcomes::answerFor(const std::string& placement) const {
    if (auto it = table_.find(placement); it != table_.end()) return it->second;
    if (auto it = table_.find("*"); it != table_.end()) return it->second;
    return {};
}

bool AdOutcomes::read(const eng::Json& ads, std::string& error) {
    if (!ads.is_object()) {
        error = "ads: expected an object of placements";
        return false;
    }
    // "*" first, so named placements start from it whatever the order in the file.
    std::map<std::string, AdAnswer> next = table_;
    auto readOne = [&](const std::string& name, const eng::Json& entry) {
        const std::string where = "ads." + name;
        if (!entry.is_object()) {
            error = where + ": expected an object";
            return false;
        }
        // If "*" has ecpm 50, a new placement that sets only playAgain to true ends as success,
        // 50, true. A placement already in the table starts from its own row instead, so a later
        // "*" does not reach it.
        AdAnswer a = name == "*" ? AdAnswer{} : (next.count("*") ? next["*"] : AdAnswer{});
        if (auto it = next.find(name); it != next.end()) a = it->second;
        for (const auto& [key, value] : entry.items()) {
            if (key == "outcome" && value.is_string()) {
                if (!parseOutcome(value.get<std::string>(), a.outcome)) {
                    error = where + ".outcome: expected success, failure or notReady";
                    return false;
                }
            } else if (key == "ecpm" && value.is_number_integer()) {
                a.ecpm = value.get<int>();
            } else if (key == "playAgain" && value.is_boolean()) {
                a.playAgain = value.get<bool>();
            } else {
                error = where + "." + key + ": unknown or of the wrong type";
                return false;
            }
        }
        next[name] = a;
        return true;
    };
    if (ads.contains("*") && !readOne("*", ads["*"])) return false;
    for (const auto& [name, entry] : ads.items())
        if (name != "*" && !readOne(name, entry)) return false;
    table_ = std::move(next);
    return true;
}

}  // namespace desktop
