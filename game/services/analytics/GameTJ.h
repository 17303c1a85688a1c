#pragma once
// The publisher's level statistics: entered, won, failed. So far they are logged and recorded;
// they reach the native analytics once that layer exists.
class GameTJ {
public:
    static void Level_Enter(int level);
    static void Level_Succ();
    static void Level_Fail();
};
