#pragma once
// Writes each clip of the clip table as the game makes it to a WAV file, so a designer can listen
// to the descriptions outside the game: "Sound/blast" becomes OUT/Sound/blast.wav. A clip that
// plays a shipped file, or has no description, is named and skipped.
#include <filesystem>
#include <string>

namespace eng {
class Content;
}

namespace sim {

// A line a clip on `report`; false (and `error`) when a file cannot be written. Throws
// ContentError for a broken clip table.
bool renderSounds(eng::Content& content, const std::filesystem::path& out, std::string& report, std::string& error);

}  // namespace sim
