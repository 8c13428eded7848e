#pragma once

// The game's level factory: the eleven levels by index and name, each built
// as a level of its own class with three layers (HUD, "layer1", "layer2"), a
// camera, a viewport and its content; the 67 collision actors are rebuilt
// before every level.

#include "Marrowgate_LevelFactory.h"

#include <cstdint>

namespace Collision2D
{
    class CollisionActor;
}

namespace Marrowgate
{
    class Camera;
    class Layer;
    class Level;
    class Viewport;
}

// The levels by index and name: X(name, index).
#define BREVONIA_LEVELS(X)                                                                                       \
    X(level0, 0)                                                                                                 \
    X(menu, 1)                                                                                                   \
    X(Howto, 2)                                                                                                  \
    X(Gameover, 3)                                                                                               \
    X(LevelClear, 4)                                                                                             \
    X(LastLevel, 5)                                                                                              \
    X(intermediate, 6)                                                                                           \
    X(firstlevel, 7)                                                                                             \
    X(opening, 8)                                                                                                \
    X(credits, 9)                                                                                                \
    X(gameclear, 10)

class MyLevelFactory : public Marrowgate::LevelFactory
{
public:
    static constexpr uint32_t LevelsCount = 11;
    static constexpr uint32_t CollisionActorsCount = 67;
    static constexpr uint32_t LayersCount = 3;

    MyLevelFactory() = default;
    ~MyLevelFactory() override = default;

    const char* GetClassName() const override { return "MyLevelFactory"; }
    int GetSize() const override { return static_cast<int>(sizeof(MyLevelFactory)); }

    uint32_t GetLevelsCount() override { return LevelsCount; }
    // Rebuilds the collision actors, then builds the level of index (null
    // for an index past the table).
    Marrowgate::Level* CreateLevel(uint32_t index) override;
    // ClearGlobals, called between the old level's end and the new level's
    // build. The game has deleted the collision actors by then; their table
    // is left alone, since every build overwrites all of it before the
    // content reads a slot.
    void ResetLevelData() override;
    // Case-sensitive; index is left alone for an unknown name.
    bool GetLevelIndex(const Core::String& name, uint32_t& index) override;

    // The level's name ("level0" ... "gameclear"), or null.
    static const char* GetLevelName(uint32_t index);

    // Sets every per-object pointer and the factory's cameras, viewport,
    // layers and levels to null; the collision actor table stays.
    void ClearGlobals();

    // The 67 collision actors, in index order (Brevonia_CollisionActors0..6).
    void CreateCollisionActors();
    void CreateCollisionActors0();
    void CreateCollisionActors1();
    void CreateCollisionActors2();
    void CreateCollisionActors3();
    void CreateCollisionActors4();
    void CreateCollisionActors5();

    // Each level's layer entries and static-collision loaders, one content
    // file per level and layer (Brevonia_MyLevelFactory_<index>_<layer>.cpp).
#define BREVONIA_DECLARE_ENTRIES(name, index)                                                                    \
    void CreateObjects_##name##_layer0();                                                                        \
    void CreateObjects_##name##_layer1();                                                                        \
    void CreateObjects_##name##_layer2();                                                                        \
    void LoadStaticCollision_##name##_layer0();                                                                  \
    void LoadStaticCollision_##name##_layer1();                                                                  \
    void LoadStaticCollision_##name##_layer2();
    BREVONIA_LEVELS(BREVONIA_DECLARE_ENTRIES)
#undef BREVONIA_DECLARE_ENTRIES

    // The layer of the level being built by index (0 HUD, 1, 2), or null.
    Marrowgate::Layer* GetBuildLayer(uint32_t layerIndex) const;

    // A layer's collision grid: origin, width and height (cells of 100).
    struct Grid
    {
        float x;
        float y;
        int32_t width;
        int32_t height;
    };

    // What a level is made of before its content: its name, the classes of
    // the level and of its camera (by registered name), the grids of its
    // three layers and the z-order of "layer2".
    struct LevelShape
    {
        const char* name;
        const char* levelClass;
        const char* cameraClass;
        Grid hudGrid;
        Grid layer1Grid;
        float layer2Z;
        Grid layer2Grid;
    };

    // The shape of level index (index below LevelsCount).
    static const LevelShape& GetLevelShape(uint32_t index);

    // The level object of the shape's class, its three layers ("<name>_HUD",
    // "layer1", "layer2"), the camera "camera0" at (0, 0) in "layer2" and
    // the 1024 by 768 viewport looking through it; the factory keeps each
    // in its fields (levels and cameras at index). No content yet.
    Marrowgate::Level* BuildLevelShape(uint32_t index, const LevelShape& shape);

    // Not owned: the actors belong to the game, the rest to the level.
    Collision2D::CollisionActor* collisionActors[CollisionActorsCount] = {};
    Marrowgate::Camera* levelCameras[LevelsCount] = {};
    Marrowgate::Viewport* viewport = nullptr;
    Marrowgate::Layer* hudLayer = nullptr;
    Marrowgate::Layer* layer1 = nullptr;
    Marrowgate::Layer* layer2 = nullptr;
    Marrowgate::Level* levels[LevelsCount] = {};

private:
    Marrowgate::Level* BuildLevel(uint32_t index);
    void MountHudTexts();
};
