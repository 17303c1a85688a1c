/*
 * Writes the safe area into the anchors as fractions of the screen and clears the offsets: on a
 * screen 1000 wide, 50 to 950 gives anchors 0.05 and 0.95.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void SafeAreaFitter::arrange() {
    RectTransform* r = rectTransform();
    if (!r) return;
    const Screen& screen = engine().module<Screen>();
    const Rect safe = screen.safeArea();
    r->anchorMin = safe.min() / screen.size();
    r->anchorMax = safe.max() / screen.size();
    r->sizeDelta = {0, 0};
    r->anchoredPosition = {0, 0};
}

}  // namespace eng
