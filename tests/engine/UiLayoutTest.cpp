/*
 * Places rectangles on a canvas and checks them in numbers: anchors and pivots, canvas scaling,
 * grids, rows, columns and the safe area. A Rect is lower-left x and y, then width and height,
 * with y going up; the canvas starts as 1080 x 1920. Plain rects are read straight after they are
 * set, but the children of layout groups are read after applyLayouts, so that call must come
 * between a change and its check. The safe area test runs a frame instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Ui.h"

using namespace eng;

namespace {

struct UiLayoutTest : ::testing::Test {
    // Declared first, since the two members below are built from it in declaration order.
    Engine engine;
    SceneObject* canvasObject = engine.createObject("Canvas");
    Canvas* canvas = canvasObject->addComponent<Canvas>();

    RectTransform* rect(const std::string& name, SceneObject* parent = nullptr) {
        return engine.createObject(name, parent ? parent : canvasObject)->addComponent<RectTransform>();
    }
    // A group pinned to the canvas's upper-left corner with `count` children of 80 x 30.
    template <class L>
    L* group(Vec2 size, int count) {
        RectTransform* g = rect("Group");
        // With anchor and pivot both in the upper-left corner, a group of height h spans y from
        // 1920 - h to 1920, and a change of size moves only its right and lower edges.
        g->pivot = {0, 1};
        g->place({0, 1}, {0, 0}, size);
        for (int i = 0; i < count; ++i) rect("Item" + std::to_string(i), &g->object())->sizeDelta = {80, 30};
        return g->object().addComponent<L>();
    }
    std::vector<Rect> placed(Component* group) {
        engine.module<Ui>().applyLayouts();
        std::vector<Rect> out;
        for (Transform* t : group->transform().children())
            if (t->object().activeSelf()) out.push_back(t->object().getComponent<RectTransform>()->rect());
        return out;
    }
};

TEST_F(UiLayoutTest, AnchorsPivotAndSizeDeltaPlaceARectInItsParent) {
    const struct {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    } cases[] = {
        {"centred, fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        {"pinned to the upper left", {0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 100}, {30, 1780, 200, 100}},
        {"a bar along the bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 20}, {0, 150}, {0, 20, 1080, 150}},
        {"pivot off centre", {.5f, .5f}, {.5f, .5f}, {1, 0}, {10, 10}, {100, 100}, {450, 970, 100, 100}},
    };
    // In the last case the anchor is (540, 960), and adding (10, 10) puts the pivot at (550, 970).
    // The pivot is the lower-right corner, so x is 550 - 100 = 450.
    for (const auto& c : cases) {
        RectTransform* r = rect(c.what);
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.sizeDelta;
        EXPECT_EQ(r->rect(), c.expected) << c.what;
        EXPECT_EQ(r->screenRect(), c.expected) << c.what;
    }
    // A child sits in its parent's rect, not the canvas's.
    RectTransform* panel = rect("Panel");
    panel->place({0, 0}, {300, 400}, {200, 200});
    RectTransform* child = rect("Child", &panel->object());
    child->stretch();
    child->sizeDelta = {-20, -20};
    EXPECT_EQ(child->rect(), (Rect{210, 310, 180, 180}));
}

TEST_F(UiLayoutTest, CanvasUnitsFollowTheScreenAndScalesApplyAboutThePivot) {
    RectTransform* r = rect("Button");
    r->place({0.5f, 0.5f}, {0, -300}, {300, 120});
    engine.module<Screen>().setSize(720, 1280);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f / 3);
    EXPECT_NEAR(canvas->size().x, 1080, 1e-3);
    EXPECT_NEAR(canvas->size().y, 1920, 1e-3);
    // The button's centre is 960 - 300 = 660 canvas units up; times 2/3 that is 440 pixels.
    const Rect s = r->screenRect();
    EXPECT_NEAR(s.center().x, 360, 1e-3);
    EXPECT_NEAR(s.center().y, 640 - 200, 1e-3);
    EXPECT_NEAR(s.width, 200, 1e-3);

    engine.module<Screen>().setSize(1920, 1080);  // landscape, halfway between width and height
    // The ratios are 1920 / 1080 = 1.78 and 1080 / 1920 = 0.56. Their geometric mean is 1; a plain
    // average would give 1.17.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    canvas->scaleWithScreen = false;
    engine.module<Screen>().setSize(720, 1280);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);

    // A punch scale grows the widget and its children about its pivot.
    engine.module<Screen>().setSize(1080, 1920);
    canvas->scaleWithScreen = true;
    RectTransform* label = rect("Label", &r->object());
    label->stretch();
    r->object().transform().setLocalScale({1.5f, 1.5f, 1});
    EXPECT_EQ(r->rect(), (Rect{390, 600, 300, 120})) << "layout ignores the scale";
    // About the centre (540, 660), 300 x 120 grows to 450 x 180, so x is 540 - 225 = 315 and y is
    // 660 - 90 = 570.
    EXPECT_EQ(r->screenRect(), (Rect{315, 570, 450, 180}));
    EXPECT_EQ(label->screenRect(), (Rect{315, 570, 450, 180}));
}

TEST_F(UiLayoutTest, AGridFillsRowsFromItsStartCornerInsideThePadding) {
    auto* grid = group<GridLayout>({500, 400}, 5);
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    // Left, right, top, bottom: the first cell starts at x 10 and its top is 20 below 1920.
    grid->padding = {10, 10, 20, 0};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    // Hidden children and those that ignore layout keep no cell.
    RectTransform* hidden = rect("Hidden", &grid->object());
    hidden->object().setActive(false);
    // Put between Item0 and Item1, so a cell kept for it would push Item1 into the second row.
    hidden->object().transform().setSiblingIndex(1);
    rect("Badge", &grid->object())->ignoreLayout = true;

    engine.module<Ui>().applyLayouts();
    auto at = [&](const char* name) { return grid->object().findChild(name)->getComponent<RectTransform>()->rect(); };
    EXPECT_EQ(at("Item0"), (Rect{10, 1850, 100, 50}));
    EXPECT_EQ(at("Item1"), (Rect{120, 1850, 100, 50}));
    EXPECT_EQ(at("Item2"), (Rect{10, 1795, 100, 50}));
    EXPECT_EQ(at("Item3"), (Rect{120, 1795, 100, 50}));
    EXPECT_EQ(at("Item4"), (Rect{10, 1740, 100, 50}));
    EXPECT_EQ(grid->filled(), glm::ivec2(2, 3));
    EXPECT_EQ(at("Badge").size(), Vec2(100, 100)) << "left alone";

    grid->startCorner = GridCorner::UpperRight;
    engine.module<Ui>().applyLayouts();
    // Only the order within a row is mirrored; the two columns stay at the left.
    EXPECT_EQ(at("Item0").x, 120);
    EXPECT_EQ(at("Item1").x, 10);

    // As many columns as fit, the block centred in the padding.
    grid->startCorner = GridCorner::UpperLeft;
    grid->constraint = GridConstraint::Flexible;
    grid->childAlignment = Alignment::MiddleCenter;
    engine.module<Ui>().applyLayouts();
    EXPECT_EQ(grid->filled(), glm::ivec2(4, 2));
    // Four columns take 430 of the 480 inside the padding, and a fifth would need 540. So x is 10
    // + 50 / 2 = 35, and the top margin is 20 + (380 - 105) / 2 = 157.5.
    EXPECT_EQ(at("Item0"), (Rect{35, 1920 - 157.5f - 50, 100, 50}));
    EXPECT_EQ(at("Item4"), (Rect{35, 1920 - 157.5f - 105, 100, 50}));

    // Sized to its rows, as a scroll view's content is.
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->childAlignment = Alignment::UpperLeft;
    grid->fitContent = true;
    engine.module<Ui>().applyLayouts();
    // Three rows make 20 + 3 * 50 + 2 * 5 = 180, measured down from the fixed top edge; the width
    // stays 500.
    EXPECT_EQ(grid->object().getComponent<RectTransform>()->rect(), (Rect{0, 1740, 500, 180}));
}

TEST_F(UiLayoutTest, RowsAndColumnsPlaceChildrenInOrderWithSpacingAndAlignment) {
    auto* row = group<HorizontalLayout>({400, 100}, 3);
    row->spacing = 10;
    row->padding = {5, 5, 0, 0};
    row->childAlignment = Alignment::MiddleCenter;
    row->object().findChild("Item1")->getComponent<RectTransform>()->sizeDelta = {100, 60};
    const std::vector<Rect> r = placed(row);
    // 80 + 10 + 100 + 10 + 80 = 280 wide, centred in 390.
    EXPECT_EQ(r, (std::vector<Rect>{{60, 1855, 80, 30}, {150, 1840, 100, 60}, {260, 1855, 80, 30}}));

    row->stretchAcross = true;
    row->childAlignment = Alignment::UpperLeft;
    EXPECT_EQ(placed(row)[0], (Rect{5, 1820, 80, 100}));

    auto* column = group<VerticalLayout>({300, 500}, 3);
    column->spacing = 4;
    column->fitContent = true;
    EXPECT_EQ(placed(column), (std::vector<Rect>{{0, 1890, 80, 30}, {0, 1856, 80, 30}, {0, 1822, 80, 30}}));
    // Three children and two gaps: 3 * 30 + 2 * 4 = 98.
    EXPECT_EQ(column->object().getComponent<RectTransform>()->size(), Vec2(300, 98));
}

TEST_F(UiLayoutTest, TheSafeAreaFitterKeepsPanelsOnTheSafeArea) {
    engine.module<Screen>().setSafeArea({0, 80, 1080, 1760});
    RectTransform* safe = rect("SafeArea");
    safe->object().addComponent<SafeAreaFitter>();
    RectTransform* top = rect("TopBar", &safe->object());
    top->pivot = {0.5f, 1};
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->sizeDelta = {0, 100};
    // The fitter gets a frame to act. The safe area's top is 80 + 1760 = 1840, so a bar 100 high
    // hangs down to 1740.
    engine.step();
    EXPECT_EQ(safe->rect(), (Rect{0, 80, 1080, 1760}));
    EXPECT_EQ(top->rect(), (Rect{0, 1740, 1080, 100}));
}

}  // namespace
