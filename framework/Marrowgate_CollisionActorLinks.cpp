/*
 * Carries each collision object's actor through a save as a number in the object's spare point.
 * NameInRecords first names every object by its actor's place in the asset list, then goes over
 * the level's sprites and rewrites the records that the sprite's index already settles.
 * LinkFromRecords turns the numbers back into actors, and IsLeftToIndex tells which objects still
 * wait for their sprite's index. A name is only a position, so the list must have the same order
 * when reading as it had when writing.
 */
#include "Marrowgate_CollisionActorLinks.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Marrowgate::CollisionActorLinks
{
    namespace
    {
        constexpr float noActor = -1.0f;

        float ActorName(const Collision2D::CollisionActor* actor, const Assets& assets)
        {
            // The name is the offset plus one, so the third asset, at offset 2, becomes 3. An
            // actor outside the list gets 0, the same as no actor at all.
            const auto found = std::find(assets.begin(), assets.end(), actor);
            if (actor == nullptr || found == assets.end())
                return 0.0f;
            return static_cast<float>(found - assets.begin() + 1);
        }

        // The actor a record's name gives, or null: a name that is no whole
        // number of the list (a damaged file) names nothing.
        Collision2D::CollisionActor* NamedActor(float name, const Assets& assets)
        {
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too. This must come before the cast below. With 5 assets, 3 passes, while 0, -1, 6
            // and 2.5 do not.
            if (!(name >= 1.0f && name <= static_cast<float>(assets.size())) || std::floor(name) != name)
                return nullptr;
            return assets[static_cast<std::size_t>(name) - 1];
        }

        template <class Visit>
        void ForEachDynamicObject(Collision2D::CollisionEngine& engine, Visit visit)
        {
            for (const auto& layer : engine.layers)
            {
                for (Collision2D::DynamicObject* object : layer->dynamicObjects)
                {
                    if (object != nullptr)
                        visit(*object);
                }
            }
        }

        // A record whose sprite's index links its actor is left unnamed, as
        // records were written before; one whose object has no actor while
        // the index names one says so.
        void NameForSprite(const Sprite& sprite, Collision2D::DynamicObject& object, const Assets& assets)
        {
            const int32_t index = sprite.GetCollisionActorIndex();
            if (index < 0 || static_cast<std::size_t>(index) >= assets.size())
                return;
            if (assets[static_cast<std::size_t>(index)] == object.actor)
                object.sparePoint.x = 0.0f;
            else if (object.actor == nullptr)
                object.sparePoint.x = noActor;
        }

        void NameForSprites(const Level& level, const Assets& assets)
        {
            Level::ObjectList objects;
            level.GetHeldGameObjects(objects);
            for (GameObject* object : objects)
            {
                const auto* sprite = dynamic_cast<const Sprite*>(object);
                if (Collision2D::DynamicObject* own = sprite != nullptr ? sprite->GetCollisionObject() : nullptr)
                    NameForSprite(*sprite, *own, assets);
            }
        }
    }

    void NameInRecords(Collision2D::CollisionEngine& engine, const Assets& assets, Level* level)
    {
        // The sprite pass has to come second, because it overwrites some of the names given here.
        ForEachDynamicObject(engine, [&assets](Collision2D::DynamicObject& object) {
            object.sparePoint.x = ActorName(object.actor, assets);
        });
        if (level != nullptr)
            NameForSprites(*level, assets);
    }

    void LinkFromRecords(Collision2D::CollisionEngine& engine, const Assets& assets)
    {
        ForEachDynamicObject(engine, [&assets](Collision2D::DynamicObject& object) {
            // An object whose record holds 0 or -1 is left as it was read.
            if (Collision2D::CollisionActor* actor = NamedActor(object.sparePoint.x, assets))
                object.AddCollisionData(actor, object.animationIndex, object.frameIndex);
        });
    }

    bool IsLeftToIndex(const Collision2D::DynamicObject& object)
    {
        return object.actor == nullptr && object.sparePoint.x != noActor;
    }
}
