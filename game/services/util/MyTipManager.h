#pragma once
// The on-screen tip (a short toast): a label on a panel that hides itself 2 s (scaled time) after
// the last tip. The single instance lives in a scene with its authored label and panel.
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/services/util/Singleton.h"

class MyTipManager : public PersistentSingleton<MyTipManager> {
    ENG_COMPONENT(MyTipManager)
public:
    static constexpr double kShowSeconds = 2;

    eng::Ref<eng::Text> tipText;
    eng::Ref<eng::SceneObject> tipGo;

    // A second tip within 2 s replaces the text and restarts the 2 s. Before the instance exists
    // the tip is logged and dropped.
    static void ShowTip(const std::string& tip);

    bool writeState(eng::Json& out) const override;

protected:
    void awake() override;

private:
    void Show(std::string tip);
    eng::Routine HideLater();
    eng::RoutineHandle hiding_;
};
