/*
 * Builds a set of normalized words from text and tests names against it. The list and the name
 * being checked both pass through the same normalization, so a plain byte search is enough to
 * match them. A check first makes sure the list is loaded, which reads the file only while the
 * shared set is empty.
 */
#include "game/services/util/ForbiddenWords.h"

#include <spdlog/spdlog.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"

std::set<std::string> ForbiddenWords::words;

namespace {

constexpr std::string_view kIdeographicComma = "\xE3\x80\x81";  // U+3001

// Length of the white-space character at the start of s, or 0.
size_t whiteSpaceAt(std::string_view s) {
    // Reads the first byte unconditionally, so s must not be empty; the longer sequences are
    // tested only once enough bytes remain.
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (s.size() >= 2 && c == 0xC2 && (static_cast<unsigned char>(s[1]) == 0x85 || static_cast<unsigned char>(s[1]) == 0xA0))
        return 2;
    if (s.size() < 3) return 0;
    const auto c1 = static_cast<unsigned char>(s[1]), c2 = static_cast<unsigned char>(s[2]);
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
    if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
    if (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF))
        return 3;                                         // U+2000..200A, 2028, 2029, 202F
    if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
    return 0;
}

}  // namespace

std::string ForbiddenWords::normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // White space goes as a whole sequence, other text byte by byte. In valid UTF-8 the bytes
        // inside a character never look like the start of a sequence tested here, so no character
        // is cut.
        if (const size_t ws = whiteSpaceAt(text)) {
            text.remove_prefix(ws);
            continue;
        }
        char c = text[0];
        // Only ASCII letters are folded; bytes of multi-byte characters pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out.push_back(c);
        text.remove_prefix(1);
    }
    return out;
}

void ForbiddenWords::LoadText(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.starts_with("--")) continue;
        // The piece after the last comma is handled before the break. "Ab、c D" gives "ab" and
        // "cd"; an empty piece between two commas is skipped.
        while (true) {
            const size_t comma = line.find(kIdeographicComma);
            const std::string word = normalized(line.substr(0, comma));
            // An empty entry would be found in every name and forbid them all.
            if (!word.empty()) words.insert(word);
            if (comma == std::string_view::npos) break;
            line.remove_prefix(comma + kIdeographicComma.size());
        }
    }
}

void ForbiddenWords::Load() {
    if (!words.empty()) return;
    eng::Engine* engine = eng::Engine::current();
    if (!engine || !engine->content()) {
        spdlog::error("ForbiddenWords: no content folder to read the word list from");
        return;
    }
    const auto text = eng::files::readText(engine->content()->root() / "ForbiddenWords.txt");
    if (!text) {
        spdlog::error("ForbiddenWords: the word list ForbiddenWords.txt is missing");
        return;
    }
    LoadText(*text);
}

bool ForbiddenWords::isForbidden(const std::string& word) {
    Load();
    const std::string w = normalized(word);
    if (w.empty()) return false;
    // A substring test: entry "bad" also forbids "Not B ad", which normalizes to "notbad".
    for (const std::string& entry : words)
        if (w.find(entry) != std::string::npos) return true;
    return false;
}

std::string ForbiddenWords::CheckedName(const std::string& name, const std::string& nameWhileForbiden) {
    return isForbidden(name) ? nameWhileForbiden : name;
}
