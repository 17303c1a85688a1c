#pragma once
// The login screen of "MainMenu". Until the login flow exists it goes straight on to "Initial",
// as it does for a player whose login id is stored.
#include "engine/core/Component.h"

class MyLoginScene : public eng::Component {
    ENG_COMPONENT(MyLoginScene)
public:
    MyLoginScene();
    void LoadInitial();

protected:
    void start() override;
};
