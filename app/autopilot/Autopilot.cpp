#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace autopilot {

namespace {

// A player's pace: the screen is looked at every few frames, a button is pressed after it has been
// on screen for a moment, and after a video button nothing else is pressed while the video plays.
constexpr int kLookEvery = 3;
constexpr int kReactionFrames = 30;
constexpr int kAfterPressFrames = 45;
constexpr int kAfterVideoFrames = 300;
// A level-up's coins fly and its card punches before the armory takes the next press.
constexpr int kAfterUpgradeFrames = 120;

// Gates nearer than this behind the swarm's own depth are already passed; rows are gates at
// about one depth.
constexpr float kPassedDepth = 1.0f;
constexpr float kRowDepth = 3.0f;
// Steering: pixels of finger per pixel off the gate, per frame, at most kMaxStep a frame.
constexpr float kSteerGain = 0.35f;
constexpr float kMaxStep = 40;
constexpr float kOnTarget = 12;
constexpr int kSteerFrames = 4;
// Aiming the turret, and how long a burst is held once on target.
constexpr float kAimGain = 0.8f;
constexpr float kAimTolerance = 0.03f;  // of the screen width
constexpr double kBurstSeconds = 0.5;
constexpr double kAimSeconds = 0.15;
constexpr int kBurstsATarget = 2;
// How far beside the target each strategy's aim lands, at most, of the screen width: about a
// soldier's width on the screen for the random player, a few for the bad one.
constexpr float kRandomMiss = 0.08f, kBadMiss = 0.25f;

// The missiles a level gate is weighed against, and the share a fire gate is worth.
constexpr float kAssumedLevel = 20;
constexpr float kFireShare = 0.02f;
// What a hazard in front of a gate costs: missiles for obstacles, a share of the power for enemy
// rockets and drones; a blocker keeps the gate shut and bumps the swarm.
constexpr float kSpikeMissiles = 1, kBoulderMissiles = 3;
constexpr float kEnemyShare = 0.5f, kBlockedWorth = 0.95f;
// A single gate's half width, as a share of the screen width, when no neighbour shows it.
constexpr float kLoneHalfWidth = 0.15f;

// Across the track, in pixels times depth: a fixed distance from the swarm's line whatever its depth.
float across(const eng::Vec2& screen, float depth, const ScreenView& view) { return (screen.x - view.size.x * 0.5f) * depth; }

enum class Press { Once, Video, Upgrade };
struct Wanted {
    std::string name;
    Press kind;
};

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The armory's buttons it wants, in the order its strategy buys.
void armoryWants(Strategy strategy, const ScreenView& view, std::vector<Wanted>& wanted) {
    // A bad player leaves the armory alone, and leaves it at once when a stray touch opened it (a
    // swipe on the menu starts on the load-out strip); the others go in when the menu's dot says
    // something waits.
    if (strategy == Strategy::Bad) {
        wanted.push_back({"CloseItemPanelButton", Press::Once});
        wanted.push_back({"CloseArmoryButton", Press::Once});
        return;
    }
    if (view.marked("upgradeIndicator") || view.marked("newItemIndicator")) wanted.push_back({"armoryButton", Press::Once});
    if (!view.button("CloseArmoryButton") && !view.button("CloseItemPanelButton")) return;
    // The coin level-ups this page shows (a card with the video mark would take a video): the good
    // strategy buys the equipped item first, the random one any.
    std::vector<std::string> coins, equipped;
    for (const SeenButton& b : view.buttons) {
        if (!endsWith(b.name, "Cash") || view.markedIn("RvObj", b.rect)) continue;
        const SeenButton* card = view.button(std::string_view(b.name).substr(0, b.name.size() - 4));
        (card && view.markedIn("SelectedObj", card->rect) ? equipped : coins).push_back(b.name);
    }
    if (strategy == Strategy::Random) {  // as they come, equipped or not
        coins.insert(coins.end(), equipped.begin(), equipped.end());
        equipped.clear();
    }
    for (const std::string& name : equipped) wanted.push_back({name, Press::Upgrade});
    for (const std::string& name : coins) wanted.push_back({name, Press::Upgrade});
    // The first level-up opens the item's panel; then the other pages, then out.
    wanted.push_back({"CloseItemPanelButton", Press::Once});
    wanted.push_back({"planeTab", Press::Once});
    wanted.push_back({"gunTab", Press::Once});
    wanted.push_back({"CloseArmoryButton", Press::Once});
}

// The daily rewards, the unlock bar's offer and the skin shop. Every strategy claims a day slot
// when the daily button's dot says one is ready (it is free); the good strategy takes the bar's
// skin by video, the bad one declines it, the random one tosses a coin (offerWants). In the shop, opened when
// its dot says a skin is affordable, the good strategy buys the cheapest skin shown for coins,
// the random one any, the bad one never goes in.
// The offer covers the win panel, so it comes before everything else.
void offerWants(bool takeOffer, std::vector<Wanted>& wanted) {
    if (takeOffer) wanted.push_back({"RewardClaimButton", Press::Video});
    wanted.push_back({"NoThanksButton", Press::Once});
}

void shopWants(Strategy strategy, const ScreenView& view, const std::map<std::string, bool>& pressed,
               std::vector<Wanted>& wanted) {
    wanted.push_back({"CloseDailyUnlockButton", Press::Once});
    wanted.push_back({"CliamButton", Press::Once});
    wanted.push_back({"BackButton", Press::Once});
    if (view.marked("dailyIndi")) wanted.push_back({"dailyButton", Press::Once});
    if (strategy == Strategy::Bad) return;
    if (view.marked("buyIndi")) wanted.push_back({"shopButton", Press::Once});
    if (!view.button("CloseShopButton")) return;
    // One skin a visit: once a card's coins were pressed, out.
    bool bought = false;
    for (const auto& [name, done] : pressed)
        bought = bought || (done && (name.starts_with("commonSkin") || name.starts_with("epicSkin")) && endsWith(name, "Cash"));
    if (!bought) {
        const SeenButton* pick = nullptr;
        long best = 0;
        for (const SeenButton& b : view.buttons) {
            if (!(b.name.starts_with("commonSkin") || b.name.starts_with("epicSkin")) || !endsWith(b.name, "Cash")) continue;
            const long price = std::strtol(b.words.c_str(), nullptr, 10);
            if (!pick || (strategy == Strategy::Good && price < best)) {
                pick = &b;
                best = price;
            }
        }
        if (pick) wanted.push_back({pick->name, Press::Upgrade});
        // Nothing affordable on this tab: the other one (the shown one's press changes nothing).
        wanted.push_back({"commonTab", Press::Once});
        wanted.push_back({"epicTab", Press::Once});
    }
    wanted.push_back({"CloseShopButton", Press::Once});
}

}  // namespace

