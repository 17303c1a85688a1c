/*
 * Moves a slider between two stage thresholds and shows the icons beside it. SetRocketIcons picks
 * and stores the sprite names, while SetEvolution moves the bar and, on a stage change, shows
 * those names once the old range has run out, so they need to be stored by then. A maximum of
 * kLastStageEnd or more folds the bar away through showLastStage, and the next smaller one brings
 * it back through showBar. Animated changes are chained through tween completions, so the range,
 * numbers and icons switch after the first tween has ended.
 */
#include "game/run/EvolutionBar.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/run/newrocketContrlr.h"

// Keeps the authored layout while it is still untouched, since showLastStage changes the bar's
// scale and the holder's place and size, and showBar needs values to go back to.
void EvolutionBar::onCreate() {
    if (eng::Slider* bar = EvolutionSlider.get()) barScale_ = bar->transform().localScale();
    if (eng::RectTransform* holder = currentRocketParent.get()) {
        currentHolderAt_ = holder->anchoredPosition;
        currentHolderScale_ = holder->transform().localScale();
    }
}

void EvolutionBar::setRange(int min, int max) {
    eng::Slider* bar = EvolutionSlider.get();
    if (!bar) return;
    // Widen first, so the old value never pins the new range.
    bar->setMinValue(std::min(bar->minValue(), static_cast<float>(min)));
    // From 100..300 down to 0..100 the three steps give 0..300, 0..100 and 0..100; from 0..100 up
    // to 100..300 they give 0..100, 0..300 and 100..300.
    bar->setMaxValue(static_cast<float>(max));
    bar->setMinValue(static_cast<float>(min));
    if (currentEvolveText) currentEvolveText->setText(std::to_string(min));
    if (nextEvolveText) nextEvolveText->setText(std::to_string(max));
}

void EvolutionBar::showIcons() {
    if (currentRocket) currentRocket->setSprite(currentRSprite);
    if (NextRocket) NextRocket->setSprite(nextRSprite);
}

void EvolutionBar::SetEvolution(int min, int max, float value, bool isStart, bool isReduce) {
    eng::Slider* bar = EvolutionSlider.get();
    if (!bar) return;
    // A stage change cuts short whatever the previous one was still showing.
    eng::tween::kill(bar->object());
    if (currentRocketParent) eng::tween::kill(currentRocketParent->object());
    if (max >= kLastStageEnd) {
        showLastStage();
        return;
    }
    showBar();
    if (isStart) {
        setRange(min, max);
        bar->setValue(value);
        return;
    }
    eng::Ref<EvolutionBar> self(this);
    // Growing fills the old range to its top, shrinking drains it to its bottom, and the new range
    // appears after that.
    const float end = isReduce ? bar->minValue() : bar->maxValue();
    eng::tween::sliderValue(*bar, end, 0.4, {.onComplete = [self, min, max] {
        if (!self || !self->EvolutionSlider) return;
        eng::Slider& s = *self->EvolutionSlider;
        self->setRange(min, max);
        s.setValue(0);
        // The swarm's level slider holds the value to climb to; without it the target is the bar's
        // present value, so the bar stays where it is.
        const float level = self->rC && self->rC->levelIndiSlider ? self->rC->levelIndiSlider->value() : s.value();
        eng::tween::sliderValue(s, level, 0.4);
        self->showIcons();
        for (eng::RectTransform* holder : {self->currentRocketParent.get(), self->NextRocketParent.get()})
            if (holder) eng::tween::punchScale(holder->transform(), eng::Vec3(0.1f), 0.3, 10, 1);
    }});
}

// SetEvolution has checked EvolutionSlider before it calls this. folded_ is raised before the
// animation begins, so a stage change that cuts in half-way still has showBar restore the layout.
void EvolutionBar::showLastStage() {
    eng::Slider& bar = *EvolutionSlider;
    folded_ = true;
    eng::Ref<EvolutionBar> self(this);
    eng::tween::sliderValue(bar, bar.maxValue(), 0.4, {.onComplete = [self] {
                                if (!self || !self->EvolutionSlider) return;
                                eng::Slider& s = *self->EvolutionSlider;
                                eng::tween::sliderValue(s, s.maxValue(), 0.2);
                                if (self->NextRocketParent) self->NextRocketParent->object().setActive(false);
                                eng::tween::scaleAxis(s.transform(), eng::Axis::X, 0, 0.3,
                                                      {.onComplete = [&s] { s.object().setActive(false); }});
                                eng::RectTransform* holder = self->currentRocketParent.get();
                                if (!holder) return;
                                eng::tween::anchoredPositionAxis(*holder, eng::Axis::X, 300, 0.3, {.onComplete = [self, holder] {
                                    if (!self) return;
                                    if (self->currentRocket) self->currentRocket->setSprite(self->currentRSprite);
                                    if (self->currentEvolveText) self->currentEvolveText->object().setActive(false);
                                    eng::tween::scale(holder->transform(), 1.2f, 0.3, {.ease = eng::Ease::InOutBack});
                                }});
                            }});
}

void EvolutionBar::showBar() {
    if (!folded_) return;
    folded_ = false;
    eng::Slider& bar = *EvolutionSlider;
    bar.object().setActive(true);
    bar.transform().setLocalScale(barScale_);
    if (NextRocketParent) NextRocketParent->object().setActive(true);
    if (currentEvolveText) currentEvolveText->object().setActive(true);
    if (eng::RectTransform* holder = currentRocketParent.get()) {
        holder->anchoredPosition = currentHolderAt_;
        holder->transform().setLocalScale(currentHolderScale_);
    }
}

void EvolutionBar::UpdateEvolution(float v) {
    if (EvolutionSlider) eng::tween::sliderValue(*EvolutionSlider, v, 0.4);
}

// With change false both names are looked up and stored, then shown at once for a start or left to
// SetEvolution's callback. With change true the stored names are shown again and the numbers
// passed in are ignored.
void EvolutionBar::SetRocketIcons(int type, int current, int next, bool isStart, bool change) {
    if (!change) {
        currentRSprite = GetCurrentRocket(type, current);
        nextRSprite = GetCurrentRocket(type, next);
    }
    if (change || isStart) showIcons();
}

// Clamps both indices: with three types of four icons, type 5 and stage -1 give type 2 and stage
// 0. An empty table returns an empty name first, as the clamp's upper bound would be -1.
std::string EvolutionBar::GetCurrentRocket(int type, int stage) const {
    if (RocketImages.empty()) return {};
    const int t = std::clamp(type, 0, static_cast<int>(RocketImages.size()) - 1);
    const auto& icons = RocketImages[static_cast<size_t>(t)].Variations;
    if (icons.empty()) return {};
    const int s = std::clamp(stage, 0, static_cast<int>(icons.size()) - 1);
    if (t != type || s != stage)
        spdlog::error("No missile icon for type {} stage {}; showing type {} stage {}", type, stage, t, s);
    return icons[static_cast<size_t>(s)];
}

bool EvolutionBar::writeState(nlohmann::ordered_json& out) const {
    const eng::Slider* bar = EvolutionSlider.get();
    out["min"] = bar ? bar->minValue() : 0;
    out["max"] = bar ? bar->maxValue() : 0;
    out["value"] = bar ? bar->value() : 0;
    ENG_STATE(out, currentRSprite);
    ENG_STATE(out, nextRSprite);
    // True as soon as the last stage begins, before the bar has visibly folded.
    out["folded"] = folded_;
    return true;
}
