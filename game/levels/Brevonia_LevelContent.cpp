/*
 * Turns the rows of a layer table into engine objects and then loads the layer's static collision.
 * BuildLayer sends each row to the recipe of its kind, which asks for the row's class by name,
 * falls back to the plain engine kind, applies the row's values and adds the object to the layer.
 * The resulting pointers land in the table's objects, the shared state that ClearBuiltObjects
 * resets. The factory's layer has to exist before a build, or the build does nothing, and so do
 * the collision actors that sprite rows refer to.
 */
#include "Brevonia_LevelContent.h"

#include "Brevonia_ContentClasses.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Marrowgate_Text.h"
#include "Physics_GravityForce.h"
#include "Physics_MassProperties.h"

#include <cstdio>
#include <set>
#include <string>

// Every layer table of the game, defined in its content file.
#define BREVONIA_DECLARE_TABLES(name, index)                                                                     \
    extern Brevonia::Content::LayerTable layerTable_##index##_0;                                                 \
    extern Brevonia::Content::LayerTable layerTable_##index##_1;                                                 \
    extern Brevonia::Content::LayerTable layerTable_##index##_2;
// The declarations stand at global scope because the layer macros define the tables there; inside
// Brevonia::Content they would name other variables and fail to link. An entry with index 9
// declares layerTable_9_0, layerTable_9_1 and layerTable_9_2.
BREVONIA_LEVELS(BREVONIA_DECLARE_TABLES)
#undef BREVONIA_DECLARE_TABLES

namespace Brevonia::Content
{
    namespace
    {
#define BREVONIA_LIST_TABLES(name, index) &layerTable_##index##_0, &layerTable_##index##_1, &layerTable_##index##_2,
        // Holds addresses only, so it is ready before the tables' own files have run their
        // initialisers. The pointers are const but the tables are not, since a build writes into
        // their objects. A listed level must define all three layers, an empty one too, or the
        // link fails.
        LayerTable* const allTables[] = {BREVONIA_LEVELS(BREVONIA_LIST_TABLES)};
#undef BREVONIA_LIST_TABLES

        // The folder brings its own leading and trailing backslash; nothing is inserted between
        // the parts.
        Core::String ResourcePath(const char* folder, const char* tail)
        {
            return Marrowgate::Game::GetDirectory() + folder + tail;
        }

        Core::String FontPath(const char* font)
        {
            // The font's name serves as folder and as file, without an extension: "Instruction"
            // gives "\Resources\Fonts\Instruction\Instruction" below the game's directory.
            return Marrowgate::Game::GetDirectory() + "\\Resources\\Fonts\\" + font + "\\" + font;
        }

        // The image's name without its extension.
        Core::String AnimationName(const char* file)
        {
            const std::string name(file);
            // Cuts at the last dot, so "a.b.png" becomes "a.b". Without a dot rfind gives npos,
            // and substr then keeps the whole name.
            const std::size_t dot = name.rfind('.');
            return Core::String(name.substr(0, dot).c_str());
        }

        // Collision and physics blocks run only in a game without network
        // or on its server.
        bool OwnsEngineObjects()
        {
            const Marrowgate::Game* game = Marrowgate::Game::GetInstance();
            // With no game instance the answer is true, so the blocks are built as in a local
            // game. Only a network game that is not the server is refused.
            return game == nullptr || !game->IsNetworkGame() || game->IsServer();
        }

        // The position of a sheet in the row becomes its animation index, which is what the row's
        // animation field selects.
        Marrowgate::Sprite::AnimationList MakeAnimations(const SpriteRow& row)
        {
            Marrowgate::Sprite::AnimationList animations;
            for (const AnimationSheet* sheet : row.animations)
            {
                // The first null slot ends the list, so sheets must be filled in without gaps; one
                // placed after a gap would never be loaded.
                if (sheet == nullptr)
                    break;
                // Copies just the first frameCount delays, as the sheet's array may be longer than
                // its frames. frameCount must not exceed the array's size, or the range runs past
                // its end.
                const std::vector<float> delays(sheet->delays.begin(),
                                                sheet->delays.begin() + static_cast<std::ptrdiff_t>(sheet->frameCount));
                Core::SmartPtr<Marrowgate::SpriteAnimation> animation(MARROW_NEW Marrowgate::SpriteAnimation(
                    ResourcePath("\\Resources\\Animations\\", sheet->file), sheet->columns, sheet->rows, delays));
                animation->SetName(AnimationName(sheet->file));
                animations.push_back(animation);
            }
            return animations;
        }

