// Large sprite lists: the back-to-front order of hundreds of items (ties,
// signed zeros, infinities, broken matrices) and the texture each one is
// drawn with, observed through a recording renderer.

#include "Engine_BoundingVolume.h"
#include "Engine_SceneGraph.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
    using Testing::FakeTexture;
    using Testing::RecordingRenderer;

    // A depth for item i with many ties and the awkward values mixed in.
    float DepthOf(int i)
    {
        switch (i % 37)
        {
        case 3: return -0.0f;
        case 5: return 0.0f;
        case 7: return std::numeric_limits<float>::infinity();
        case 11: return -std::numeric_limits<float>::infinity();
        case 13: return std::numeric_limits<float>::quiet_NaN();
        case 17: return std::numeric_limits<float>::denorm_min();
        case 19: return -std::numeric_limits<float>::denorm_min();
        default: return static_cast<float>((i * 7919) % 101 - 50) * 0.5f;
        }
    }

    // The sort key the queue documents: a NaN depth counts as 0.
    float KeyOf(float depth) { return std::isnan(depth) ? 0.0f : depth; }

    class LargeQueueTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Engine::BoundingVolume::CreateScratch();
            graph.viewportCount = 1;
            graph.viewportIndex = 0;
            for (auto& texture : textures)
                texture = new FakeTexture(16, 16);
        }

        // Queues count sprites; item i carries depth DepthOf(i), texture i % 3
        // and x = i so that every draw can be traced back to its item.
        void QueueSprites(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                Engine::RenderItem item;
                item.worldMatrix = Math::Matrix4x4::MakeTranslation(static_cast<float>(i), 0.0f, 0.0f);
                item.worldMatrix.m[14] = DepthOf(i);
                item.texture = textures[i % 3];
                item.useDefaults = true;
                item.part = 0;
                queue.AddItem(std::move(item));
            }
        }

        RecordingRenderer renderer;
        Engine::SceneGraph graph{&renderer};
        Engine::RenderQueue& queue = graph.GetRenderQueue();
        Core::SmartPtr<Renderer::ITexture> textures[3];
    };
}

TEST_F(LargeQueueTest, ManyBlendedItemsAreDrawnBackToFrontWithTiesInQueueOrder)
{
    for (int count : {40, 255, 256, 1000})
    {
        SCOPED_TRACE(count);
        renderer.ClearLog();
        QueueSprites(count);
        queue.Flush();

        std::vector<int> expected(static_cast<std::size_t>(count));
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(),
                         [](int a, int b) { return KeyOf(DepthOf(a)) < KeyOf(DepthOf(b)); });

        ASSERT_EQ(renderer.draws.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            const int item = static_cast<int>(renderer.draws[i].model[12]);
            ASSERT_EQ(item, expected[i]) << "at draw " << i;
            EXPECT_EQ(renderer.draws[i].texture, textures[item % 3].Get()) << "at draw " << i;
        }
        // What a caller reads is what was drawn: the draw order walks the
        // list back to front.
        const std::vector<uint32_t>& order = queue.GetBlendedDrawOrder();
        ASSERT_EQ(order.size(), expected.size());
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            const Engine::RenderItem& item = queue.GetBlendedItems()[order[i]];
            ASSERT_EQ(static_cast<int>(item.worldMatrix.m[12]), expected[i]) << "at draw " << i;
            EXPECT_EQ(item.depthKey, KeyOf(DepthOf(expected[i])));
        }
        queue.Clear();
        EXPECT_TRUE(queue.GetBlendedDrawOrder().empty());
    }
}

TEST_F(LargeQueueTest, SpriteEffectKeepsTheLastDrawnTextureAndNoExtraReferences)
{
    QueueSprites(300);
    queue.Flush();
    ASSERT_FALSE(renderer.draws.empty());
    Renderer::ITexture* last = renderer.draws.back().texture;
    EXPECT_EQ(queue.GetSpriteEffect()->GetTexturePointer(1), last);

    queue.Clear();
    // The textures are held here and by the effect's slot only.
    for (auto& texture : textures)
        EXPECT_EQ(texture->GetReferenceCount(), texture.Get() == last ? 2 : 1);
    EXPECT_EQ(renderer.GetTexture(0).Get(), nullptr);
}
