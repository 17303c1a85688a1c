#pragma once
// Whether a widget shows the player anything: something on it or under it draws inside its
// rectangle. What draws is an enabled image with a sprite or a colour of its own (an untouched,
// sprite-less image is a placeholder), or an enabled text with words, in either case visible
// (not fully transparent, not an empty fill). Children count; a child outside the rectangle does not.
// The UI layer's drawn-button check (Ui::checkDrawn) and the autopilot's eyes both ask this, so a
// button that passes the check is one a player can find.
namespace eng {

class SceneObject;

bool drawsSomething(const SceneObject& widget);

}  // namespace eng