bool parseStrategy(const std::string& text, Strategy& out) {
    if (text == "good") out = Strategy::Good;
    else if (text == "bad") out = Strategy::Bad;
    else if (text == "random") out = Strategy::Random;
    else return false;
    return true;
}

const char* strategyName(Strategy s) {
    switch (s) {
        case Strategy::Good: return "good";
        case Strategy::Bad: return "bad";
        case Strategy::Random: return "random";
    }
    return "";
}

Autopilot::Autopilot(Options options)
    : options_(options),
      rng_(options.seed ^ 0xa070b170a070b170ULL),
      offerRng_(options.seed ^ 0x5107b0a7d5107b0aULL),
      aimRng_(options.seed ^ 0x0a1b0a1b0a1b0a1bULL) {}

void Autopilot::newMiss() {
    // Anywhere in the unit disc but its middle: scaled by aimMiss() to how far off it lands.
    const float angle = aimRng_.range(0.0f, 6.2831853f);
    const float r = std::sqrt(aimRng_.range(0.25f, 1.0f));
    missDirection_ = {r * std::cos(angle), r * std::sin(angle)};
}

eng::Vec2 Autopilot::aimMiss(int burstsBefore) const {
    // Each burst at the same target lands nearer, as a player corrects: soldiers get their two
    // bursts and are mostly missed, while the boss, fired at until it falls, is hit in the end.
    const float most = options_.strategy == Strategy::Bad ? kBadMiss : options_.strategy == Strategy::Random ? kRandomMiss : 0.0f;
    return missDirection_ * (most / static_cast<float>(1 << std::clamp(burstsBefore, 0, 8)));
}

void Autopilot::newScene() {
    seenSince_.clear();
    pressed_.clear();
    quietUntil_ = frame_ + kReactionFrames;
    rowDepth_ = 0;
    rowPick_ = -1;
    bursts_.clear();
    newMiss();
    // The random player makes up its mind about this scene's skin offer once.
    takeOffer_ = options_.strategy == Strategy::Good || (options_.strategy == Strategy::Random && offerRng_.chance(0.5));
}

void Autopilot::act(eng::Engine& engine) {
    ++frame_;
    if (engine.scenes().loadCount() != sceneLoads_) {
        sceneLoads_ = engine.scenes().loadCount();
        newScene();
    }
    if (!engine.module<eng::Input>().script().idle() || frame_ % kLookEvery != 0) return;
    const ScreenView view = eyes_.look(engine);
    if (pressButton(engine, view)) return;
    if (view.foes && view.gates.empty()) {
        aim(engine, view);
        return;
    }
    steer(engine, view);
}

