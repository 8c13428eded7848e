#pragma once

// What holds what by counted reference among the framework's holders, which
// scripts and programs fill: a level its layers and managed objects, a layer
// the objects it holds (committed, queued for addition or removal), a game
// object its managed objects, a particle system its emitter, an emitter its
// managed objects. A holder never takes one that holds it, whatever the
// path: the two would keep each other alive for ever, and a level's end
// would leak both with all they hold.

namespace Core
{
class Object;
}

namespace Marrowgate
{
    namespace Holding
    {
        // Whether holder is held, or holds held through any path of the
        // references above.
        bool Reaches(const Core::Object* holder, const Core::Object* held);
    }
}
