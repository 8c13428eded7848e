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

class MyLevelFactory : public Marrowgate::LevelFactory
{
public:
    static constexpr uint32_t LevelsCount = 11;
    static constexpr uint32_t CollisionActorsCount = 67;

    MyLevelFactory() = default;
    ~MyLevelFactory() override = default;

    const char* GetClassName() const override { return "MyLevelFactory"; }
    int GetSize() const override { return static_cast<int>(sizeof(MyLevelFactory)); }

    uint32_t GetLevelsCount() override { return LevelsCount; }
    Marrowgate::Level* CreateLevel(uint32_t index) override;
    void ResetLevelData() override { ClearGlobals(); }
    bool GetLevelIndex(const Core::String& name, uint32_t& index) override;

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

    // Not owned: the actors belong to the game, the rest to the level.
    Collision2D::CollisionActor* collisionActors[CollisionActorsCount] = {};
    Marrowgate::Camera* levelCameras[LevelsCount] = {};
    Marrowgate::Viewport* viewport = nullptr;
    Marrowgate::Layer* hudLayer = nullptr;
    Marrowgate::Layer* layer1 = nullptr;
    Marrowgate::Layer* layer2 = nullptr;
    Marrowgate::Level* levels[LevelsCount] = {};
};
