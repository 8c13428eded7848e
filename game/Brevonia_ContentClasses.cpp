/*
 * Turns class names into new content objects, with one table of creator functions for each kind:
 * sprite, text, sound, particle system, camera and level. The Register functions fill the tables,
 * and the engine's own classes enter them as the program starts. Each Create function looks its
 * name up in the table of its kind only and calls the creator it finds with its own arguments. A
 * null or unknown name gives null, so callers must test the result.
 */
#include "Brevonia_ContentClasses.h"

#include "Core_ClassRegistrar.h"

#include <map>

namespace Brevonia
{
    namespace
    {
        // One table for each creator type, built on the first call. As a function-local static it
        // exists whenever a registration first needs it, whatever order the program's static
        // objects are built in. A table holds the name pointers themselves, not copies, so a
        // registered name must live as long as the program uses the table.
        template <class Creator>
        std::map<const char*, Creator, Core::ClassNameLess>& Table()
        {
            static std::map<const char*, Creator, Core::ClassNameLess> table;
            return table;
        }

        // The first registration of a name stays, as in the class registry.
        template <class Creator>
        void Register(const char* name, Creator create)
        {
            // A null name or creator is dropped without notice. emplace does nothing when the name
            // is already there, so a second creator for "Marrowgate::Sprite" would leave the first
            // in place.
            if (name != nullptr && create != nullptr)
                Table<Creator>().emplace(name, create);
        }

        template <class Creator>
        Creator Find(const char* name)
        {
            if (name == nullptr)
                return nullptr;
            // Only looks up: an unknown name adds no entry, as operator[] would.
            const auto& table = Table<Creator>();
            const auto found = table.find(name);
            return found == table.end() ? nullptr : found->second;
        }

        // The engine kinds, under the names their rows give.
        struct EngineKinds
        {
            EngineKinds()
            {
                // The creator type is written out because deduction would take the lambda's own
                // closure type, and the entry would land in a table that no Create function reads.
                Register<SpriteCreator>("Marrowgate::Sprite",
                                        [](const Marrowgate::Sprite::AnimationList& animations) -> Marrowgate::Sprite* {
                                            return MARROW_NEW Marrowgate::Sprite(animations);
                                        });
                Register<TextCreator>("Marrowgate::Text",
                                      [](const Core::String& text, const Core::String& font) -> Marrowgate::Text* {
                                          return MARROW_NEW Marrowgate::Text(text, font);
                                      });
                Register<SoundCreator>("Marrowgate::Sound",
                                       [](const Core::String& file, int32_t mode, float intensity, bool looping,
                                          float loopPoint, bool preload) -> Marrowgate::Sound* {
                                           return MARROW_NEW Marrowgate::Sound(file, mode, intensity, looping,
                                                                               loopPoint, preload);
                                       });
                Register<ParticleCreator>("Marrowgate::ParticleSystem",
                                          [](const Core::String& texture, uint32_t count, float size,
                                             const Math::Vector2D& gravity) -> Marrowgate::ParticleSystem* {
                                              return MARROW_NEW Marrowgate::ParticleSystem(texture, count, size,
                                                                                           gravity);
                                          });
                Register<CameraCreator>("Marrowgate::Camera", [](float fieldOfView) -> Marrowgate::Camera* {
                    return MARROW_NEW Marrowgate::Camera(fieldOfView);
                });
                Register<LevelCreator>("Marrowgate::Level",
                                       []() -> Marrowgate::Level* { return MARROW_NEW Marrowgate::Level(); });
            }
        };

        // Building this object runs the registrations above during static initialization, so no
        // explicit call is needed. An engine name that another static object registered earlier
        // keeps that earlier creator.
        const EngineKinds engineKinds;
    }

    // The type of the creator alone picks the table here and in the five functions below, so one
    // name can stand in several tables without a clash.
    void RegisterSpriteClass(const char* name, SpriteCreator create) { Register(name, create); }
    void RegisterTextClass(const char* name, TextCreator create) { Register(name, create); }
    void RegisterSoundClass(const char* name, SoundCreator create) { Register(name, create); }
    void RegisterParticleClass(const char* name, ParticleCreator create) { Register(name, create); }
    void RegisterCameraClass(const char* name, CameraCreator create) { Register(name, create); }
    void RegisterLevelClass(const char* name, LevelCreator create) { Register(name, create); }

    // The new object is handed over as a raw pointer and nothing here keeps track of it.
    Marrowgate::Sprite* CreateSprite(const char* className, const Marrowgate::Sprite::AnimationList& animations)
    {
        const SpriteCreator create = Find<SpriteCreator>(className);
        return create != nullptr ? create(animations) : nullptr;
    }

    // A name registered only as another kind counts as unknown: "Marrowgate::Sprite" gives null
    // here unless a text creator also has that name.
    Marrowgate::Text* CreateText(const char* className, const Core::String& text, const Core::String& fontPath)
    {
        const TextCreator create = Find<TextCreator>(className);
        return create != nullptr ? create(text, fontPath) : nullptr;
    }

    Marrowgate::Sound* CreateSound(const char* className, const Core::String& file, int32_t spatialMode,
                                   float intensity, bool looping, float loopPoint, bool preload)
    {
        const SoundCreator create = Find<SoundCreator>(className);
        return create != nullptr ? create(file, spatialMode, intensity, looping, loopPoint, preload) : nullptr;
    }

    Marrowgate::ParticleSystem* CreateParticleSystem(const char* className, const Core::String& texture,
                                                     uint32_t count, float boundingSize,
                                                     const Math::Vector2D& gravity)
    {
        const ParticleCreator create = Find<ParticleCreator>(className);
        return create != nullptr ? create(texture, count, boundingSize, gravity) : nullptr;
    }

    Marrowgate::Camera* CreateCamera(const char* className, float fieldOfView)
    {
        const CameraCreator create = Find<CameraCreator>(className);
        return create != nullptr ? create(fieldOfView) : nullptr;
    }

    Marrowgate::Level* CreateLevel(const char* className)
    {
        const LevelCreator create = Find<LevelCreator>(className);
        return create != nullptr ? create() : nullptr;
    }

    // True when at least one of the six tables has the name. A new kind of content needs its own
    // test here, or its classes go unrecognized. A null name gives false, since each lookup
    // returns null for it.
    bool IsContentClass(const char* className)
    {
        return Find<SpriteCreator>(className) != nullptr || Find<TextCreator>(className) != nullptr ||
               Find<SoundCreator>(className) != nullptr || Find<ParticleCreator>(className) != nullptr ||
               Find<CameraCreator>(className) != nullptr || Find<LevelCreator>(className) != nullptr;
    }
}