        // The collision object, attached to actor k at its animation 0,
        // frame 0; an actor not built (yet) attaches nothing.
        void AddCollisionBlock(MyLevelFactory& factory, Marrowgate::Layer& layer, Marrowgate::Sprite& sprite,
                               const SpriteRow& row)
        {
            // Dereferenced without a check: BuildSprite calls this only for a row that has a
            // collision set.
            const CollisionSet& set = *row.collision;
            auto* object = MARROW_NEW Collision2D::DynamicObject();
            // An index of -1 or one beyond the actor table adds no shape, yet the object still
            // gets its type, thickness and flags below and is attached to the sprite.
            if (row.actor >= 0 && row.actor < static_cast<int32_t>(MyLevelFactory::CollisionActorsCount))
            {
                if (Collision2D::CollisionActor* actor = factory.collisionActors[row.actor])
                    object->AddCollisionData(actor, 0, 0);
            }
            object->SetCollisionType(set.type);
            object->SetCollisionThickness(set.thickness);
            object->SetBoundingRectangleCheckingTileMap(set.tileMapByRectangle ? 1 : 0);
            object->SetZCollision(set.z);
            // Switches on just the listed types; any other type keeps the setting the new object
            // came with.
            for (std::size_t i = 0; i < set.canCollideCount; ++i)
                object->SetCanCollid(set.canCollide[i], 1);
            object->SetUpdateOnIdle(set.updateOnIdle ? 1 : 0);
            // The object is registered under the collision id of the layer being built, so the
            // sprite must be built with the same layer it is later added to.
            sprite.AddCollision(object, layer.GetCollisionId());
        }

