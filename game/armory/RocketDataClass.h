#pragma once
// One missile item of the catalogue.
#include <string>
#include <vector>

struct RocketDataClass {
    struct RocketAbilities {
        int power = 0;
        float accuracy = 0;   // a fraction
        int criticalHit = 0;  // percent
        int startCount = 0;   // missiles at the start of a run
    };

    std::string title;
    std::string Img;
    std::string description;
    int unlockNo = 0;  // base level that unlocks it
    RocketAbilities abilities;
    int AddCashAmount = 0;        // price step beyond the price table
    std::vector<int> cashAmount;  // upgrade price from level i
};
