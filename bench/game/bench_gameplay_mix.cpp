// A frame of a play field of 300 gameplay objects, a mix of every gameplay
// class as the playable levels build them (their rows, with the levels'
// collision actors, collision sets and bodies, in the proportions the three
// levels place them): the archer, enemies, bosses,
// both final-boss halves and their saws, platforms of every kind, pickups,
// hazards, portals, projectiles and effects, spread as a level spreads
// them: 30 to a row, 250 units apart, on floors 400 units above each other. The frame is the game's own up to the drawing: the objects'
// updates, physics, collision, contacts and node transforms, under the
// contact rules of "level0"; "updates_ms" is the objects' own updates
// alone. Needs a display: the game owns a window.

#include "Bench_Game.h"
#include "Brevonia_LevelContent.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

namespace
{
    using namespace Brevonia::Content;

    constexpr float FrameTime = 1.0f / 60.0f;
    constexpr std::size_t GameplayObjects = 300;
    constexpr std::size_t PerRow = 30;
    constexpr float Spacing = 250.0f;
    constexpr float FirstX = -3600.0f;
    constexpr float FloorHeight = 400.0f;
    constexpr std::size_t Floors = 10;

    // The gameplay classes the playable levels place. Those marked once are
    // placed once, at their own row's place (templates, the archer, the
    // glows and bursts); the others are placed over the field.
    struct GameplayClass
    {
        const char* name;
        bool once;
    };
    constexpr GameplayClass Classes[] = {
        {"ArcherClass", true},         {"ArrowClass", true},          {"FireballClass", false},
        {"AuraClass", false},          {"ArrowEffect", true},         {"AuraEffect", true},
        {"FireballEffect", true},      {"PrayerEffect", true},        {"SphereEffect", true},
        {"explosionEffect", true},     {"GoldClass", false},          {"GoldchunkClass", false},
        {"HerbClass", false},          {"RedherbClass", false},       {"QuiverClass", false},
        {"PrayerClass", false},        {"checkpointClass", false},    {"LeftsawClass", false},
        {"RightsawClass", false},      {"TotemClass", false},         {"WallClass", false},
        {"PortalClass", false},        {"Portal2Class", false},       {"TeleportClass", false},
        {"Enemy1Class", false},        {"Enemy2Class", false},        {"Enemy3Class", false},
        {"flyingenemy0Class", false},  {"copyflyingenemyClass", false}, {"flyingenemy1Class", false},
        {"feclass", false},            {"BossClass", false},          {"copy1BossClass", false},
        {"FinalBossLeftClass", false}, {"FinalBossRightClass", false}, {"Platform1Class", false},
        {"Platform2Class", false},     {"Platform3Class", false},     {"Platform4Class", false},
        {"Platform5Class", false},     {"Platform6Class", false},     {"Platform7Class", false},
        {"Travelplat1Class", false},   {"Travelplat2Class", false},   {"IgnitionplatClass", false},
        {"TouchplatClass", false},
    };

    constexpr uint32_t PlayableLevels[] = {MyGame::Level_level0, MyGame::Level_firstlevel, MyGame::Level_LastLevel};

    const GameplayClass* FindClass(std::string_view className)
    {
        for (const GameplayClass& gameplay : Classes)
            if (className == gameplay.name)
                return &gameplay;
        return nullptr;
    }

    ContentRow MovedTo(const ContentRow& row, Point position)
    {
        ContentRow moved = row;
        std::visit([position](auto& r) { r.position = position; }, moved);
        return moved;
    }

    // The sound effects of "level0", which the classes play by name.
    void AddSoundEffects(std::vector<ContentRow>& rows)
    {
        for (const ContentRow& row : FindLayerTable(MyGame::Level_level0, 1)->rows)
            if (std::string_view(GetRowClass(row)) == "SEclass")
                rows.push_back(row);
    }

