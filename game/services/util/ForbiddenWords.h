#pragma once
// The word filter for names the player types: a list of forbidden words from the text resource
// "ForbiddenWords" (content/ForbiddenWords.txt). A line holds words separated by the ideographic
// comma; empty lines and lines starting with "--" are skipped; white space inside a word is dropped.
#include <set>
#include <string>
#include <string_view>

class ForbiddenWords {
public:
    static std::set<std::string> words;

    // Reads the resource, once while the set is empty.
    static void Load();
    // The parsing step alone, for a text already read.
    static void LoadText(std::string_view text);

    // True when any listed word occurs in the word, white space removed and letter case ignored.
    static bool isForbidden(const std::string& word);
    static std::string CheckedName(const std::string& name, const std::string& nameWhileForbiden);

    // The text without white space (including the ideographic space), letters in lower case.
    static std::string normalized(std::string_view text);
};
