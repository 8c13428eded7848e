/*
 * Empty defaults, so a kind overrides only the operations it needs.
 */
#include "Renderer_State.h"

namespace Renderer {

void State::Apply(IRenderer&) const {}

void State::Fetch(IRenderer&) {}

void State::Reset() {}

} // namespace Renderer
