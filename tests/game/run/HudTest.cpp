// The HUD explains itself and stays readable: what each number counts, what continue pays, why a
// run failed, the power against the target, and world labels that never show through the HUD.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ResultsWorld.h"
#include "engine/camera/Camera.h"
#include "engine/present/WorldLabels.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/run/rings.h"
#include "scenes/run/HudLayout.h"

using results_test::ResultsWorld;

namespace hud_test {

bool shown(const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

// The last recorded text of an object, and whether it was recorded with the outline on.
struct Written {
    std::string text;
    bool outline = false;
    bool found = false;
};

Written lastWritten(ResultsWorld& w, const std::string& kind, const std::string& object) {
    Written out;
    for (const auto& e : w.engine.module<eng::Recorder>().ofKind(kind)) {
        if (e.object != object) continue;
        out = {e.args.value("text", ""), e.args.value("outline", false), true};
    }
    return out;
}

std::string spriteOf(eng::SceneObject* o) {
    const eng::Image* image = o ? o->getComponent<eng::Image>() : nullptr;
    return image ? image->sprite() : "";
}

}  // namespace hud_test

using hud_test::lastWritten;
using hud_test::shown;
using hud_test::spriteOf;
using hud_test::Written;

// Level 8 of a player whose cycle stands at its third step: the strip reads 6 to 10, the cash has
// its coin left of it, the count its missile, the start prompt and the strip's numbers are
// outlined, and skip and revive carry the video mark.
TEST(Hud, EveryNumberShowsWhatItCounts) {
    ResultsWorld w([](eng::Prefs& p) {
        p.setInt("levelNoPref", 7);
        p.setInt("levelprogressNo", 2);
    });
    std::vector<std::string> numbers;
    for (const auto& e : w.engine.module<eng::Recorder>().ofKind("ui.text"))
        if (e.object == "number") {
            numbers.push_back(e.args.value("text", ""));
            EXPECT_TRUE(e.args.value("outline", false));
        }
    EXPECT_EQ(numbers, (std::vector<std::string>{"6", "7", "8", "9", "10"}));
    const Written prompt = lastWritten(w, "ui.text", "StartPrompt");
    EXPECT_EQ(prompt.text, "点击开始");
    EXPECT_TRUE(prompt.outline);

    eng::SceneObject* coin = w.engine.find("cashIcon");
    EXPECT_EQ(spriteOf(coin), "coin");
    ASSERT_NE(coin, nullptr);
    const eng::Rect coinAt = coin->getComponent<eng::RectTransform>()->screenRect();
    const eng::Rect cashAt = w.ui->cashText->object().getComponent<eng::RectTransform>()->screenRect();
    EXPECT_LE(coinAt.x + coinAt.width, cashAt.x);
    EXPECT_EQ(spriteOf(w.engine.find("RocketCountIcon")), "icon_missile");
    for (const char* button : {"RvSkipButton", "ReviveRV"}) {
        eng::SceneObject* o = w.engine.findIncludingInactive(button);
        ASSERT_NE(o, nullptr) << button;
        EXPECT_EQ(spriteOf(o->findChild("icon")), "icon_video") << button;
    }
}

// Continue says what it pays, and pays that: 150 coins on 100.
TEST(Hud, ContinueShowsTheCoinsItPays) {
    ResultsWorld w([](eng::Prefs& p) { p.setInt("cashPref", 100); });
    w.eM->CurrentReward = 150;
    w.ui->starVal = 2;
    w.ui->Win(0);
    for (int i = 0; i < 10 && !shown(w.ui->winPanel); ++i) w.engine.step();
    ASSERT_TRUE(shown(w.ui->winPanel));
    const Written prompt = lastWritten(w, "ui.text", "nextPrompt");
    EXPECT_EQ(prompt.text, "点击继续");
    EXPECT_TRUE(prompt.outline);
    ASSERT_TRUE(w.ui->continueAmount->object().activeInHierarchy());
    EXPECT_EQ(w.ui->continueAmount->text(), "+150");
    EXPECT_EQ(spriteOf(w.ui->continueAmount->object().findChild("coinIcon")), "coin");
    EXPECT_EQ(spriteOf(w.eM->rewardWinUIText->object().findChild("coinIcon")), "coin");
    w.ui->NextLevel();
    EXPECT_EQ(w.pref("cashPref"), 250);
}

// A run with no star says so, and why: 35 power where the first star needs 30 % of 300.
TEST(Hud, AZeroStarFailHasATitleAndItsReason) {
    // Gates that take away more levels than the run gained leave its power below zero: it reads 0.
    for (const auto& [power, text] :
         {std::pair{35, "导弹威力不足\n威力 35 / 一星需要 90"}, std::pair{-190, "导弹威力不足\n威力 0 / 一星需要 90"}}) {
        SCOPED_TRACE(power);
        ResultsWorld w;
        w.ui->StartGame();
        w.gM->WinPowerNo = 300;
        w.rC->currentPowerNo = power;
        w.ui->starVal = 0;
        w.ui->Fail(0, false);
        w.engine.run(3);
        ASSERT_EQ(w.ui->failPanel && w.ui->failPanel->activeSelf(), true);
        const eng::SceneObject* title = w.ui->failPanel->findChild("failTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getComponent<eng::Text>()->text(), "闯关失败");
        const Written reason = lastWritten(w, "ui.text", "failReason");
        EXPECT_EQ(reason.text, text);
        EXPECT_TRUE(reason.outline);
    }
}

// At the end zone: 210 of a 300 target is 70 %, two stars, so two of the three marks fill.
TEST(Hud, TheEndZoneShowsThePowerAgainstTheTarget) {
    ResultsWorld w;
    w.gM->WinPowerNo = 300;
    w.rC->currentPowerNo = 210;
    w.ui->CalculatePercentage();
    ASSERT_EQ(w.ui->starVal, 2);
    w.ui->ShowPowerTarget();
    EXPECT_TRUE(shown(w.ui->powerTarget));
    EXPECT_EQ(lastWritten(w, "ui.text", "powerTargetText").text, "威力 210 / 目标 300");
    EXPECT_NEAR(w.ui->powerTargetSlider->value(), 0.7f, 1e-5f);
    std::vector<std::string> marks;
    for (const auto& mark : w.ui->powerTargetStars) marks.push_back(mark ? mark->sprite() : "");
    EXPECT_EQ(marks, (std::vector<std::string>{"star", "star", "star_empty"}));
    // A result takes its place.
    w.ui->Fail(0, false);
    w.engine.run(3);
    EXPECT_FALSE(shown(w.ui->powerTarget));
}

// The revive's countdown is written large and outlined: 2, then 1.
TEST(Hud, TheReviveCountdownIsOutlined) {
    ResultsWorld w;
    w.ui->StartGame();
    w.ui->Fail(0, true);
    w.engine.run(3);
    w.ui->RevivePlane(true);
    w.seconds(1.3);
    const Written two = lastWritten(w, "ui.text", "countdownText");
    EXPECT_EQ(two.text, "2");
    EXPECT_TRUE(two.outline);
    EXPECT_GE(w.ui->countdownText->fontSize, 200);
    w.seconds(1.0);
    EXPECT_EQ(lastWritten(w, "ui.text", "countdownText").text, "1");
}

// World labels are a layer under the HUD: the gates' words are outlined and held to a least
// height on the screen, so a far gate reads; where a HUD piece draws (the count box, a panel's
// shade) no label shows through it, while open sky keeps them.
TEST(Hud, WorldLabelsStayReadableAndUnderTheHud) {
    ResultsWorld w;
    const eng::Camera* camera = eng::Camera::main(w.engine);
    ASSERT_NE(camera, nullptr);
    bool raised = false;
    int gates = 0;
    for (rings* gate : w.engine.findComponents<rings>()) {
        const eng::TextLabel* label = gate->valueText.get();
        if (!label || !label->isActiveAndEnabled() || label->text().empty()) continue;
        ++gates;
        EXPECT_TRUE(label->outline);
        const float perHeight = eng::estimatedWidthPerHeight(label->text());
        const eng::LabelPlacement at = eng::placeLabel(*camera, *label, perHeight);
        if (!at.inFront) continue;
        // Never wider than the room beside the next gate; within that, never below the least height.
        const float width = at.scale * label->size * perHeight;
        EXPECT_LE(width, label->maxWidth + 1e-3f);
        if (width < label->maxWidth - 1e-3f) EXPECT_GE(at.screen.height, 0.022f * 1920 - 0.01f);
        raised = raised || at.scale > 1;
    }
    ASSERT_GT(gates, 0);
    EXPECT_TRUE(raised);  // the far gates of the menu's view are lifted to the least height
    const auto sets = w.engine.module<eng::Recorder>().ofKind("label.set");
    ASSERT_FALSE(sets.empty());
    bool gateWords = false;
    for (const auto& e : sets)
        if (e.object == "valueText") {
            gateWords = true;
            EXPECT_TRUE(e.args.value("outline", false));
            EXPECT_FLOAT_EQ(e.args.value("minScreenHeight", 0.0f), 0.022f);
        }
    EXPECT_TRUE(gateWords);

    w.ui->StartGame();
    w.engine.run(3);
    const eng::Rect count = w.engine.find("RocketCount")->getComponent<eng::RectTransform>()->screenRect();
    const eng::Rect sky{520, 700, 40, 20};  // the middle of the screen, below the top line
    {
        const eng::HudCover hud(w.engine);
        EXPECT_TRUE(hud.covers({count.center().x, count.center().y, 4, 4}));
        EXPECT_FALSE(hud.covers(sky));
    }
    w.ui->Win(0);
    for (int i = 0; i < 10 && !shown(w.ui->winPanel); ++i) w.engine.step();
    const eng::HudCover hud(w.engine);
    EXPECT_TRUE(hud.covers(sky));
}

// The gates' words fade in from 130 before the camera and show in full from 100. The menu's first
// row is 100 ahead of the plane, about 111 from the camera, so the menu shows that row's words,
// a little faded, and none of the rows 60, 120 and 180 beyond it: no pile sits at the horizon. On
// the run two gates' words never cover each other while both are at least half shown, and nearer
// words always draw over farther ones.
TEST(Hud, GateWordsShowTheRowsAheadAndDrawFarFirst) {
    ResultsWorld w;
    eng::WorldLabelPass& pass = w.engine.module<eng::WorldLabelPass>();
    w.engine.step();
    auto gateWords = [](const eng::PresentationEvent& e) {
        std::vector<double> alphas;
        for (const auto& l : e.args["labels"]) {
            const std::string name = l["name"].get<std::string>();
            if (name == "valueText" || name == "VarText") alphas.push_back(l["alpha"].get<double>());
        }
        return alphas;
    };
    const auto atMenu = w.engine.module<eng::Recorder>().ofKind("labels.drawn");
    ASSERT_FALSE(atMenu.empty());
    const std::vector<double> firstRow = gateWords(atMenu.back());
    EXPECT_EQ(firstRow.size(), 4u);  // two gates, a value and a word each
    for (double alpha : firstRow) {
        EXPECT_GT(alpha, 0.5);
        EXPECT_LT(alpha, 0.75);
    }

    const size_t mark = w.engine.module<eng::Recorder>().mark();
    w.ui->StartGame();
    int overlaps = 0;
    for (int frame = 0; frame < 900; ++frame) {
        w.engine.step();
        float last = std::numeric_limits<float>::infinity();
        std::vector<std::pair<eng::Rect, const eng::SceneObject*>> words;
        for (const eng::LabelDraw& d : pass.drawn()) {
            EXPECT_LE(d.depth, last) << "frame " << frame;
            last = d.depth;
            const std::string& name = d.label->object().name();
            if ((name != "valueText" && name != "VarText") || d.alpha < 0.5f) continue;
            const eng::SceneObject* gate = d.label->object().parentObject();
            for (const auto& [r, other] : words) {
                const eng::Rect both = r.intersect(d.place.screen);
                if (other != gate && both.width > 0 && both.height > 0) ++overlaps;
            }
            words.emplace_back(d.place.screen, gate);
        }
    }
    EXPECT_EQ(overlaps, 0);
    size_t most = 0;
    for (const auto& e : w.engine.module<eng::Recorder>().since(mark))
        if (e.kind == "labels.drawn") most = std::max(most, gateWords(e).size());
    EXPECT_GT(most, 4u);  // the next row fades in while the near one still shows
}

// Canvases in the world follow the labels' rule: the level over the swarm does not show through
// the trial offer's shaded backdrop, and shows again once the offer (and the plane upgrade panel
// that follows it on this level) is closed.
TEST(Hud, TheSwarmsLevelHidesUnderTheTrialOffer) {
    ResultsWorld w([](eng::Prefs& p) { p.setInt("levelNoPref", 2); });
    w.videos(desktop::AdOutcome::Success);
    w.ui->StartGame();
    ASSERT_TRUE(shown(w.ui->ChaoJiDaoDan));
    ASSERT_TRUE(shown(w.rC->LevelDisplayObj));
    const eng::Camera* camera = eng::Camera::main(w.engine);
    ASSERT_NE(camera, nullptr);
    const eng::Rect number = w.rC->LevelNoText->object().getComponent<eng::RectTransform>()->rect();
    const auto level = eng::worldRectOnScreen(*camera, *w.rC->LevelDisplayObj, number);
    ASSERT_TRUE(level.has_value());
    EXPECT_GT(level->width, 0);
    EXPECT_TRUE(eng::HudCover(w.engine).covers(*level));
    w.ui->OnCancleChaoJiDaoDan();
    w.engine.run(2);
    ASSERT_FALSE(shown(w.ui->ChaoJiDaoDan));
    w.ui->DisablePlaneUpgrade();  // this level's one-time panel comes next: "知道了"
    w.engine.run(2);
    const auto after = eng::worldRectOnScreen(*camera, *w.rC->LevelDisplayObj, number);
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(eng::HudCover(w.engine).covers(*after));
}

// The layout file is checked when it is loaded, and names what is wrong where.
TEST(Hud, TheLayoutIsCheckedOnLoad) {
    struct Case {
        const char* what;
        std::function<void(eng::Json&)> change;
        const char* path;     // where the error points
        const char* problem;  // a word of its message
    };
    const std::vector<Case> cases = {
        {"a piece left out", [](eng::Json& j) { j["places"].erase("cashIcon"); }, "/places", "cashIcon"},
        {"a misspelt piece", [](eng::Json& j) { j["places"]["cashIcn"] = j["places"]["cashIcon"]; }, "/places/cashIcn",
         "no piece"},
        {"off the canvas",
         [](eng::Json& j) {
             j["places"]["LevelText"]["at"] = {0, 5000};
         },
         "/places/LevelText/at", "within"},
        {"no size",
         [](eng::Json& j) {
             j["places"]["LevelText"]["size"] = {0, 90};
         },
         "/places/LevelText/size", "within"},
        {"a font too small", [](eng::Json& j) { j["places"]["LevelText"]["fontSize"] = 2; }, "/places/LevelText/fontSize",
         "within"},
        {"not a pair", [](eng::Json& j) { j["places"]["starPlace"]["step"] = {200}; }, "/places/starPlace/step", "[x, y]"},
    };
    eng::Content shipped(eng::Folders::findContentFolder("", ""));
    const eng::Json original = shipped.load(scenes::kHudFile).json();
    EXPECT_NO_THROW(scenes::HudLayout::load(shipped));
    EXPECT_FLOAT_EQ(scenes::HudLayout::load(shipped)[scenes::HudPiece::cashText].at.x, 445);
    for (const Case& c : cases) {
        eng::Content content(eng::Folders::findContentFolder("", ""));
        eng::Json changed = original;
        c.change(changed);
        content.replace(scenes::kHudFile, changed);
        try {
            scenes::HudLayout::load(content);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.file(), std::string("content/") + scenes::kHudFile) << c.what;
            EXPECT_EQ(e.jsonPath(), c.path) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// At the end zone the sky changes to the end zone's own over its ground, not the run's fog.
TEST(Hud, TheEndZoneHasItsOwnSkyOverItsGround) {
    ResultsWorld w;
    eng::SceneObject* ground = w.engine.findIncludingInactive("ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->getComponent<eng::Renderer>(), nullptr);
    EXPECT_EQ(ground->getComponent<eng::Renderer>()->model()->name, "EndGround");
    const size_t before = w.engine.module<eng::Recorder>().mark();
    w.gM->SetEndSky();
    const auto skies = w.engine.module<eng::Recorder>().since(before);
    std::string last;
    for (const auto& e : skies)
        if (e.kind == "sky.set") last = e.args.value("material", "");
    EXPECT_EQ(last, "EndSky_day");
}