    // The archer at x 0 on the ground and the first of each single object;
    // then the first row of every other gameplay class, and rows taken
    // evenly from all the others of the three levels, until there are 300
    // gameplay objects: a row on each floor, each object 80 units above it.
    std::vector<ContentRow> MixRows()
    {
        std::vector<ContentRow> rows;
        std::vector<const ContentRow*> placed;
        std::vector<const ContentRow*> others;
        std::vector<std::string_view> seen;
        for (uint32_t level : PlayableLevels)
        {
            for (const ContentRow& row : FindLayerTable(level, 1)->rows)
            {
                const GameplayClass* gameplay = FindClass(GetRowClass(row));
                if (gameplay == nullptr)
                    continue;
                const bool first = std::ranges::find(seen, gameplay->name) == seen.end();
                if (first)
                    seen.push_back(gameplay->name);
                if (!gameplay->once)
                    (first ? placed : others).push_back(&row);
                else if (first && std::string_view(gameplay->name) == "ArcherClass")
                    rows.push_back(MovedTo(row, {0, 60}));
                else if (first)
                    rows.push_back(row);
            }
        }
        const std::size_t wanted = GameplayObjects - rows.size() - placed.size();
        for (std::size_t i = 0; i < wanted && !others.empty(); ++i)
            placed.push_back(others[i * others.size() / wanted]);
        for (std::size_t i = 0; i < placed.size(); ++i)
        {
            const float x = FirstX + static_cast<float>(i % PerRow) * Spacing;
            const float y = 80.0f + static_cast<float>(i / PerRow) * FloorHeight;
            rows.push_back(MovedTo(*placed[i], {x, y}));
        }
        AddSoundEffects(rows);
        return rows;
    }

    class MixFactory : public MyLevelFactory
    {
    public:
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            CreateCollisionActors();
            LevelShape shape = GetLevelShape(MyGame::Level_level0);
            shape.levelClass = "Marrowgate::Level";
            shape.cameraClass = "Marrowgate::Camera";
            shape.layer1Grid = {-4000, -1500, 8000, 6000};
            Marrowgate::Level* level = BuildLevelShape(index, shape);
            objects.assign(rows.size(), nullptr);
            LayerTable table{index, 1, rows, objects};
            BuildLayer(*this, table);
            for (std::size_t floor = 0; floor < Floors; ++floor)
            {
                const float y = static_cast<float>(floor) * FloorHeight;
                layer1->AddStaticLineSegment(Math::Point2D(FirstX - Spacing, y), Math::Point2D(-FirstX, y), 0, 0);
            }
            OnLevelCreated(index);
            return level;
        }

    private:
        std::vector<ContentRow> rows = MixRows();
        std::vector<Marrowgate::GameObject*> objects;
    };

    // The gameplay objects in the play field (sound effects left out).
    std::size_t GameplayObjectsInPlay(MyGame& game)
    {
        Marrowgate::Layer::ObjectList objects;
        game.GetCurrentLevel()->GetLayer(1)->ListGameObjects(objects);
        return static_cast<std::size_t>(std::ranges::count_if(
            objects, [](const Marrowgate::GameObject* object) { return FindClass(object->GetClassName()) != nullptr; }));
    }

    // The frame's game work without input, GUI, network and drawing.
    void GameplayMixFrame(benchmark::State& state)
    {
        if (!Bench::BenchGame::CanRun(state))
            return;
        auto game = std::make_unique<Bench::BenchGame>(MARROW_NEW MixFactory(), MyGame::Level_level0);
        game->Update();
        // The objects start, the falling ones land.
        for (int i = 0; i < 60; ++i)
            game->Frame(FrameTime);
        state.counters["objects"] = static_cast<double>(GameplayObjectsInPlay(*game));
        // The objects' own updates are timed apart from the simulation.
        using Clock = std::chrono::steady_clock;
        Clock::duration updates{};
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            game->ObjectUpdates(FrameTime);
            updates += Clock::now() - start;
            game->Simulation(FrameTime);
        }
        const double updateSeconds = std::chrono::duration<double>(updates).count();
        state.counters["updates_ms"] = 1000.0 * updateSeconds / static_cast<double>(state.iterations());
        game->Shutdown();
    }
    BENCHMARK(GameplayMixFrame)->Unit(benchmark::kMicrosecond);
}
