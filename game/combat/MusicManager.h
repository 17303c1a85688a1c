#pragma once
// The framework's simple music player: one authored entry, playing or stopped as `Enabled` says.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/Sound.h"

class MusicManager : public eng::Component {
    ENG_COMPONENT(MusicManager)
public:
    MusicManager();
    static eng::Ref<MusicManager> Instance;

    Sound music;
    bool Enabled = true;

    void PlayOrStopMusic(bool play);
    void MusicEnabled(bool enabled);
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;
};
