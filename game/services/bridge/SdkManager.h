#pragma once
// The base of every publisher manager: a persistent single instance holding its platform half,
// `mInterface`. The half is made on first use (init) and its every operation does nothing until
// the Android half overrides it, so a manager without a native side answers with defaults.
#include <memory>

#include "game/services/util/Singleton.h"

template <class M, class Base, class Android>
class SdkManager : public PersistentSingleton<M> {
public:
    std::unique_ptr<Base> mInterface;

    // The Android half, made only when there is none yet.
    void init() {
        if (mInterface) return;
        mInterface = std::make_unique<Android>();
        mInterface->init();
    }

protected:
    Base& platform() {
        init();
        return *mInterface;
    }
};