bool Autopilot::pressButton(eng::Engine& engine, const ScreenView& view) {
    // What it presses, most wanted first; a video button it already pressed that is still shown
    // means the video did not pay, and the next choice is taken.
    std::vector<Wanted> wanted;
    // The login screen: the agreement's box when its tick does not show, then the guest login.
    if (!view.marked("duigouImg")) wanted.push_back({"DuiGouBtn", Press::Once});
    wanted.push_back({"GuestLoginBtn", Press::Once});
    offerWants(takeOffer_, wanted);
    // An open coin packs' panel is closed again: the autopilot buys nothing with money.
    wanted.push_back({"CoinShopClose", Press::Once});
    wanted.insert(wanted.end(),
                  {{"ChaoJiDaoDan_closeBtn", Press::Once}, {"DisablePlaneUpgrade", Press::Once}, {"crateButton", Press::Once}});
    // A full crate's box, tripled when the strategy takes videos, then on by its continue (the armory
    // is visited through the menu's dot, as after any level).
    if (options_.multiply) wanted.push_back({"getedRV_3", Press::Video});
    wanted.insert(wanted.end(),
                  {{"ContinueButton", Press::Once}, {"FreeSkinButton", Press::Once}, {"RVSkinButton", Press::Video}});
    if (options_.multiply) wanted.push_back({"RVExtraMoney", Press::Video});
    wanted.push_back({"NextLevel", Press::Once});
    if (options_.revive) wanted.push_back({"ReviveRV", Press::Video});
    if (options_.skip) wanted.push_back({"RvSkipButton", Press::Video});
    wanted.push_back({"ReplayLevel", Press::Once});
    shopWants(options_.strategy, view, pressed_, wanted);
    armoryWants(options_.strategy, view, wanted);
    wanted.push_back({"StartButton", Press::Once});
    // In the home base: a look at the next base and back, then on to the levels.
    for (const char* name : {"NextSubBaseArrow", "prevSubBaseArrow", "LoadLevelButton"}) wanted.push_back({name, Press::Once});

    for (const SeenButton& b : view.buttons) seenSince_.try_emplace(b.name, frame_);
    for (auto it = seenSince_.begin(); it != seenSince_.end();)
        it = view.button(it->first) ? std::next(it) : seenSince_.erase(it);
    // In the armory, or on the way in, the finger stays off the track (a swipe would start the run).
    bool armory = view.button("CloseArmoryButton") || view.button("CloseItemPanelButton") || view.button("CloseShopButton") ||
                  view.button("BackButton") || view.button("CliamButton");
    for (const Wanted& w : wanted)
        armory = armory || ((w.name == "armoryButton" || w.name == "shopButton" || w.name == "dailyButton") && !pressed_[w.name]);
    if (frame_ < quietUntil_) return armory;

    for (const Wanted& w : wanted) {
        const SeenButton* b = view.button(w.name);
        if (!b || pressed_[w.name]) continue;
        if (frame_ - seenSince_[w.name] < kReactionFrames) return true;  // still taking it in
        pressed_[w.name] = true;
        quietUntil_ = frame_ + (w.kind == Press::Video     ? kAfterVideoFrames
                                : w.kind == Press::Upgrade ? kAfterUpgradeFrames
                                                           : kAfterPressFrames);
        const eng::Vec2 at = view.tapPoint(*b);
        engine.module<eng::Input>().script().tap({at.x / view.size.x, at.y / view.size.y});
        return true;
    }
    return armory;
}

float Autopilot::gateWorth(const SeenGate& g, float halfWidth, const ScreenView& view) const {
    // How many times over the swarm's power (its level times its count) the gate leaves it: count
    // gates against the count shown (else the missiles drawn), level gates against the level shown
    // (else an assumed one), fire gates a small share.
    const float v = std::max(g.value, 0.0f);
    const float count = static_cast<float>(std::max(1, view.shownCount.value_or(view.craftModels - 1)));
    float base = static_cast<float>(std::max(1, view.shownLevel.value_or(static_cast<int>(kAssumedLevel))));
    if (g.stat == GateStat::Count) base = count;
    float worth = 1;
    if (g.stat == GateStat::FireRate || g.stat == GateStat::FireRange) {
        switch (g.op) {
            case GateOp::Add: worth = 1 + kFireShare * v; break;
            case GateOp::Sub: worth = 1 - kFireShare * v; break;
            case GateOp::Multiply: worth = 1 + kFireShare * 4 * (v - 1); break;
            case GateOp::Divide: worth = v > 0 ? 1 - kFireShare * 4 * (1 - 1 / v) : 0; break;
        }
    } else {
        float after = base;
        switch (g.op) {
            case GateOp::Add: after = base + v; break;
            case GateOp::Sub: after = base - v; break;
            case GateOp::Multiply: after = base * v; break;
            case GateOp::Divide: after = v > 0 ? base / v : 0; break;
        }
        // Missiles come whole: a swarm cut below one is lost, whatever else the gate does.
        if (g.stat == GateStat::Count) after = std::nearbyint(after);
        worth = std::max(after, 0.0f) / base;
    }
    // What stands between the swarm and the gate, in the gate's lane.
    const float lane = across(g.screen, g.depth, view);
    for (const SeenHazard& h : view.hazards) {
        if (h.depth <= view.swarmDepth || h.depth > g.depth + kRowDepth) continue;
        if (std::abs(across(h.screen, h.depth, view) - lane) > halfWidth) continue;
        switch (h.kind) {
            case HazardKind::Spike: worth *= std::max(count - kSpikeMissiles, 0.0f) / count; break;
            case HazardKind::Boulder: worth *= std::max(count - kBoulderMissiles, 0.0f) / count; break;
            case HazardKind::Blocker: worth = std::min(worth, kBlockedWorth); break;
            case HazardKind::Rocket:
            case HazardKind::Drone: worth *= kEnemyShare; break;
        }
    }
    return worth;
}

