#pragma once
// Speed tuning of the swarm (content/run/rocket.json).
#include <vector>

#include "engine/content/Content.h"

struct RocketAbs {
    float startSpeed = 30;
    std::vector<float> moveSpeeds;
    float startRocketSpeed = 30;
    float SlowRocketSpeed = 15;
    std::vector<float> rocketSpeeds;
    bool startBigCam = false;
    int varNo = 0;

    static constexpr const char* kFile = "run/rocket.json";
    static RocketAbs load(const eng::ContentNode& node);
};

// Camera variants: data only, nothing reads it at run time (content/run/cameras.json).
struct cameraVariants {
    std::string name;
    int cameraAngle = 75;
    float yPos = 15.16f;
    float zPos = -6.68f;
};

struct CameraAb {
    std::vector<cameraVariants> varients;
    static constexpr const char* kFile = "run/cameras.json";
    static CameraAb load(const eng::ContentNode& node);
};
