/*
 * Lines children up along one axis: it measures them, optionally fits the group to their total,
 * then walks a cursor from the aligned start.
 */
#include "engine/ui/LinearLayout.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void LinearLayout::arrange() {
    RectTransform* own = rectTransform();
    if (!own) return;
    const int along = axis_, across = 1 - axis_;
    const std::vector<RectTransform*> kids = children();
    std::vector<Vec2> sizes;
    float run = 0;
    for (RectTransform* k : kids) {
        sizes.push_back(k->size());
        run += sizes.back()[along];
    }
    // Skipped when empty, because the unsigned size() - 1 would wrap to a huge gap count.
    if (!kids.empty()) run += spacing * static_cast<float>(kids.size() - 1);

    // Offsets run from the upper-left corner, y down.
    const Vec2 before{padding.left, padding.top};
    const Vec2 padded{padding.left + padding.right, padding.top + padding.bottom};
    // Resizing comes before inner is read, so the fitted group has no slack left to align along
    // its axis.
    if (fitContent) own->setSizeAlong(along, run + padded[along]);
    const Vec2 inner = own->size() - padded;
    const Vec2 align = alignmentFactor(childAlignment);

    // Sizes 100, 50 and 30 with spacing 10 make a run of 200. Centred in 300 without padding, they
    // start at 50, 160 and 220.
    float at = before[along] + (inner[along] - run) * align[along];
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 size = sizes[i];
        if (stretchAcross) size[across] = inner[across];
        Vec2 offset;
        offset[along] = at;
        offset[across] = before[across] + (inner[across] - size[across]) * align[across];
        placeChild(*kids[i], offset, size);
        at += size[along] + spacing;
    }
}

}  // namespace eng
