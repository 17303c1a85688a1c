#pragma once
// One gun item of the catalogue.
#include <string>
#include <vector>

struct GunDataClass {
    struct GunAbilities {
        float fireRate = 0;  // shots per second
        int fireRange = 0;
        int damage = 0;
        float accuracy = 0;   // hit chance, a fraction 0..1
        int criticalHit = 0;  // critical chance in percent 0..100
    };

    std::string title;
    std::string Img;
    int unlockNo = 0;
    std::string description;
    GunAbilities abilities;
    int AddCashAmount = 0;
    std::vector<int> cashAmount;

    // Damage per second as a whole number (halves to even). Critical hits always land and count
    // double; only normal hits are scaled by accuracy.
    float GetDPS(float Damage) const;
};
