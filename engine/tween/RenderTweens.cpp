#include "engine/tween/RenderTweens.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/ValueTween.h"

namespace eng::tween {

// Through material() each step: the renderer may be handed another material meanwhile.
TweenHandle color(Renderer& renderer, const Color& end, double seconds, TweenOptions options, std::string property) {
    return value<Color>(
        renderer, "materialColor", [&renderer, property] { return renderer.material().getColor(property); },
        [&renderer, property](const Color& c) { renderer.material().setColor(property, c); }, end, seconds, std::move(options));
}

}  // namespace eng::tween