        void AddPhysicsBlock(Marrowgate::Sprite& sprite, const PhysicsSet& set)
        {
            if (set.recenter)
                sprite.SetCenter(Math::Point2D(0.0f, 0.0f));
            const Physics2D::MassProperties mass(1.0f, 0.0f, Math::Point2D(0.0f, 0.0f));
            sprite.AddPhysicalProperties(mass, 0);
            // The direction is the unit vector towards negative y; the set supplies the strength.
            // Without gravity the sprite still gets its mass and zero velocities.
            if (set.hasGravity)
                sprite.AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), set.gravity));
            sprite.SetVelocity(Math::Vector2D(0.0f, 0.0f));
            sprite.SetAngularVelocity(0.0f);
        }

        Math::Color ToColor(const Color& c) { return Math::Color(c.r, c.g, c.b, c.a); }
        Math::Vector2D ToVector(const Point& p) { return Math::Vector2D(p.x, p.y); }
    }

    void ReportMissingClass(const char* className, const char* engineKind)
    {
        // Lives as long as the program, so a name is reported once across all levels and rebuilds.
        // The key is the class name alone: the same name missing for a second engine kind stays
        // silent.
        static std::set<std::string> reported;
        if (reported.insert(className).second)
            std::fprintf(stderr, "Brevonia: class \"%s\" is not registered; a plain %s stands in.\n", className,
                         engineKind);
    }

    const char* GetRowName(const ContentRow& row)
    {
        // Compiles only while each row kind has a name field. The returned pointer is the row's
        // own text, not a copy.
        return std::visit([](const auto& r) { return r.name; }, row);
    }

    const char* GetRowClass(const ContentRow& row)
    {
        return std::visit([](const auto& r) { return r.className; }, row);
    }

    LayerTable* FindLayerTable(uint32_t level, uint32_t layer)
    {
        // Compares the stored level and layer numbers, not the position in the list, so the order
        // of levels does not matter.
        for (LayerTable* table : allTables)
        {
            if (table->level == level && table->layer == layer)
                return table;
        }
        return nullptr;
    }

    std::span<LayerTable* const> GetLayerTables()
    {
        return allTables;
    }

    Marrowgate::GameObject* BuildSprite(MyLevelFactory& factory, Marrowgate::Layer& layer, bool hudLayer,
                                        const SpriteRow& row)
    {
        const Marrowgate::Sprite::AnimationList animations = MakeAnimations(row);
        // A null result means that the class is not registered; the fallback gets the same
        // animation list, so the rest of the recipe works on either object.
        Marrowgate::Sprite* sprite = CreateSprite(row.className, animations);
        if (sprite == nullptr)
        {
            ReportMissingClass(row.className, "Marrowgate::Sprite");
            sprite = MARROW_NEW Marrowgate::Sprite(animations);
        }
        // Asked once, so that the collision and physics blocks of one sprite always agree. Where
        // it is false the sprite is still created, placed and drawn, but has neither block.
        const bool engineObjects = OwnsEngineObjects();
        if (row.collision != nullptr && engineObjects)
            AddCollisionBlock(factory, layer, *sprite, row);
        sprite->SetName(row.name);
        sprite->SetCollisionActorIndex(row.actor);
        sprite->SetOpacity(row.opacity);
        sprite->Play(row.playing);
        sprite->SetPosition(Math::Point2D(row.position.x, row.position.y));
        // The cast wraps a negative index: -1 would become 4294967295. Rows must give an index
        // from 0 up to the number of their sheets less one.
        sprite->SetCurrentAnimationIndex(static_cast<uint32_t>(row.animation), false);
        sprite->SetCurrentFrameIndex(0, false);
        sprite->SetLoop(row.playing);
        sprite->SetAnimationSpeed(1.0f);
        sprite->SetFlipHorizontal(row.flip);
        sprite->SetFlipVertical(false);
        sprite->SetLifeTime(0.0f);
        sprite->SetVisible(true);
        sprite->SetRotationAngle(row.angle);
        sprite->SetScale(row.scale, row.scale);
        sprite->SetCenter(Math::Point2D(0.0f, 0.0f));
        sprite->SetZOrder(row.z);
        // Follows the setters, so the zero velocities and the optional recentring are applied to a
        // sprite that is already placed.
        if (row.physics != nullptr && engineObjects)
            AddPhysicsBlock(*sprite, *row.physics);
        if (hudLayer)
            sprite->SetHUDObject(true);
        // Comes last, so the layer receives a sprite with its values and blocks in place.
        layer.AddGameObject(sprite, false, nullptr);
        return sprite;
    }

    Marrowgate::GameObject* BuildText(Marrowgate::Layer& layer, bool hudLayer, const TextRow& row)
    {
        const Core::String font = FontPath(row.font);
        Marrowgate::Text* text = CreateText(row.className, row.text, font);
        if (text == nullptr)
        {
            ReportMissingClass(row.className, "Marrowgate::Text");
            text = MARROW_NEW Marrowgate::Text(row.text, font);
        }
        text->SetName(row.name);
        text->SetPosition(Math::Point2D(row.position.x, row.position.y));
        text->SetLifeTime(0.0f);
        text->SetVisible(true);
        text->SetRotationAngle(0.0f);
        text->SetScale(1.0f, 1.0f);
        text->SetCenter(Math::Point2D(0.0f, 0.0f));
        text->SetOpacity(1.0f);
        text->SetZOrder(row.z);
        if (hudLayer)
            text->SetHUDObject(true);
        layer.AddGameObject(text, false, nullptr);
        return text;
    }

    Marrowgate::GameObject* BuildSound(Marrowgate::Layer& layer, const SoundRow& row)
    {
        const Core::String file = ResourcePath("\\Resources\\Sounds\\", row.file);
        // The arguments after the class name must match those of the fallback below, or a sound
        // would change its behaviour once its class is registered.
        Marrowgate::Sound* sound = CreateSound(row.className, file, 0, 10.0f, row.looping, 0.0f, false);
        if (sound == nullptr)
        {
            ReportMissingClass(row.className, "Marrowgate::Sound");
            sound = MARROW_NEW Marrowgate::Sound(file, 0, 10.0f, row.looping, 0.0f, false);
        }
        sound->SetName(row.name);
        sound->SetPosition(Math::Point2D(row.position.x, row.position.y));
        // Position is set before the start, volume and pitch after it; a row with playAtOnce false
        // is only prepared here.
        if (row.playAtOnce)
            sound->Play(false);
        sound->SetVolume(row.volume);
        sound->SetPitch(row.pitch);
        sound->SetLifeTime(0.0f);
        layer.AddGameObject(sound, false, nullptr);
        return sound;
    }

    Marrowgate::GameObject* BuildParticleSystem(Marrowgate::Layer& layer, const ParticleRow& row)
    {
        Marrowgate::ParticleEmitter* emitter = nullptr;
        // Only a disk uses diskRadius; any other kind becomes a point emitter and ignores it. Both
        // are centred on the origin, while the row's position goes to the system itself.
        if (row.emitter == EmitterKind::Disk)
        {
            auto* disk = MARROW_NEW Marrowgate::DiskEmitter();
            disk->center = Math::Point2D(0.0f, 0.0f);
            disk->radius = row.diskRadius;
            emitter = disk;
        }
        else
        {
            emitter = MARROW_NEW Marrowgate::PointEmitter(Math::Point2D(0.0f, 0.0f));
        }
        const Core::String texture = ResourcePath("\\Resources\\ParticleSystems\\", row.texture);
        const Math::Vector2D noGravity(0.0f, 0.0f);
        Marrowgate::ParticleSystem* system = CreateParticleSystem(row.className, texture, row.count, row.size,
                                                                  noGravity);
        if (system == nullptr)
        {
            ReportMissingClass(row.className, "Marrowgate::ParticleSystem");
            system = MARROW_NEW Marrowgate::ParticleSystem(texture, row.count, row.size, noGravity);
        }
        system->SetEmitter(emitter);
        system->SetName(row.name);
        system->SetLifeTime(0.0f);
        system->SetZOrder(row.z);
        system->SetPosition(row.position.x, row.position.y);
        system->SetRotationAngle(0.0f);
        system->SetScale(1.0f, 1.0f);
        system->SetCenter(Math::Point2D(0.0f, 0.0f));
        system->SetVisible(true);
        system->SetRecycleParticles(true);
        system->SetEmissionRate(row.emissionRateMin, row.emissionRateMax);
        // The blend factors are the same for every system; rows have no field for them.
        system->SetSrcBlendFactor(6);
        system->SetDstBlendFactor(7);
        system->SetParticleStartingColor(ToColor(row.particleStartingColorMin), ToColor(row.particleStartingColorMax));
        system->SetParticleEndingColor(ToColor(row.particleEndingColorMin), ToColor(row.particleEndingColorMax));
        system->SetParticleLifeTime(row.particleLifeTimeMin, row.particleLifeTimeMax);
        system->SetParticleSpeed(row.particleSpeedMin, row.particleSpeedMax);
        // Without the flag the row's two rotation speeds are ignored and the system keeps its own
        // setting.
        if (row.hasRotationSpeed)
            system->SetParticleRotationSpeed(row.particleRotationSpeedMin, row.particleRotationSpeedMax);
        system->SetParticleDirection(row.particleDirection);
        system->SetParticleStartingScale(ToVector(row.particleStartingScaleMin),
                                         ToVector(row.particleStartingScaleMax));
        system->SetParticleEndingScale(ToVector(row.particleEndingScaleMin), ToVector(row.particleEndingScaleMax));
        system->SetUseLocalCoordinates(true);
        // Stays behind the emission and particle settings, so that it acts on a fully configured
        // system.
        system->WarmUp(0.0f);
        layer.AddGameObject(system, false, nullptr);
        return system;
    }

    void BuildLayer(MyLevelFactory& factory, LayerTable& table)
    {
        // Without a layer the build stops before touching the table, whose pointers keep their
        // former values.
        Marrowgate::Layer* layer = factory.GetBuildLayer(table.layer);
        if (layer == nullptr)
            return;
        const bool hudLayer = table.layer == 0;
        for (std::size_t i = 0; i < table.rows.size(); ++i)
        {
            // Writes slot i for row i, so objects must be at least as long as rows;
            // BREVONIA_LAYER_TABLE sizes its array from the row array. A second build overwrites
            // the pointers without deleting the earlier objects.
            table.objects[i] = std::visit(
                [&](const auto& row) -> Marrowgate::GameObject* {
                    using Row = std::decay_t<decltype(row)>;
                    // The branch is chosen at compile time. The last else takes particle rows; a
                    // new row kind without its own branch would end there and fail to compile.
                    if constexpr (std::is_same_v<Row, SpriteRow>)
                        return BuildSprite(factory, *layer, hudLayer, row);
                    else if constexpr (std::is_same_v<Row, TextRow>)
                        return BuildText(*layer, hudLayer, row);
                    else if constexpr (std::is_same_v<Row, SoundRow>)
                        return BuildSound(*layer, row);
                    else
                        return BuildParticleSystem(*layer, row);
                },
                table.rows[i]);
        }
    }

    void LoadStaticCollision(MyLevelFactory& factory, uint32_t level, uint32_t layer)
    {
        Marrowgate::Layer* target = factory.GetBuildLayer(layer);
        if (target == nullptr)
            return;
        // Level 9, layer 1 gives "level9_layer1.txt". The numbers are the same indices the layer
        // macros receive, without padding.
        const std::string tail = "\\Resources\\Layers Collisions\\level" + std::to_string(level) + "_layer" +
                                 std::to_string(layer) + ".txt";
        // A missing file is reported by the reader; the layer loads without it.
        target->ReadInformation_StaticCollision(Marrowgate::Game::GetDirectory() + tail.c_str());
    }

    void ClearBuiltObjects()
    {
        for (LayerTable* table : allTables)
        {
            // The reference matters: a copied pointer would leave the table unchanged. The objects
            // themselves are not deleted, only forgotten, and a layer without objects has an empty
            // span to pass over.
            for (Marrowgate::GameObject*& object : table->objects)
                object = nullptr;
        }
    }
}
