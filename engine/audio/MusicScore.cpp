/*
 * Turns a score from a content file into tracks of timed notes and refuses text it cannot read.
 * readMusicScore settles tempo, bars and total length first, because the tracks are measured
 * against them. It then hands each track's text to parseNoteLine, which walks the tokens with a
 * beat cursor and gets its numbers from pitch and beatCount. Those two answer -1 for bad text,
 * parseNoteLine turns that into a message, and readMusicScore reports it against the notes node.
 */
#include "engine/audio/MusicScore.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/audio/ContentChecks.h"
#include "engine/content/Content.h"

namespace eng {

namespace {

using audio_content::number;
using audio_content::onlyKeys;
using audio_content::within;

constexpr double kLongestPiece = 120;  // seconds

// "C4", "F#3", "Bb2" or "60"; -1 when it is neither.
int pitch(const std::string& text) {
    if (text.empty()) return -1;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        int key = 0;
        for (char c : text) {
            // The bound is tested before the next digit is added, so a long run of digits stops
            // early instead of overflowing: "1280" has reached 128 by its last digit and is
            // refused there.
            if (!std::isdigit(static_cast<unsigned char>(c)) || key > 127) return -1;
            key = key * 10 + (c - '0');
        }
        return key <= 127 ? key : -1;
    }
    // Semitones above C, listed from A because the letter is the index. Octaves change at C, so A
    // and B are the highest notes of theirs.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int key = kSemitone[letter - 'A'];
    size_t i = 1;
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) key += text[i++] == '#' ? 1 : -1;
    const std::string octave = text.substr(i);
    if (octave.empty() || octave.size() > 2) return -1;
    int o = 0;
    bool negative = false;
    for (size_t k = 0; k < octave.size(); ++k) {
        if (k == 0 && octave[k] == '-') {
            negative = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(octave[k]))) return -1;
        o = o * 10 + (octave[k] - '0');
    }
    if (negative) o = -o;
    // Octave -1 starts at key 0, hence the added 1: Bb2 is 11 - 1 + 3 * 12 = 46, and G9 is 7 + 120
    // = 127, the highest key.
    key += (o + 1) * 12;
    return key >= 0 && key <= 127 ? key : -1;
}

// "2", "0.5", ".25": digits with a point, whatever the machine's locale; -1 for anything else.
double beatCount(const std::string& text) {
    double whole = 0, scale = 1;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)) || text.size() > 8) return -1;
        digits = true;
        // Each digit after the point weighs a tenth of the one before: "2.25" grows as 2, 2.2,
        // 2.25.
        if (point) scale /= 10;
        whole = point ? whole + (c - '0') * scale : whole * 10 + (c - '0');
    }
    return digits ? whole : -1;
}

}  // namespace

// Notes are added to what the vector already holds, while beats starts again from 0 and ends as
// the line's full length, rests included. On failure the notes read before the bad token stay in
// the vector.
bool parseNoteLine(const std::string& line, std::vector<MusicNote>& notes, double& beats, std::string& error) {
    std::istringstream in(line);
    std::string token;
    beats = 0;
    while (in >> token) {
        const size_t colon = token.find(':');
        const std::string what = token.substr(0, colon);
        double length = 1;
        if (colon != std::string::npos) {
            const double d = beatCount(token.substr(colon + 1));
            if (!(d > 0) || d > 64) {
                error = "\"" + token + "\": a length is a number of beats above 0 and at most 64";
                return false;
            }
            length = d;
        }
        if (what != "r") {
            std::string rest = what;
            // The notes of a chord share one start and the cursor moves once after them: in "C4:1
            // G4+C5:2" C4 starts at 0, G4 and C5 at 1, and beats ends at 3. A trailing plus leaves
            // an empty name, which pitch refuses.
            for (bool more = true; more;) {
                const size_t plus = rest.find('+');
                const std::string one = rest.substr(0, plus);
                more = plus != std::string::npos;
                const int key = pitch(one);
                if (key < 0) {
                    error = "\"" + token + "\": unknown pitch \"" + one + "\" (a name and octave such as C4 or F#3, or 0 to 127)";
                    return false;
                }
                notes.push_back({beats, length, key});
                if (more) rest = rest.substr(plus + 1);
            }
        }
        beats += length;
    }
    return true;
}

MusicScore readMusicScore(const ContentNode& node, double length) {
    onlyKeys(node, {"tempo", "beatsPerBar", "bars", "tracks"});
    MusicScore s;
    s.tempo = within(node, "tempo", s.tempo, 30, 300);
    s.beatsPerBar = static_cast<int>(within(node, "beatsPerBar", s.beatsPerBar, 1, 16));
    s.bars = static_cast<int>(within(node, "bars", s.bars, 1, 256));
    if (s.seconds() > kLongestPiece)
        node.fail("a piece lasts at most " + number(kLongestPiece) + " s, this one " + number(s.seconds()) + " s");
    // Compared with a millisecond of slack, since the seconds come from a division: 8 bars of 4 at
    // 120 make 32 * 60 / 120 = 16 s.
    if (std::abs(s.seconds() - length) > 0.001)
        node.fail("the piece lasts " + number(s.seconds()) + " s (" + std::to_string(s.bars) + " bars of " +
                  std::to_string(s.beatsPerBar) + " at " + number(s.tempo) + "), its clip's length is " + number(length) + " s");
    const ContentNode tracks = node["tracks"];
    if (!tracks.json().is_array() || tracks.size() == 0 || tracks.size() > 15) tracks.fail("expected a list of 1 to 15 tracks");
    for (const ContentNode& t : tracks.elements()) {
        onlyKeys(t, {"instrument", "drums", "volume", "velocity", "gate", "notes", "repeat"});
        MusicTrack track;
        track.drums = t.getBool("drums", false);
        if (!track.drums) {
            const ContentNode instrument = t["instrument"];
            const double n = instrument.asDouble();
            if (n != std::floor(n) || n < 1 || n > 128)
                instrument.fail("unknown instrument " + number(n) + " (General MIDI 1 to 128)");
            track.instrument = static_cast<int>(n);
        }
        track.volume = within(t, "volume", track.volume, 0, 1);
        track.velocity = static_cast<int>(within(t, "velocity", track.velocity, 1, 127));
        track.gate = within(t, "gate", track.gate, 0.05, 1);
        const int repeat = static_cast<int>(within(t, "repeat", 1, 1, 256));
        const ContentNode notes = t["notes"];
        std::vector<MusicNote> line;
        double beats = 0;
        std::string error;
        if (!parseNoteLine(notes.asString(), line, beats, error)) notes.fail(error);
        // Each pass is shifted by the whole line, closing rests included: a 4-beat line repeated 3
        // times starts at 0, 4 and 8.
        for (int r = 0; r < repeat; ++r)
            for (MusicNote n : line) {
                n.beat += beats * r;
                track.notes.push_back(n);
            }
        // The slack absorbs rounding in sums of lengths such as 0.1. A shorter line is accepted
        // and leaves silence up to the piece's end.
        if (beats * repeat > s.beats() + 1e-9)
            notes.fail("a note past its track's end: the line lasts " + number(beats * repeat) + " beats, the piece " +
                       number(s.beats()));
        s.tracks.push_back(std::move(track));
    }
    return s;
}

}  // namespace eng
