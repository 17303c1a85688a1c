#pragma once
// Clicks a control by its object's name, as a tap on it would: the scenario runner's click step.
// It takes the first active object of that name that has a button, toggle or pointer-event area,
// and reports why it cannot when there is none to click.
#include <string_view>

namespace eng {

class Engine;

enum class ClickResult {
    Clicked,
    NotFound,         // no object of that name
    Inactive,         // the object (or a parent) is hidden
    NotClickable,     // the object has no button, toggle or pointer-event area
    NotInteractable,  // the control is switched off (not interactable, or the component disabled)
    InputOff,         // the scene's event system is hidden, so no tap would reach it
};

ClickResult click(Engine& engine, std::string_view objectName);
const char* describe(ClickResult result);

}  // namespace eng
