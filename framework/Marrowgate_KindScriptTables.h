#pragma once

// The binding tables of sprites, sprite animations, particle systems and
// particle emitters, and their registration with a script state.

#include "Core_ScriptBinding.h"

namespace Marrowgate
{
    class Sprite;
    class SpriteAnimation;
    class ParticleSystem;
    class ParticleEmitter;

    namespace KindScriptTables
    {
        extern const LuaBinding::Table<Sprite> SpriteTable;                      // "Sprite"
        extern const LuaBinding::Table<SpriteAnimation> SpriteAnimationTable;    // "SpriteAnimation"
        extern const LuaBinding::Table<ParticleSystem> ParticleSystemTable;      // "ParticleSystem"

        // Registers the tables above and the seven emitter tables (words
        // "ParticleEmitter", "PointEmitter", ... "FilledRectangleEmitter").
        void Register(lua_State* state);
    }
}
