#pragma once
// Hidden debug dialogs behind a button that must be tapped quickly many times: each tap within
// `ResetTime` (unscaled seconds) of the last counts, a slower one starts the count again. At the
// required count the button performs its normal click (onClick), starts counting afresh and, with
// the developer setting on, opens the native side's debug dialog. Every other tap does nothing.
//
// MultiTap5Button opens the activity's "screenDebugDialog" after 8 taps within 1 s of each other;
// yingxiaobao the marketing debug dialog ("showYXDebugDialog") after 10.
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

class MultiTap5Button : public eng::Component {
    ENG_COMPONENT(MultiTap5Button)
public:
    MultiTap5Button();

    int RequiredTapCount = 8;
    double ResetTime = 1;
    eng::UiEvent<> onClick;

    // Wired to the button's own click.
    void Tap();
    int tapCount() const { return count_; }

protected:
    virtual void openDebugDialog();

private:
    int count_ = 0;
    double lastTap_ = 0;
};

class yingxiaobao : public MultiTap5Button {
    ENG_COMPONENT(yingxiaobao)
public:
    yingxiaobao() { RequiredTapCount = 10; }

protected:
    void openDebugDialog() override;
};
