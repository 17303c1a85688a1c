/*
 * Reads the authored sound table into a SoundTable and checks each entry's ranges as it goes. A
 * number left out of an entry keeps the default that Sound declares, and the first bad value ends
 * the load, so a half-read table is never returned.
 */
#include "game/combat/Sound.h"

#include "engine/content/Content.h"

namespace {

std::vector<std::string> clipList(const eng::ContentNode& n, const char* key) {
    std::vector<std::string> out;
    // A missing list counts as empty, so a table without "die" still loads.
    if (!n.has(key)) return out;
    for (const auto& c : n[key].elements()) out.push_back(c.asString());
    return out;
}

}  // namespace

SoundTable SoundTable::load(eng::Content& content) {
    const eng::ContentNode n = content.load(kFile);
    SoundTable t;
    for (const auto& s : n["sounds"].elements()) {
        Sound e;
        e.name = s["name"].asString();
        // The fallback is built from the name read just above: an entry "hit" without a clip gets
        // "Sound/hit".
        e.clip = s.getString("clip", "Sound/" + e.name);
        e.volume = s.getFloat("volume", e.volume);
        e.volumeVariance = s.getFloat("volumeVariance", e.volumeVariance);
        e.pitch = s.getFloat("pitch", e.pitch);
        e.pitchVariance = s.getFloat("pitchVariance", e.pitchVariance);
        e.loop = s.getBool("loop", false);
        e.mixerGroup = s.getString("mixerGroup", "");
        if (e.volume < 0 || e.volume > 1) s["volume"].fail("a volume lies in 0..1");
        // Zero is a valid volume but not a valid pitch.
        if (e.pitch <= 0 || e.pitch > 3) s["pitch"].fail("a pitch lies in (0, 3]");
        if (e.volumeVariance < 0 || e.volumeVariance > 2) s["volumeVariance"].fail("a variance lies in 0..2");
        if (e.pitchVariance < 0 || e.pitchVariance > 2) s["pitchVariance"].fail("a variance lies in 0..2");
        t.sounds.push_back(std::move(e));
    }
    t.GunSound = clipList(n, "GunSound");
    t.ExplodeSound = clipList(n, "ExplodeSound");
    t.die = clipList(n, "die");
    t.bgm = n.getString("bgm", t.bgm);
    return t;
}
