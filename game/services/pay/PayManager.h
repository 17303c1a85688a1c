#pragma once
// The publisher's payment manager. So far it offers what the settings and the exit dialog ask of
// it: the platform's own exit dialog and the more-games page; purchases come with the payments layer.
#include "game/services/bridge/SdkManager.h"

class PayBase {
public:
    virtual ~PayBase() = default;
    virtual void init() {}
    virtual bool IsSupportExit() { return false; }
    virtual void OpenExitGame() {}
    virtual bool IsMoreGameBtn() { return false; }
    virtual void OpenMoreGame() {}
};

class PayAndroid : public PayBase {
public:
    bool IsSupportExit() override;
    void OpenExitGame() override;
    bool IsMoreGameBtn() override;
    void OpenMoreGame() override;
};

class PayManager : public SdkManager<PayManager, PayBase, PayAndroid> {
    ENG_COMPONENT(PayManager)
public:
    PayManager();
    bool IsSupportExit() { return platform().IsSupportExit(); }
    void OpenExitGame() { platform().OpenExitGame(); }
    bool IsMoreGameBtn() { return platform().IsMoreGameBtn(); }
    void OpenMoreGame() { platform().OpenMoreGame(); }
};
