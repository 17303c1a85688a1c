#pragma once
// The boss stage's chooser. When created it picks this level's boss from the level counter (levels
// 5-9 meet boss 0, 10-14 boss 1, ...) or, once every boss has been met, from the looping counter
// "bossRandomLevelNoPref"; then it lays out that boss's background, sky, enemy group, thrown
// objects, portrait and platform colour. The plane asks it for the boss and its circling animator.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/basespawner.h"

namespace eng {
class Animator;
class Image;
class Material;
class SceneObject;
}  // namespace eng

class Boss;
class gamemanager;
class scrollBg;

class basemanager : public eng::Component {
    ENG_COMPONENT(basemanager)
public:
    basemanager();

    std::vector<basespawner> baseLevels;  // one per boss
    basespawner currentBs;
    eng::Ref<eng::SceneObject> rotObj;
    std::vector<std::string> bg;  // background templates, per boss
    eng::Ref<eng::SceneObject> bgParent;
    eng::Ref<eng::SceneObject> currentBg, MovebgObj;
    std::vector<eng::Ref<Boss>> bossList;
    std::vector<eng::Ref<eng::Animator>> rotAnim;  // circling animators
    std::vector<std::string> bossPrite;            // boss portraits
    eng::Ref<eng::Image> bossImg;
    std::vector<eng::Ref<eng::SceneObject>> throwObjects;
    std::vector<eng::Color> platFormColor;
    std::shared_ptr<eng::Material> platColr;
    std::vector<eng::Ref<eng::SceneObject>> extraObj;
    int baseLevelNo = 0;
    int bossRandomLevelNoPref = -1;
    int currentLevelNo = 0;
    bool isRandom = false;
    eng::Ref<scrollBg> BgMove;
    eng::Ref<gamemanager> gM;
    eng::Ref<eng::SceneObject> gatesParent;
    int animNo = 0;  // the circling animation chosen

    void SetBaseLevel();
    // Shows and returns this level's boss (null when there is none).
    Boss* SetBoss();
    // This level's circling animator (null when there is none); rotObj goes under it.
    eng::Animator* SetRotParent();
    void MoveBg();
    void StartLoopBoss();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void SetLevel();
    // The boss counter loops over the shorter of the lists it indexes.
    int bossCount() const;
    template <class T>
    size_t checked(const std::vector<T>& list, int i, const char* name) const;
};
