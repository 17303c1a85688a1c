#pragma once
// The first scene's only behaviour: when created, it loads "MainMenu".
#include "engine/core/Component.h"

class LoadScene : public eng::Component {
    ENG_COMPONENT(LoadScene)
public:
protected:
    void onCreate() override;
};
