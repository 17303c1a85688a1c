/*
 * Reads the speed tuning and the camera variants from content nodes, filling absent scalar fields
 * with the same defaults as the structs.
 */
#include "game/run/RocketAbs.h"

RocketAbs RocketAbs::load(const eng::ContentNode& n) {
    RocketAbs r;
    r.startSpeed = n.getFloat("startSpeed", 30);
    r.moveSpeeds = n.floatList("moveSpeeds");
    // Fewer than two entries is reported at load, before an index into the list could run past its
    // end.
    if (r.moveSpeeds.size() < 2) n["moveSpeeds"].fail("needs two entries: the end zone reads both");
    r.startRocketSpeed = n.getFloat("startRocketSpeed", 30);
    r.SlowRocketSpeed = n.getFloat("SlowRocketSpeed", 15);
    // Optional: without the key the list stays empty, so readers must allow for that.
    if (n.has("rocketSpeeds")) r.rocketSpeeds = n.floatList("rocketSpeeds");
    r.startBigCam = n.getBool("startBigCam", false);
    r.varNo = n.getInt("varNo", 0);
    return r;
}

CameraAb CameraAb::load(const eng::ContentNode& n) {
    CameraAb c;
    for (const auto& v : n["varients"].elements()) {
        cameraVariants cv;
        cv.name = v.getString("name", "");
        cv.cameraAngle = v.getInt("cameraAngle", 75);
        cv.yPos = v.getFloat("yPos", 15.16f);
        cv.zPos = v.getFloat("zPos", -6.68f);
        c.varients.push_back(cv);
    }
    return c;
}
