/*
 * Checks the content tables that levels are built from, first as plain data and then through a
 * running game. The data tests walk the tables from GetLayerTables: one compares their indices and
 * lookup with the factory's limits, one checks row order, and one looks for each named resource on
 * disk. They start no session, so a bad row shows up without playing a level. The last test hands
 * rows of its own to a test factory, runs them in a session and inspects the objects that come
 * out.
 */
#include "PlayTest.h"

#include "Brevonia_LevelContent.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"
#include "PAL_FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace Brevonia::Content;

namespace
{
    using PlayTest::Str;

    std::filesystem::path Resources()
    {
        // The engine's directory is turned into a host path first, because std::filesystem works
        // on the host's own paths.
        return std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources";
    }
}

TEST(LevelContent, EveryLevelHasATablePerLayer)
{
    // A fixed total: adding or removing a layer table means changing this number too.
    EXPECT_EQ(GetLayerTables().size(), 33u);
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (const LayerTable* table : GetLayerTables())
    {
        EXPECT_LT(table->level, MyLevelFactory::LevelsCount);
        EXPECT_LT(table->layer, MyLevelFactory::LayersCount);
        EXPECT_EQ(table->objects.size(), table->rows.size());
        // The second member is false when the pair is already in the set, so two tables for the
        // same level and layer fail here.
        EXPECT_TRUE(seen.insert({table->level, table->layer}).second);
        // Compares addresses: the lookup must return this very table, not one with equal contents.
        EXPECT_EQ(FindLayerTable(table->level, table->layer), table);
    }
}

// Particle systems come after every other object of their layer.
TEST(LevelContent, ParticleSystemsAreBuiltLast)
{
    for (const LayerTable* table : GetLayerTables())
    {
        // Stays true for the rest of the layer once a particle row is met. Rows sprite, particles,
        // sprite fail at the third; sprite, particles, particles pass.
        bool particles = false;
        for (const ContentRow& row : table->rows)
        {
            const bool isParticles = std::holds_alternative<ParticleRow>(row);
            EXPECT_FALSE(particles && !isParticles)
                << "level " << table->level << " layer " << table->layer << ": " << GetRowName(row);
            particles = particles || isParticles;
        }
    }
}

// Every image, font and sound a row names is in the generated resource tree.
TEST(LevelContent, EveryResourceARowNamesExists)
{
    const std::filesystem::path resources = Resources();
    for (const LayerTable* table : GetLayerTables())
    {
        for (const ContentRow& row : table->rows)
        {
            SCOPED_TRACE(GetRowName(row));
            if (const auto* sprite = std::get_if<SpriteRow>(&row))
            {
                // The first sheet is required; later slots may be null and are skipped below.
                EXPECT_NE(sprite->animations[0], nullptr);
                for (const AnimationSheet* sheet : sprite->animations)
                {
                    if (sheet != nullptr)
                    {
                        EXPECT_TRUE(std::filesystem::exists(resources / "Animations" / sheet->file)) << sheet->file;
                    }
                }
            }
            else if (const auto* text = std::get_if<TextRow>(&row))
            {
                // Folder and file share the font's name: "Instruction" gives
                // Fonts/Instruction/Instruction, to which .fbf and .png are appended as text.
                const auto font = resources / "Fonts" / text->font / text->font;
                EXPECT_TRUE(std::filesystem::exists(font.string() + ".fbf")) << text->font;
                EXPECT_TRUE(std::filesystem::exists(font.string() + ".png")) << text->font;
            }
            else if (const auto* sound = std::get_if<SoundRow>(&row))
            {
                EXPECT_TRUE(std::filesystem::exists(resources / "Sounds" / sound->file)) << sound->file;
            }
            else if (const auto* particles = std::get_if<ParticleRow>(&row))
            {
                EXPECT_TRUE(std::filesystem::exists(resources / "ParticleSystems" / particles->texture))
                    << particles->texture;
            }
        }
    }
}

// A test's own level: rows built by the game's recipes. A class not written
// yet stands in as its engine kind; a collision block without its actor
// attaches nothing and the level still runs.
TEST_F(PlayTestFixture, TestLevelsAreBuiltFromRows)
{
    auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
    PlayTest::TestLevelFactory::TestLevel arena;
    arena.rows[0] = {TextRow{.name = "caption", .text = "HP: 4", .font = "Instruction", .position = {-400, 300}}};
    arena.rows[1] = {
        SpriteRow{.name = "floor", .animations = {&Sheet_whitebg}, .actor = 62, .collision = &C1, .z = -0.1f},
        SpriteRow{.className = "NotWrittenYetClass", .name = "box", .animations = {&Sheet_Credits},
                  .actor = -1, .collision = &C6, .physics = &P2, .position = {0, 200}},
    };
    // The level is added before the session starts, which then plays it as index 0.
    factory->AddLevel(arena);
    PlayTest::Session play(factory, 0);
    play.Step(30);

    auto* caption = play.Find<Marrowgate::Text>("caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->IsHUDObject());
    EXPECT_EQ(Str(caption->GetText()), "HP: 4");

    auto* box = play.Find<Marrowgate::Sprite>("box");
    ASSERT_NE(box, nullptr);
    // No class has the name in the row, so the object is a plain engine sprite.
    EXPECT_STREQ(box->GetClassName(), "Marrowgate::Sprite");
    EXPECT_FALSE(box->IsHUDObject());
    // An id of 0 would mean the collision or physics block had given the box nothing.
    EXPECT_NE(box->GetCollisionId(), 0u);
    EXPECT_NE(box->GetPhysicsId(), 0u);
    // Gravity pulled it down.
    EXPECT_LT(box->GetPositionY(), 200.0f);
    // Built objects keep the order of their rows, so index 1 in layer 1 is the box, after the
    // floor.
    EXPECT_EQ(factory->GetBuiltObjects(1)[1], box);

    auto* floor = play.Find<Marrowgate::Sprite>("floor");
    ASSERT_NE(floor, nullptr);
    const Collision2D::DynamicObject* object = floor->GetCollisionObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetCollisionType(), 0);
    EXPECT_EQ(object->GetCanCollid(0), 1);
    EXPECT_EQ(object->GetUpdateOnIdle(), 0);
}
