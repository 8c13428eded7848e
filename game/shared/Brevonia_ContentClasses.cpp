/*
 * Keeps one table per creator type, from class name to the function that makes an object of that
 * class. The Register functions fill the tables through AddCreator, and the Create functions look
 * a name up through FindCreator and call what they find. The function pointer type alone selects
 * the table, so the same name may stand in several of them. Filling happens while static objects
 * are constructed, so lookups belong after start-up.
 */
#include "Brevonia_ContentClasses.h"

#include "Core_ClassRegistrar.h"

#include <map>

namespace Brevonia
{
    namespace
    {
        template <class Creator>
        std::map<const char*, Creator, Core::ClassNameLess>& CreatorTable()
        {
            // A local static is built on the first call, so a registration made by a static object
            // in another source file finds a ready table, whichever file is initialised first. The
            // keys are the pointers as passed, not copies of the text, so a name must live as long
            // as the program, as a string literal does.
            static std::map<const char*, Creator, Core::ClassNameLess> table;
            return table;
        }

        // The first registration of a name stays, as in the class registry.
        template <class Creator>
        void AddCreator(const char* name, Creator create)
        {
            // A null name or creator is dropped without a report. This keeps null out of the
            // tables, so a null from FindCreator can only mean that the name was not found.
            if (name != nullptr && create != nullptr)
                CreatorTable<Creator>().emplace(name, create);
        }

        template <class Creator>
        Creator FindCreator(const char* name)
        {
            // Null is answered here because the lookup below would hand it to the name comparison.
            if (name == nullptr)
                return nullptr;
            const auto& table = CreatorTable<Creator>();
            const auto found = table.find(name);
            return found == table.end() ? nullptr : found->second;
        }

        // The engine kinds, under the names their rows give.
        struct EngineKinds
        {
            EngineKinds()
            {
                // The creator type is written out on purpose. Left to deduction, it would become
                // the lambda's own type, and the entry would land in a separate table that
                // CreateSprite does not read. The same holds for the other kinds below.
                AddCreator<SpriteCreator>("Marrowgate::Sprite",
                                        [](const Marrowgate::Sprite::AnimationList& animations) -> Marrowgate::Sprite* {
                                            return MARROW_NEW Marrowgate::Sprite(animations);
                                        });
                AddCreator<TextCreator>("Marrowgate::Text",
                                      [](const Core::String& text, const Core::String& font) -> Marrowgate::Text* {
                                          return MARROW_NEW Marrowgate::Text(text, font);
                                      });
                AddCreator<SoundCreator>("Marrowgate::Sound",
                                       [](const Core::String& file, int32_t mode, float intensity, bool looping,
                                          float loopPoint, bool preload) -> Marrowgate::Sound* {
                                           return MARROW_NEW Marrowgate::Sound(file, mode, intensity, looping,
                                                                               loopPoint, preload);
                                       });
                AddCreator<ParticleCreator>("Marrowgate::ParticleSystem",
                                          [](const Core::String& texture, uint32_t count, float size,
                                             const Math::Vector2D& gravity) -> Marrowgate::ParticleSystem* {
                                              return MARROW_NEW Marrowgate::ParticleSystem(texture, count, size,
                                                                                           gravity);
                                          });
                AddCreator<CameraCreator>("Marrowgate::Camera", [](float fieldOfView) -> Marrowgate::Camera* {
                    return MARROW_NEW Marrowgate::Camera(fieldOfView);
                });
                AddCreator<LevelCreator>("Marrowgate::Level",
                                       []() -> Marrowgate::Level* { return MARROW_NEW Marrowgate::Level(); });
            }
        };

        // Constructing this object is what registers the engine kinds. Nothing reads it
        // afterwards, but without it rows naming "Marrowgate::Sprite" and the like would find no
        // creator.
        const EngineKinds engineKinds;
    }

    // The declared type of create picks the table here, so these six functions differ only in
    // their parameter type.
    void RegisterSpriteClass(const char* name, SpriteCreator create) { AddCreator(name, create); }
    void RegisterTextClass(const char* name, TextCreator create) { AddCreator(name, create); }
    void RegisterSoundClass(const char* name, SoundCreator create) { AddCreator(name, create); }
    void RegisterParticleClass(const char* name, ParticleCreator create) { AddCreator(name, create); }
    void RegisterCameraClass(const char* name, CameraCreator create) { AddCreator(name, create); }
    void RegisterLevelClass(const char* name, LevelCreator create) { AddCreator(name, create); }

    Marrowgate::Sprite* CreateSprite(const char* className, const Marrowgate::Sprite::AnimationList& animations)
    {
        // Only the sprite table is searched. A name registered just as a text class gives null
        // here, even though IsContentClass holds for it.
        const SpriteCreator create = FindCreator<SpriteCreator>(className);
        return create != nullptr ? create(animations) : nullptr;
    }

    Marrowgate::Text* CreateText(const char* className, const Core::String& text, const Core::String& fontPath)
    {
        const TextCreator create = FindCreator<TextCreator>(className);
        return create != nullptr ? create(text, fontPath) : nullptr;
    }

    Marrowgate::Sound* CreateSound(const char* className, const Core::String& file, int32_t spatialMode,
                                   float intensity, bool looping, float loopPoint, bool preload)
    {
        const SoundCreator create = FindCreator<SoundCreator>(className);
        return create != nullptr ? create(file, spatialMode, intensity, looping, loopPoint, preload) : nullptr;
    }

    Marrowgate::ParticleSystem* CreateParticleSystem(const char* className, const Core::String& texture,
                                                     uint32_t count, float boundingSize,
                                                     const Math::Vector2D& gravity)
    {
        const ParticleCreator create = FindCreator<ParticleCreator>(className);
        return create != nullptr ? create(texture, count, boundingSize, gravity) : nullptr;
    }

    Marrowgate::Camera* CreateCamera(const char* className, float fieldOfView)
    {
        const CameraCreator create = FindCreator<CameraCreator>(className);
        return create != nullptr ? create(fieldOfView) : nullptr;
    }

    Marrowgate::Level* CreateLevel(const char* className)
    {
        const LevelCreator create = FindCreator<LevelCreator>(className);
        return create != nullptr ? create() : nullptr;
    }

    bool IsContentClass(const char* className)
    {
        // Asks the tables one after another and stops at the first that knows the name. A new kind
        // needs its own test here, or its classes would be reported as unknown.
        return FindCreator<SpriteCreator>(className) != nullptr || FindCreator<TextCreator>(className) != nullptr ||
               FindCreator<SoundCreator>(className) != nullptr || FindCreator<ParticleCreator>(className) != nullptr ||
               FindCreator<CameraCreator>(className) != nullptr || FindCreator<LevelCreator>(className) != nullptr;
    }
}
