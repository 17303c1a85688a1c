#pragma once
// Music written as notes: a looping piece of a tempo, bars of so many beats, and a few tracks, each
// a General MIDI instrument (or the drum kit) playing a line of notes. A line is written as it is
// read: "C4:1 E4:0.5 G4+C5:2 r:1" is C4 for a beat, E4 for half a beat, a chord of G4 and C5 for two
// beats and a beat's rest; a pitch is a name and octave (C4 is middle C, MIDI 60) or a MIDI number,
// a length in beats (one when left out). A line may repeat; it must end within the piece.
#include <string>
#include <vector>

namespace eng {

class ContentNode;

struct MusicNote {
    double beat = 0;   // when it starts, from the piece's start
    double beats = 1;  // how long it sounds
    int key = 60;      // MIDI note number
};

struct MusicTrack {
    int instrument = 1;  // General MIDI, 1 to 128 (1 is the grand piano); unused for drums
    bool drums = false;  // the General MIDI drum kit: keys are drums (36 the kick, 38 the snare)
    double volume = 0.8;
    int velocity = 100;
    double gate = 0.9;  // the part of a note's length it is held
    std::vector<MusicNote> notes;
};

struct MusicScore {
    double tempo = 120;  // beats a minute
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<MusicTrack> tracks;
    double beats() const { return static_cast<double>(bars) * beatsPerBar; }
    double seconds() const { return beats() * 60 / tempo; }
};

// Reads and checks a score; `length` is its clip's, which the loop must match. A note past its
// track's end, an unknown instrument or pitch, or a value out of range throws ContentError with the
// file and JSON path.
MusicScore readMusicScore(const ContentNode& node, double length);

// A line of notes from its beat 0; false and the reason for a token it cannot read.
bool parseNoteLine(const std::string& line, std::vector<MusicNote>& notes, double& beats, std::string& error);

}  // namespace eng
