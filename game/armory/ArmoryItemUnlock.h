#pragma once
// The pop-up that announces an item the base level has just unlocked.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
struct ArmoryDataStorage;

class ArmoryItemUnlock : public eng::Component {
    ENG_COMPONENT(ArmoryItemUnlock)
public:
    ArmoryItemUnlock();

    eng::Ref<eng::SceneObject> itemUnlockPanel;
    eng::Ref<eng::Image> itemImgitemImg;
    eng::Ref<eng::Text> itemTitle, itemDescription;
    std::shared_ptr<const ArmoryDataStorage> armoryData;

    void OpenItemUnlockPanel(int categories, int itemIndex);
    void CloseItemUnlockPanel();
};
