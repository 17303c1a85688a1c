/*
 * Picks missile models by type and stage, derives two thresholds from a power value, and animates
 * short texts with chained tweens. The two kinds of text handle overlap differently: an info
 * message holds a flag until its last tween ends, and requests made meanwhile are dropped, while
 * damage numbers rotate through a pool and take over the next label even if it is still moving. A
 * chain switches its label on at the start and off in the final callback.
 */
#include "game/run/rocketmanager.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Model.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

namespace {
// Needs a size of at least 1: with 0 the upper bound would be -1, below the lower one, which
// std::clamp does not allow. Callers test for an empty list first.
int nearest(int index, size_t size) { return std::clamp(index, 0, static_cast<int>(size) - 1); }

eng::TweenHandle fadeLabel(eng::TextLabel& label, const eng::Color& end, double seconds, eng::TweenOptions options) {
    return eng::tween::value<eng::Color>(
        label, "color", [&label] { return label.color; }, [&label](const eng::Color& c) { label.color = c; }, end, seconds,
        std::move(options));
}
}  // namespace

rocketmanager::rocketmanager() { ENG_OP(operations(), SetPharseVal); }

std::shared_ptr<const eng::Model> rocketmanager::SetRocketMesh(int type, int stage) const {
    if (rocketMesh.empty()) return nullptr;
    const int t = nearest(type, rocketMesh.size());
    const auto& variants = rocketMesh[static_cast<size_t>(t)].rocketVariants;
    if (variants.empty()) return nullptr;
    const int s = nearest(stage, variants.size());
    // With 3 types, type 7 becomes t = 2 and type -1 becomes t = 0; the caller still gets a model
    // to show.
    if (t != type || s != stage)
        spdlog::error("No missile model for type {} stage {}; showing type {} stage {}", type, stage, t, s);
    return variants[static_cast<size_t>(s)];
}

void rocketmanager::SetPharseVal(int rocketPower) {
    startPharse = rocketPower;
    const float first = static_cast<float>(rocketPower) * 1.8f;
    Pharse1Val = static_cast<int>(first);
    // Doubles the product before it is truncated, so a power of 7 gives 12.6 and 25.2, stored as
    // 12 and 25 rather than 24.
    Pharse2Val = static_cast<int>(first * 2.0f);
}

void rocketmanager::DisplayInfo(std::string text, eng::Color color, eng::Vec3 pos, eng::Vec3 scale) {
    eng::TextLabel* label = infoText.get();
    if (!label || canDisplay) return;
    canDisplay = true;
    label->setText(std::move(text));
    label->color = color;
    eng::Transform& t = label->transform();
    t.setPosition(pos);
    label->object().setActive(true);
    // The tweens may outlast this component, so the callbacks test the reference before going on.
    // The flag is released after about 0.7 s: 0.4 growing, 0.1 waiting, 0.2 shrinking.
    eng::Ref<rocketmanager> self(this);
    eng::tween::scale(t, scale, 0.4, {.ease = eng::Ease::OutBack, .onComplete = [self, &t] {
                                          if (!self) return;
                                          eng::tween::scale(t, eng::Vec3(0), 0.2, {.delay = 0.1, .onComplete = [self, &t] {
                                                                                       if (!self) return;
                                                                                       t.object().setActive(false);
                                                                                       self->canDisplay = false;
                                                                                   }});
                                      }});
}

void rocketmanager::ShowDamageText(int damage, eng::Vec3 pos) {
    if (DamageText.empty()) return;
    // Brings the index back into range in case the public list has shrunk since the last call.
    damageNo %= static_cast<int>(DamageText.size());
    eng::TextLabel* label = DamageText[static_cast<size_t>(damageNo)].get();
    damageNo = (damageNo + 1) % static_cast<int>(DamageText.size());
    if (!label) return;
    eng::Transform& t = label->transform();
    // When the pool wraps round, the label may still be in its earlier chain, whose last callback
    // could hide the new number.
    eng::tween::kill(t.object());
    t.setPosition(pos);
    // The previous use left the label in the faded colour.
    label->color = eng::Color{};
    label->setText("-" + std::to_string(damage));
    label->object().setActive(true);
    const eng::Color faded = disableColor;
    eng::tween::scale(t, 1.0f, 0.3,
                      {.ease = eng::Ease::OutBack, .onComplete = [label, &t, faded] {
                           eng::tween::moveAxis(t, eng::Axis::Y, 2, 0.5, eng::Space::World, {.delay = 0.2, .relative = true});
                           fadeLabel(*label, faded, 0.5, {.delay = 0.2, .onComplete = [&t] {
                                                              // The scale is already 1, so this zero-length tween
                                                              // acts as a 0.3 s pause before hiding. The whole
                                                              // chain takes about 1.3 s: 0.3 + 0.2 + 0.5 + 0.3.
                                                              eng::tween::scale(t, 1.0f, 0, {.delay = 0.3, .onComplete = [&t] {
                                                                                                 t.object().setActive(false);
                                                                                             }});
                                                          }});
                       }});
}

bool rocketmanager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, currentRocketNo);
    ENG_STATE(out, startPharse);
    ENG_STATE(out, Pharse1Val);
    ENG_STATE(out, Pharse2Val);
    return true;
}
