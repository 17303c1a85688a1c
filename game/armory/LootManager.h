#pragma once
// The loot box a full crate gives. SetLoot prepares the crate and its card slots: the first boxes
// are authored (predefinedLoot), later ones draw 3 to 7 distinct unlocked items. The first tap opens
// it; after a second the cards are granted, half of each nominal amount, and stored in one store
// transaction with the box's mark ("lootBoxOwedPref" cleared, "lootBoxOpenedPref" set to the box's
// number), so a kill leaves the box owed or given, once. A video ("dj_mfzs") can triple the grant:
// each item then holds its cards before the box plus three times the half. The buttons come after
// the reveal: continue, and the armory when a card completed an item's requirement.
//
// Order of an opening (scaled time): tap; 1 s; grant and reveal; 0.5 s; the crate closes; 2.5 s; the
// buttons pop in.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/armory/LootBoxData.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class ArmoryDataSaver;
class ArmoryItem;
class ArmoryUI;
class armoryCardItems;

class LootManager : public eng::Component {
    ENG_COMPONENT(LootManager)
public:
    using DefinedLoot = ::DefinedLoot;

    LootManager();
    eng::Ref<eng::SceneObject> lootPanel;

    eng::Ref<ArmoryUI> armorUI;
    eng::Ref<ArmoryDataSaver> armorySave;
    std::vector<eng::Ref<armoryCardItems>> Cards;
    std::vector<eng::Vec2> CardPos;
    std::vector<eng::Ref<ArmoryItem>> CardsItems;  // the random pool
    int totalItemsUnlocked = 0;
    std::vector<DefinedLoot> predefinedLoot;
    int randomLootBoxCount = 0;
    eng::Ref<eng::RectTransform> continueButton;
    eng::Ref<eng::SceneObject> armoryButton, buttonContainer, TaptoContinue, getedRV_3;
    eng::Ref<eng::Button> crateButton;
    eng::Ref<eng::SceneObject> crate, crateLid;
    eng::Ref<eng::Text> lootText;  // what the box gave, once it is open  // the crate on the panel, its lid lifted when it opens
    bool canUpgrade = false;
    float continuePos = -192;
    bool canOpenLoot = false;
    int mydL = -1;  // index of the authored box being opened in predefinedLoot; -1 for a random box
    std::vector<int> addNums;
    std::vector<eng::Ref<ArmoryItem>> itemS;
    bool isType1 = false;

    void AddLootItems(ArmoryItem* item);
    void SetLoot();
    void OpenLoot();
    void MiltGeted_3();
    void ContinueButton();
    void ArmoryButton();
    void SetButton();
    void SetIndicators();

    // Half a nominal amount, halves to even: 3 -> 2, 5 -> 2, 7 -> 4, 9 -> 4, 10 -> 5.
    static int half(int nominal);
    // Where the cards of a box of `count` land: rows of three (two for four), centred.
    static std::vector<eng::Vec2> cardPlaces(int count);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onEnable() override;

private:
    eng::Routine OpeningSequence();
    void AssignedLoot(int box);
    void RandomLoot();
    // Reveals card i of the box and gives the item its new total.
    void reveal(size_t i, ArmoryItem& item, int before, int granted);
    void showSlots(int count);
    void tripled();
    void vibrate();
    void sayWhatItGave();
    void leave(bool toArmory);
    int boxNo_ = 0;             // the box the crate holds (StarsLevel)
    bool prepared_ = false;     // SetLoot ran
    bool tappable_ = false;     // 0.5 s after SetLoot
    bool granted_ = false;      // this box's cards are stored
    bool tripleTaken_ = false;  // asked for, or played
    bool tripledDone_ = false;
    bool left_ = false;
    int opened_ = 0;           // boxes prepared in this scene
    std::vector<int> before_;  // each card's item cards before the box
};
