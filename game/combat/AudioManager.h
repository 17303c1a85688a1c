#pragma once
// Sounds by name. So far each name plays the clip "Sound/<name>" on a source of its own; the
// authored sound table (volumes, pitch variation, gun clips) comes with the audio settings.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

class AudioManager : public eng::Component {
    ENG_COMPONENT(AudioManager)
public:
    AudioManager();
    static eng::Ref<AudioManager> instance;

    void Play(std::string sound);
    void Pause(std::string sound);

protected:
    void onCreate() override;

private:
    eng::AudioSource& source(const std::string& sound);
    std::map<std::string, eng::Ref<eng::AudioSource>> sources_;
};
