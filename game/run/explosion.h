#pragma once
// One pooled explosion: an effect per missile type and its sound source.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class ParticleSystem;
}  // namespace eng

class explosion : public eng::Component {
    ENG_COMPONENT(explosion)
public:
    int explodeNo = 0;
    std::vector<eng::Ref<eng::ParticleSystem>> fx;  // by missile type
    eng::Ref<eng::AudioSource> myaudio;
};
