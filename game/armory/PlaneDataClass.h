#pragma once
// One plane item of the catalogue.
#include <string>
#include <vector>

struct PlaneDataClass {
    struct PlaneAbilities {
        int hp = 0;
        float durability = 0;  // health lost per hit at level 0
        int maxCapacity = 0;   // most missiles the plane carries
    };

    std::string title;
    std::string Img;
    int unlockNo = 0;
    std::string description;
    PlaneAbilities abilities;
    int AddCashAmount = 0;
    std::vector<int> cashAmount;

    // Durability is kept as an inverse of the damage per hit: 10 per hit becomes 1000.
    // A damage per hit of 0 or less has no inverse and gives 0.
    float GetDuralibilty() const;
};
