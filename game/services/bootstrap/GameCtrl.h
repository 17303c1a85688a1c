#pragma once
// The persistent bootstrap object: the play clock, the deferred-video flags and the first-fight
// markers. Loading the configuration, the server clock and the file and web loads live here too
// as the start-up grows.
#include <string>

#include "game/services/util/Singleton.h"

class GameCtrl : public PersistentSingleton<GameCtrl> {
    ENG_COMPONENT(GameCtrl)
public:
    GameCtrl();

    // Class-wide, for the process.
    static inline float inGameTime = 0;      // seconds of play while GameStart and no ad shows
    static inline bool GameStart = false;
    // A boss or super-missile video pressed while the remote switch says "later" is owed, and
    // played when the fight or level is won.
    static inline bool OpenBossRv = false;
    static inline bool OpenChaoJiDaoDanRv = false;
    static inline bool bossRvShow_AtNow = true;  // the remote "boss" switch: show the video at once

    std::string boosFightStr = "boosFight";
    std::string normalFightStr = "normalFight";

    // The first-fight markers: true while the key holds 0.
    bool IsFirstFight() const;
    void SetBossFight();
    bool IsFirstNormalFight() const;
    void SetFirstNormalFight();

    // At least twice as tall as wide.
    bool isTallScreen() const;

    bool writeState(nlohmann::ordered_json& out) const override;
    // Every class-wide value back to its start (tests, and a fresh session of the runner).
    static void Reset();

protected:
    void update() override;
};
