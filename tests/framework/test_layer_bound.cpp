// A level takes as many layers as a collision id can name, each with a
// collision layer of its own; a layer past them is refused, aloud, and the
// shapes given to it land nowhere (its id would otherwise name the first
// layer, whose objects would collide with them).

#include "game_test_fixture.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"

#include <algorithm>

namespace
{
    using namespace GameTest;
    using Collision2D::CollisionEngine;

    // Level 0 holds as many layers as asked; each layer's answer is kept.
    class ManyLayers : public TestFactory
    {
    public:
        ManyLayers() : TestFactory(1) {}

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index != 0)
                return nullptr;
            auto* level = new Marrowgate::Level();
            level->SetName("many");
            // The test runs four counts through one factory, so both lists are emptied here;
            // otherwise index i would name a layer of an earlier level.
            layers.clear();
            taken.clear();
            for (size_t i = 0; i < count; ++i)
            {
                // The list keeps its own reference, so a refused layer, which the level does not
                // take, is still there when the test gives it shapes.
                layers.emplace_back(new Marrowgate::Layer(static_cast<float>(i)));
                taken.push_back(level->AddLayer(layers.back().Get()));
            }
            return level;
        }

        size_t count = 0;
        std::vector<Core::SmartPtr<Marrowgate::Layer>> layers;
        std::vector<bool> taken;
    };

    class LayerBoundTest : public GameFixture
    {
    protected:
        void TearDown() override
        {
            // A failed ASSERT leaves the test with the game still running; a finished pass has
            // already reset the pointer, hence the null check.
            if (game)
                game->Shutdown();
            game.reset();
        }

        // Declared before the game, which is given its address, so it is destroyed after it.
        ManyLayers factory;
        std::unique_ptr<TestGame> game;
    };

    TEST_F(LayerBoundTest, ALevelTakesALayerForEachCollisionLayerAndRefusesTheNextAloud)
    {
        // One layer fewer than 8 bits can name, exactly as many, one more, and far more.
        for (size_t count : {size_t{255}, size_t{256}, size_t{257}, size_t{300}})
        {
            SCOPED_TRACE(std::to_string(count) + " layers");
            factory.count = count;
            // The capture starts before the game does, because the refusals are written while
            // Start builds the level.
            testing::internal::CaptureStderr();
            game = std::make_unique<TestGame>(&factory);
            game->Start();
            const std::string errors = testing::internal::GetCapturedStderr();
            ASSERT_NE(game->GetCurrentLevel(), nullptr);
            Marrowgate::Level& level = *game->GetCurrentLevel();
            CollisionEngine& engine = *game->GetCollisionEngine();
            const size_t held = std::min(count, CollisionEngine::kMaximumLayers);

            EXPECT_EQ(level.GetLayersCount(), held);
            EXPECT_EQ(engine.GetLayerCount(), held);
            EXPECT_EQ(std::count(factory.taken.begin(), factory.taken.end(), true), static_cast<ptrdiff_t>(held));
            size_t lines = 0;
            // Each refused layer must give a line of its own: 257 layers give 1, 300 give 44.
            for (size_t at = errors.find("a new layer is refused"); at != std::string::npos;
                 at = errors.find("a new layer is refused", at + 1))
                ++lines;
            EXPECT_EQ(lines, count - held) << errors;

            // Taken before any segment is added, so the check after the loop counts only what the
            // loop put into the first layer.
            const int32_t firstsSegments = engine.GetLayer(0)->GetStaticLineSegmentsNumber();
            for (size_t i = 0; i < count; ++i)
            {
                Marrowgate::Layer& layer = *factory.layers[i];
                const uint32_t segment =
                    layer.AddStaticLineSegment(Math::Point2D(0.0f, 0.0f), Math::Point2D(100.0f, 0.0f), 1, 7);
                if (i < held)
                {
                    EXPECT_TRUE(factory.taken[i]);
                    EXPECT_FALSE(layer.IsPastLayerBound());
                    EXPECT_EQ(layer.GetIndex(), i);
                    EXPECT_EQ(layer.GetCollisionId(), i);
                    // The top 8 bits of a segment's id hold its layer's id.
                    EXPECT_EQ(segment >> 24, i) << "the segment is in its own layer's tables";
                    continue;
                }
                EXPECT_FALSE(factory.taken[i]);
                EXPECT_TRUE(layer.IsPastLayerBound());
                // An id of 0 also reads as layer 0, so this alone does not show where the segment
                // went; the first layer's count after the loop does.
                EXPECT_EQ(segment, 0u);
                const Core::SmartPtr<Marrowgate::GameObject> object = new Marrowgate::GameObject();
                EXPECT_FALSE(layer.AddGameObject(object.Get()));
            }
            EXPECT_EQ(engine.GetLayer(0)->GetStaticLineSegmentsNumber(), firstsSegments + 1)
                << "the first layer holds its own segment alone";
            game->Step();
            game->Shutdown();
            game.reset();
        }
    }
}
