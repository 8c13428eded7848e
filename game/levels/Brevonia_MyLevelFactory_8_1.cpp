// The opening screen: the white backdrop and the two splash logos.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

// The marrowgate row starts at opacity 0, so that logo stays unseen until something raises it,
// while the corvasklogo row leaves opacity unset. Only the backdrop gives a z, -0.1.
const ContentRow rows[] = {
    SpriteRow{.name = "BG", .animations = {&Sheet_whitebg}, .actor = Actor::WhiteBackdrop, .z = -0.1f},
    SpriteRow{.className = "MarrowLogoClass", .name = "marrowgate", .animations = {&Sheet_Marrowgate},
              .actor = Actor::MarrowLogo, .opacity = 0.0f, .scale = 0.9f},
    SpriteRow{.className = "CorvLogoClass", .name = "corvasklogo", .animations = {&Sheet_Corvask},
              .actor = Actor::CorvLogo, .scale = 0.5f},
};
}

BREVONIA_LAYER_TABLE(opening, 8, 1, rows)