bool Autopilot::steer(eng::Engine& engine, const ScreenView& view) {
    if (!view.swarm || view.gates.empty()) return false;
    // The nearest row of gates still ahead of the swarm.
    float nearest = -1;
    for (const SeenGate& g : view.gates)
        if (g.depth > view.swarmDepth + kPassedDepth && (nearest < 0 || g.depth < nearest)) nearest = g.depth;
    if (nearest < 0) return false;
    std::vector<const SeenGate*> row;
    for (const SeenGate& g : view.gates)
        if (g.depth >= nearest && g.depth <= nearest + kRowDepth) row.push_back(&g);
    std::sort(row.begin(), row.end(), [](const SeenGate* a, const SeenGate* b) { return a->screen.x < b->screen.x; });

    // A row further off than the one picked for is the next row.
    const bool newRow = rowPick_ < 0 || nearest > rowDepth_ + kRowDepth;
    rowDepth_ = nearest;
    size_t pick = 0;
    if (options_.strategy == Strategy::Random) {
        if (newRow) rowPick_ = rng_.range(0, static_cast<int>(row.size()));
        pick = std::min(static_cast<size_t>(std::max(rowPick_, 0)), row.size() - 1);
    } else {
        rowPick_ = 0;
        // Neighbouring gates share a border halfway between them.
        float halfWidth = kLoneHalfWidth * view.size.x * nearest;
        for (size_t i = 1; i < row.size(); ++i)
            halfWidth = std::min(halfWidth, 0.5f * std::abs(across(row[i]->screen, row[i]->depth, view) -
                                                            across(row[i - 1]->screen, row[i - 1]->depth, view)));
        float best = gateWorth(*row[0], halfWidth, view);
        for (size_t i = 1; i < row.size(); ++i) {
            const float worth = gateWorth(*row[i], halfWidth, view);
            if (options_.strategy == Strategy::Good ? worth > best : worth < best) {
                pick = i;
                best = worth;
            }
        }
    }

    const float off = row[pick]->screen.x - view.swarm->x;
    if (std::abs(off) < kOnTarget) return false;
    const float step = std::clamp(off * kSteerGain, -kMaxStep, kMaxStep);
    engine.module<eng::Input>().script().drag({step * kSteerFrames, 0}, kSteerFrames * engine.config().frameSeconds);
    return true;
}

bool Autopilot::aim(eng::Engine& engine, const ScreenView& view) {
    // The drawn target nearest the crosshair, among those it has not yet fired its bursts at when
    // there are any: a soldier that fell stays drawn a while, and a player moves on to the next.
    const eng::Vec2 centre = view.size * 0.5f;
    const eng::Vec2* nearest = nullptr;
    uintptr_t nearestId = 0;
    bool nearestFresh = false;
    for (size_t i = 0; i < view.targets.size(); ++i) {
        const eng::Vec2& t = view.targets[i];
        const uintptr_t id = i < view.targetIds.size() ? view.targetIds[i] : 0;
        const bool fresh = bursts_[id] < kBurstsATarget;
        if (nearest && nearestFresh && !fresh) continue;
        if (!nearest || (fresh && !nearestFresh) || glm::length(t - centre) < glm::length(*nearest - centre)) {
            nearest = &t;
            nearestId = id;
            nearestFresh = fresh;
        }
    }
    if (!nearest) return false;
    const eng::Vec2 off = *nearest + aimMiss(bursts_[nearestId]) * view.size.x - centre;
    eng::ScriptedInput& script = engine.module<eng::Input>().script();
    if (glm::length(off) <= kAimTolerance * view.size.x) {
        script.hold({0.5f, 0.5f}, kBurstSeconds);
        ++bursts_[nearestId];
        newMiss();
    } else {
        script.drag(off * kAimGain, kAimSeconds);
    }
    return true;
}

}  // namespace autopilot
