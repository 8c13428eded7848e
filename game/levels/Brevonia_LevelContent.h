#pragma once

// The content of a level's layer as a table: one row per object, in build
// order (objects take their ids, and so their update order, in that order).
// Each row kind has one recipe that makes exactly the engine calls of its
// kind, in their order (Brevonia_LevelContent.cpp):
//
//   SpriteRow   plain sprite; with a collision set, the collision block before
//               the setter block; with a physics set, the physics block after
//               it (also without a collision set)
//   TextRow     text
//   SoundRow    sound; a looping one is started right after it is placed
//   ParticleRow particle system (a layer lists them after every other row)
//
// A row names its object's class as text ("Marrowgate::Sprite" or a game
// class such as "MarrowLogoClass"); the object is created through the content
// classes by that name, so a row may name a class that is written later. Each
// layer table keeps one object pointer per row, set by the build and cleared
// by MyLevelFactory::ClearGlobals.
//
// A layer's file, "Brevonia_MyLevelFactory_<level index>_<layer index>.cpp":
//
//   namespace {
//   using namespace Brevonia::Content;
//   const ContentRow rows[] = {
//       SpriteRow{.className = "Marrowgate::Sprite", .name = "BG", .animations = {&Sheet_whitebg},
//                 .actor = Actor::WhiteBackdrop, .z = -0.1f},
//       TextRow{.name = "text", .text = "Press spacebar to return.", .font = "Instruction",
//               .position = {308, -345}},
//   };
//   }
//   BREVONIA_LAYER_TABLE(credits, 9, 1, rows)
//
// and a layer without objects: BREVONIA_EMPTY_LAYER(credits, 9, 0).

#include "Brevonia_AnimationSheets.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_ContentSets.h"
#include "Brevonia_MyLevelFactory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <variant>

namespace Marrowgate
{
    class GameObject;
}

namespace Brevonia::Content
{
    struct Point
    {
        constexpr Point() = default;
        constexpr Point(float px, float py) : x(px), y(py) {}
        float x = 0.0f;
        float y = 0.0f;
    };

    // White unless given.
    struct Color
    {
        constexpr Color() = default;
        constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;
    };

    constexpr std::size_t MaxAnimations = 8;

    struct SpriteRow
    {
        const char* className = "Marrowgate::Sprite";
        const char* name = "";
        // The object's animations in index order; unused slots stay null.
        std::array<const AnimationSheet*, MaxAnimations> animations{};
        // Its kind's collision actor (Actor::...), -1 for none.
        int32_t actor = -1;
        const CollisionSet* collision = nullptr;
        const PhysicsSet* physics = nullptr;
        float opacity = 1.0f;
        // Playing and looping, always alike.
        bool playing = true;
        Point position = {};
        int32_t animation = 0;
        bool flip = false;
        float angle = 0.0f;
        float scale = 1.0f;
        float z = 0.0f;
    };

    struct TextRow
    {
        const char* className = "Marrowgate::Text";
        const char* name = "";
        const char* text = "";
        // The font's name: "\Resources\Fonts\<font>\<font>".
        const char* font = "";
        Point position = {};
        float z = 0.0f;
    };

    struct SoundRow
    {
        const char* className = "Marrowgate::Sound";
        const char* name = "";
        // Below "\Resources\Sounds\".
        const char* file = "";
        bool looping = false;
        // Played (without restart) as soon as it is placed.
        bool playAtOnce = false;
        Point position = {};
        float volume = 1.0f;
        float pitch = 1.0f;
    };

    enum class EmitterKind : uint8_t
    {
        Point,
        Disk
    };

    struct ParticleRow
    {
        const char* className = "Marrowgate::ParticleSystem";
        const char* name = "";
        EmitterKind emitter = EmitterKind::Point;
        float diskRadius = 0.0f;
        // Below "\Resources\ParticleSystems\".
        const char* texture = "";
        uint32_t count = 0;
        float size = 0.0f;
        float z = 0.0f;
        Point position = {};
        float emissionRateMin = 0.0f;
        float emissionRateMax = 0.0f;
        Color particleStartingColorMin{};
        Color particleStartingColorMax{};
        Color particleEndingColorMin{};
        Color particleEndingColorMax{};
        float particleLifeTimeMin = 1.0f;
        float particleLifeTimeMax = 1.0f;
        float particleSpeedMin = 0.0f;
        float particleSpeedMax = 0.0f;
        // Set only by systems that turn their particles (direction 1).
        bool hasRotationSpeed = false;
        float particleRotationSpeedMin = 0.0f;
        float particleRotationSpeedMax = 0.0f;
        int32_t particleDirection = 0;
        Point particleStartingScaleMin{1.0f, 1.0f};
        Point particleStartingScaleMax{1.0f, 1.0f};
        Point particleEndingScaleMin{1.0f, 1.0f};
        Point particleEndingScaleMax{1.0f, 1.0f};
    };

