/*
 * Builds small scene and HUD object trees in code: each helper creates a named object under a
 * given parent, attaches its components and returns the object or the component the caller is
 * likely to adjust next. Placement goes through a RectTransform, and the larger pieces are made
 * from the smaller ones, so a change to hudLabel also reaches dialog titles and a change to
 * uiWidget reaches buttons. Nothing is kept between calls, so calling a helper twice builds two
 * separate pieces.
 */
#include "scenes/BuilderParts.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace scenes {

eng::SceneObject* modelled(eng::Engine& e, const std::string& name, eng::SceneObject* parent, const std::string& model) {
    eng::SceneObject* o = e.createObject(name, parent);
    o->addComponent<eng::Renderer>()->setModel(model);
    return o;
}

eng::SceneObject* hudPanel(eng::Engine& e, eng::SceneObject* parent, const char* name, bool active) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    // Anchors on opposite corners with a zero sizeDelta make the panel follow its parent's size.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    o->setActive(active);
    return o;
}

eng::Text* hudLabel(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at, std::string text) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {600, 120};
    return o->addComponent<eng::Text>(std::move(text));
}

eng::Slider* hudSlider(eng::Engine& e, const std::string& name, eng::SceneObject* parent, eng::Vec2 at, eng::Vec2 size) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    o->addComponent<eng::Image>("bar_back");
    auto* s = o->addComponent<eng::Slider>();
    eng::SceneObject* fill = e.createObject("Fill", o);
    auto* fillRect = fill->addComponent<eng::RectTransform>();
    fillRect->stretch();
    fill->addComponent<eng::Image>("bar_fill");
    // The slider is given the rect of its own child, so the fill has to stay alive as long as the
    // slider uses it.
    s->fillRect = fillRect;
    return s;
}

eng::SceneObject* dialogCard(eng::Engine& e, eng::SceneObject* panel, eng::Vec2 at, eng::Vec2 size, std::string title) {
    // A panel that already has an Image keeps it, so a second card on the same panel adds no
    // second shade.
    if (!panel->getComponent<eng::Image>()) panel->addComponent<eng::Image>("shade");
    eng::SceneObject* card = e.createObject("card", panel);
    auto* rect = card->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    card->addComponent<eng::Image>("panel");
    // The title sits 90 below the card's top edge: a card 800 high puts it at y = 310.
    eng::Text* heading = hudLabel(e, card, "title", {0, size.y * 0.5f - 90}, std::move(title));
    heading->fontSize = 72;
    heading->color = {1, 0.85f, 0.25f, 1};
    // Replaces hudLabel's fixed width of 600 with one that follows the card, leaving 30 on each
    // side: a 900 wide card gives 840.
    heading->object().getComponent<eng::RectTransform>()->sizeDelta = {size.x - 60, 120};
    return card;
}

eng::SceneObject* uiWidget(eng::Engine& e, eng::SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return o;
}

eng::SceneObject* opButton(eng::Engine& e, eng::SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                           eng::Component* target, const char* operation, eng::OpArg arg) {
    eng::SceneObject* o = uiWidget(e, parent, name, at, size);
    o->addComponent<eng::Button>()->onClick.addOperation(target, operation, arg);
    return o;
}

// Returns the button it was given, so it can wrap an opButton call directly. The sprite is ignored
// if the button already has an Image.
eng::SceneObject* labelButton(eng::SceneObject* button, const char* sprite, std::string word, float fontSize) {
    if (!button->getComponent<eng::Image>()) button->addComponent<eng::Image>(sprite);
    eng::SceneObject* label = button->engine().createObject("label", button);
    label->addComponent<eng::RectTransform>()->stretch();
    label->addComponent<eng::Text>(std::move(word))->fontSize = fontSize;
    return button;
}

eng::Text* amountText(eng::Engine& e, eng::SceneObject* parent, const std::string& name, eng::Vec2 at, bool isBrick,
                      float fontSize) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* own = o->addComponent<eng::RectTransform>();
    own->anchoredPosition = at;
    own->sizeDelta = {400, 100};
    eng::Text* t = o->addComponent<eng::Text>();
    t->alignment = eng::Alignment::MiddleLeft;
    t->outline = true;
    // Zero or less keeps the Text's own default size. This comes before the width and icon sums
    // below because both read t->fontSize.
    if (fontSize > 0) t->fontSize = fontSize;
    auto* rect = t->object().getComponent<eng::RectTransform>();
    // The starting width is the 400 set above, so the result is 200 up to font size 40 and five
    // times the font size beyond it, such as 300 at 60.
    rect->sizeDelta.x = std::max(rect->sizeDelta.x * 0.5f, t->fontSize * 5);
    eng::SceneObject* icon = e.createObject(isBrick ? "brickIcon" : "coinIcon", &t->object());
    auto* iconRect = icon->addComponent<eng::RectTransform>();
    const float side = t->fontSize * 1.2f;
    // Anchored to the middle of the text's left edge, so the icon keeps its place beside the text
    // whatever the width; the negative x below moves it outside.
    iconRect->anchorMin = iconRect->anchorMax = {0, 0.5f};
    iconRect->anchoredPosition = {-side * 0.65f, 0};
    // Bricks are drawn flatter than coins: at font size 60 the side is 72, giving a 72 by 72 coin
    // or a 72 by 50.4 brick.
    iconRect->sizeDelta = {side, isBrick ? side * 0.7f : side};
    icon->addComponent<eng::Image>(isBrick ? "brick" : "coin");
    return t;
}

}  // namespace scenes
