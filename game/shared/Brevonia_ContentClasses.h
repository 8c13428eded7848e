/*
 * Ties each kind of object to a function pointer type that spells out its constructor arguments,
 * with a Register and a Create function built on that type. ContentClassRegistration connects a
 * class to them at compile time: it finds the kind from the base class and registers a small
 * function that makes an X. Creation later needs only the name and the arguments, not the class's
 * header.
 */
#pragma once

// Creating a game object or level by its class name with the arguments its
// kind is built from: the level tables name each object's class as text, so a
// row whose class is written later needs only the class's registration. The
// engine kinds themselves are known under their own names
// ("Marrowgate::Sprite", ...). Every function returns null for a name that is
// not registered for that kind.

#include "Core_String.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <type_traits>

namespace Brevonia
{
    using SpriteCreator = Marrowgate::Sprite* (*)(const Marrowgate::Sprite::AnimationList& animations);
    using TextCreator = Marrowgate::Text* (*)(const Core::String& text, const Core::String& fontPath);
    using SoundCreator = Marrowgate::Sound* (*)(const Core::String& file, int32_t spatialMode, float intensity,
                                                bool looping, float loopPoint, bool preload);
    using ParticleCreator = Marrowgate::ParticleSystem* (*)(const Core::String& texture, uint32_t count,
                                                            float boundingSize, const Math::Vector2D& gravity);
    using CameraCreator = Marrowgate::Camera* (*)(float fieldOfView);
    using LevelCreator = Marrowgate::Level* (*)();

    // For all six functions, the name pointer itself is kept, so the text must outlive every later
    // lookup. A second registration of a name for the same kind changes nothing, and a null name
    // or creator is ignored.
    void RegisterSpriteClass(const char* name, SpriteCreator create);
    void RegisterTextClass(const char* name, TextCreator create);
    void RegisterSoundClass(const char* name, SoundCreator create);
    void RegisterParticleClass(const char* name, ParticleCreator create);
    void RegisterCameraClass(const char* name, CameraCreator create);
    void RegisterLevelClass(const char* name, LevelCreator create);

    // A successful call makes a new object and keeps no record of it, so the returned pointer is
    // the only one handed out here.
    Marrowgate::Sprite* CreateSprite(const char* className, const Marrowgate::Sprite::AnimationList& animations);
    Marrowgate::Text* CreateText(const char* className, const Core::String& text, const Core::String& fontPath);
    Marrowgate::Sound* CreateSound(const char* className, const Core::String& file, int32_t spatialMode,
                                   float intensity, bool looping, float loopPoint, bool preload);
    Marrowgate::ParticleSystem* CreateParticleSystem(const char* className, const Core::String& texture,
                                                     uint32_t count, float boundingSize,
                                                     const Math::Vector2D& gravity);
    Marrowgate::Camera* CreateCamera(const char* className, float fieldOfView);
    Marrowgate::Level* CreateLevel(const char* className);

    // Whether the name is registered for any kind.
    bool IsContentClass(const char* className);

    // Registers class X under name for the kind it derives from.
    template <class X>
    struct ContentClassRegistration
    {
        // The constructor does all the work and the object holds no data. BREVONIA_REGISTER_CLASS
        // defines one as a static constant, so the class is registered during start-up.
        explicit ContentClassRegistration(const char* name)
        {
            // Only the matching branch is compiled for X, so a sprite class needs a constructor
            // from an animation list but none from the sound arguments. The first matching base
            // decides, and a class with none of the six bases registers nothing. Each lambda
            // captures nothing, which lets it become a plain function pointer, and states the base
            // as its return type, because a function returning X* would not convert to the creator
            // type.
            if constexpr (std::is_base_of_v<Marrowgate::Sprite, X>)
                RegisterSpriteClass(name, [](const Marrowgate::Sprite::AnimationList& animations)
                                              -> Marrowgate::Sprite* { return MARROW_NEW X(animations); });
            else if constexpr (std::is_base_of_v<Marrowgate::Text, X>)
                RegisterTextClass(name, [](const Core::String& text, const Core::String& font)
                                            -> Marrowgate::Text* { return MARROW_NEW X(text, font); });
            else if constexpr (std::is_base_of_v<Marrowgate::Sound, X>)
                RegisterSoundClass(name, [](const Core::String& file, int32_t mode, float intensity, bool looping,
                                            float loopPoint, bool preload) -> Marrowgate::Sound* {
                    // The arguments are passed by position, so a sound class must take them in the
                    // order of SoundCreator.
                    return MARROW_NEW X(file, mode, intensity, looping, loopPoint, preload);
                });
            else if constexpr (std::is_base_of_v<Marrowgate::ParticleSystem, X>)
                RegisterParticleClass(name, [](const Core::String& texture, uint32_t count, float size,
                                               const Math::Vector2D& gravity) -> Marrowgate::ParticleSystem* {
                    return MARROW_NEW X(texture, count, size, gravity);
                });
            else if constexpr (std::is_base_of_v<Marrowgate::Camera, X>)
                RegisterCameraClass(name, [](float fieldOfView) -> Marrowgate::Camera* {
                    return MARROW_NEW X(fieldOfView);
                });
            else if constexpr (std::is_base_of_v<Marrowgate::Level, X>)
                RegisterLevelClass(name, []() -> Marrowgate::Level* { return MARROW_NEW X(); });
        }
    };
}