    using ContentRow = std::variant<SpriteRow, TextRow, SoundRow, ParticleRow>;

    // The name a row gives its object.
    const char* GetRowName(const ContentRow& row);
    // The class a row names.
    const char* GetRowClass(const ContentRow& row);

    // One layer of one level: its rows and, parallel to them, the objects
    // the last build made (the per-object pointers).
    struct LayerTable
    {
        uint32_t level = 0;
        uint32_t layer = 0;
        std::span<const ContentRow> rows;
        std::span<Marrowgate::GameObject*> objects;
    };

    // The table of a level and layer (layer 0 the HUD layer), or null.
    LayerTable* FindLayerTable(uint32_t level, uint32_t layer);
    // Every layer table of the game.
    std::span<LayerTable* const> GetLayerTables();

    // Runs the recipe of every row in order into the factory's layer of the
    // table, keeping each new object in the table's pointer of its row.
    void BuildLayer(MyLevelFactory& factory, LayerTable& table);
    // Reads "\Resources\Layers Collisions\level<level>_layer<layer>.txt"
    // into the factory's layer; a file that cannot be read is reported on
    // the error stream and the layer stays without static geometry.
    void LoadStaticCollision(MyLevelFactory& factory, uint32_t level, uint32_t layer);
    // The object the last build made for the first row of kind Row (a
    // sprite and a text may share a name) with that name, or null.
    template <class Row>
    Marrowgate::GameObject* FindBuiltObject(const LayerTable& table, const char* name)
    {
        for (std::size_t i = 0; i < table.rows.size(); ++i)
        {
            const Row* row = std::get_if<Row>(&table.rows[i]);
            if (row != nullptr && std::strcmp(row->name, name) == 0)
                return table.objects[i];
        }
        return nullptr;
    }
    // Sets every row's object pointer of every table to null.
    void ClearBuiltObjects();
    // A class the game has not registered (yet) is built as its engine kind;
    // the first time each such name is met it is reported on the error stream.
    void ReportMissingClass(const char* className, const char* engineKind);

    // The recipes, one per row kind; each makes one object, adds it to the
    // layer and returns it.
    Marrowgate::GameObject* BuildSprite(MyLevelFactory& factory, Marrowgate::Layer& layer, bool hudLayer,
                                        const SpriteRow& row);
    Marrowgate::GameObject* BuildText(Marrowgate::Layer& layer, bool hudLayer, const TextRow& row);
    Marrowgate::GameObject* BuildSound(Marrowgate::Layer& layer, const SoundRow& row);
    Marrowgate::GameObject* BuildParticleSystem(Marrowgate::Layer& layer, const ParticleRow& row);
}

// The table of a layer with objects, and the factory's layer entry and
// static-collision loader of that level and layer.
#define BREVONIA_LAYER_TABLE(levelName, levelIndex, layerIndex, rowArray)                                         \
    namespace                                                                                                    \
    {                                                                                                            \
        Marrowgate::GameObject* builtObjects[std::size(rowArray)] = {};                                          \
    }                                                                                                            \
    Brevonia::Content::LayerTable layerTable_##levelIndex##_##layerIndex{levelIndex, layerIndex, rowArray,       \
                                                                         builtObjects};                          \
    void MyLevelFactory::CreateObjects_##levelName##_layer##layerIndex()                                          \
    {                                                                                                            \
        Brevonia::Content::BuildLayer(*this, layerTable_##levelIndex##_##layerIndex);                            \
        LoadStaticCollision_##levelName##_layer##layerIndex();                                                    \
    }                                                                                                            \
    void MyLevelFactory::LoadStaticCollision_##levelName##_layer##layerIndex()                                    \
    {                                                                                                            \
        Brevonia::Content::LoadStaticCollision(*this, levelIndex, layerIndex);                                   \
    }

// The same for a layer without objects.
#define BREVONIA_EMPTY_LAYER(levelName, levelIndex, layerIndex)                                                  \
    Brevonia::Content::LayerTable layerTable_##levelIndex##_##layerIndex{levelIndex, layerIndex, {}, {}};       \
    void MyLevelFactory::CreateObjects_##levelName##_layer##layerIndex()                                          \
    {                                                                                                            \
        LoadStaticCollision_##levelName##_layer##layerIndex();                                                    \
    }                                                                                                            \
    void MyLevelFactory::LoadStaticCollision_##levelName##_layer##layerIndex()                                    \
    {                                                                                                            \
        Brevonia::Content::LoadStaticCollision(*this, levelIndex, layerIndex);                                   \
    }
