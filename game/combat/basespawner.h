#pragma once
// The tuning of one boss stage: which sky, which background group (the throw objects, enemy group,
// boss, portrait and platform colour) and which circling animation of the plane it uses.
struct basespawner {
    int skyNo = 0;
    int bgNo = 0;
    int bossNo = 0;  // not read
    int animNo = 0;
};
