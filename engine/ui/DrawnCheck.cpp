/*
 * Walks a widget's subtree depth first and stops at the first enabled image or text that would
 * leave a mark. The rectangle is read once from the root widget and passed down unchanged, so
 * descendants are measured against that widget and not against their direct parent.
 */
#include "engine/ui/DrawnCheck.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Below this the window's painter skips a colour.
constexpr float kInvisibleAlpha = 0.003f;

bool imageShows(const Image& image) {
    if (!image.isActiveAndEnabled() || image.color.a <= kInvisibleAlpha) return false;
    if (image.type == ImageType::Filled && image.fillAmount() <= 0) return false;
    // Without a sprite the colour decides: one equal to the default Color{} counts as nothing,
    // even if it was set on purpose.
    return !image.sprite().empty() || !(image.color == Color{});
}

bool textShows(const Text& text) {
    if (!text.isActiveAndEnabled() || text.color.a <= kInvisibleAlpha || text.fontSize <= 0) return false;
    return text.text().find_first_not_of(" \t\r\n") != std::string::npos;
}

bool overlaps(const Rect& a, const Rect& b) {
    const Rect both = a.intersect(b);
    return both.width > 0 && both.height > 0;
}

bool drawsWithin(const SceneObject& o, const Rect& area) {
    if (!o.activeInHierarchy() || o.markedForDestruction()) return false;
    const RectTransform* rect = o.getComponent<RectTransform>();
    // Without a rect transform there are no bounds to test, so the object's images and texts
    // count. An object outside the area is skipped, but its children are still visited, as they
    // may reach back in.
    if (!rect || overlaps(rect->screenRect(), area)) {
        for (const Image* image : o.getComponents<Image>())
            if (imageShows(*image)) return true;
        for (const Text* text : o.getComponents<Text>())
            if (textShows(*text)) return true;
    }
    for (const Transform* child : o.transform().children())
        if (drawsWithin(child->object(), area)) return true;
    return false;
}

}  // namespace

bool drawsSomething(const SceneObject& widget) {
    const RectTransform* rect = widget.getComponent<RectTransform>();
    if (!rect) return false;
    const Rect area = rect->screenRect();
    return area.width > 0 && area.height > 0 && drawsWithin(widget, area);
}

}  // namespace eng
