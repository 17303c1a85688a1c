#pragma once
// Keeps its rect transform on the screen's safe area, so the panels under it stay clear of
// notches and rounded corners. Put it on a child that fills a screen canvas.
#include "engine/ui/Layout.h"

namespace eng {

class SafeAreaFitter : public Layout {
    ENG_COMPONENT(SafeAreaFitter)
public:
    void arrange() override;
};

}  // namespace eng
