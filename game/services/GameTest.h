#pragma once
// Class-wide test and channel switches. They are plain settings: the test switches start off,
// and the start-up code turns them on from the channel configuration. The test switches (test
// mode, the made-up ad results, the ad debug values) act only with the engine's developer
// setting on, so a player's build never skips an ad or fakes a reward.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {
class SceneObject;
}

class GameTest {
public:
    static inline bool isEnabled = false;  // test mode
    static inline bool isSkipVideoAd = false;
    static inline bool isSkipPlaqueAd = false;
    static inline bool skipBanner = false;
    static inline bool skipLoadmsg = false;
    static inline bool isOppoChanel = false;
    static inline bool isXiaomiChanel = false;
    static inline bool OpenHutui = true;
    static inline bool MoreGame = false;
    static inline bool useAdDebug = false;
    static inline bool debugAdReady = false;
    static inline bool debugNoAd = false;
    static inline bool debugPlayAgain = false;

    // The remote video-icon switch.
    static inline bool GetSucc = false;
    static inline bool OppoVideoIconShow = true;
    static inline std::string vlogo = "vlogo";
    static inline int RequestTimes = 5;
    static inline int CurRequsetTimes = 0;
    static constexpr double kRetrySeconds = 3;

    // The test switches as the game acts on them: off unless the developer setting is on.
    static bool TestMode() { return isEnabled && eng::developerMode(); }
    static bool SkipVideoAd() { return isSkipVideoAd && eng::developerMode(); }
    static bool SkipPlaqueAd() { return isSkipPlaqueAd && eng::developerMode(); }

    // The switch as known now; the first call starts fetching it from the SDK, retrying every
    // 3 s on an answer that is neither "0" nor "1", at most RequestTimes + 1 fetches in all.
    static bool IsVideoIconShow();
    // Shows or hides an object only when its state differs; a missing one is logged.
    static void MySetActive(eng::SceneObject* object, bool visible);

    // The test projects (a setting): the SDK's project id being one of them turns test mode on
    // (which acts only with the developer setting on).
    static inline std::vector<std::string> testProjectIds = {"100101", "100102", "100103", "100104"};
    static void CheckTestProjectId(const std::string& projectId);
    // Deletes everything in the persistent data folder, clears the preferences store and quits;
    // with the developer setting on only.
    static void ResetGameData();

    // Every switch back to its starting value (tests, and a fresh session of the runner).
    static void Reset();

private:
    static void FetchVideoIconSwitch();
    static inline bool fetchStarted_ = false;
};
