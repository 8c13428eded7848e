// Engine sprites and their animations, particle billboards, circles and lines.

#include "Core_File.h"
#include "Engine_BoundingVolume.h"
#include "Engine_Lines.h"
#include "Engine_ParticleSystem.h"
#include "Engine_SceneGraph.h"
#include "Engine_Sprite.h"
#include "Engine_TransformationGroup.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Testing::FakeTexture;
    using Testing::RecordingRenderer;

    // Builds one frame per delay, frame i taking column i of row 0. The 256 x 128 sheet holds 4 x
    // 2 cells of 64 pixels, so a list of more than four delays names columns past the sheet's
    // edge; the six-frame case does so, but looks only at frame indices.
    Core::SmartPtr<Engine::SpriteAnimation> MakeAnimation(std::vector<float> delays, const char* name = "walk")
    {
        std::vector<Engine::SpriteFrame> frames;
        for (std::size_t i = 0; i < delays.size(); ++i)
            frames.push_back({static_cast<uint32_t>(i), 0, delays[i]});
        Core::SmartPtr<Renderer::ITexture> sheet(new FakeTexture(256, 128, "C:\\sheets\\hero.png"));
        Core::SmartPtr<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(sheet, 64, 64, frames));
        animation->SetName(name);
        return animation;
    }

    // The sprite owns a single animation, so index 0 is the current one from the start.
    Core::SmartPtr<Engine::Sprite> MakeSprite(std::vector<float> delays)
    {
        return Core::SmartPtr<Engine::Sprite>(new Engine::Sprite({MakeAnimation(delays)}));
    }

    // The frame shown after each of n updates of dt.
    std::vector<uint32_t> Play(Engine::Sprite& sprite, int n, float dt)
    {
        std::vector<uint32_t> shown;
        for (int i = 0; i < n; ++i)
        {
            // The index is read after the update, so the frame shown before the first step is not
            // in the list: a sprite that starts on frame 0 and moves at once gives a list that
            // begins with 1.
            sprite.Update(dt);
            shown.push_back(sprite.GetCurrentFrameIndex());
        }
        return shown;
    }

    // Lets a test build a small tree under holder and look at what it queues, or at the draws the
    // recording renderer receives. The graph keeps the renderer's address, so renderer is declared
    // first and destroyed last; queue refers into the graph, so graph must not be replaced during
    // a test.
    class SceneDrawablesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Engine::BoundingVolume::CreateScratch();
            graph->AddChild(Core::SmartPtr<Engine::Node>(holder));
            // Set by hand because most of these tests call DrawRecursive themselves and never go
            // through Render.
            graph->viewportCount = 1;
        }

        RecordingRenderer renderer;
        Core::SmartPtr<Engine::SceneGraph> graph{new Engine::SceneGraph(&renderer)};
        Core::SmartPtr<Engine::TransformationGroup> holder{new Engine::TransformationGroup()};
        Engine::RenderQueue& queue = graph->GetRenderQueue();
    };
}

// Pins the comparison as strictly greater. Doubling 0.05f gives exactly 0.1f, so the second update
// lands on the delay and does not wrap; the third, at 0.15, does.
TEST(SpriteAnimationTest, OneFrameLoopWrapsOnlyAfterItsDelayIsExceeded)
{
    auto sprite = MakeSprite({0.1f});
    sprite->SetPlaying(true);
    sprite->Update(0.05f);
    sprite->Update(0.05f);  // 0.1: not greater than the delay
    EXPECT_FALSE(sprite->IsEndOfAnimation());
    EXPECT_NEAR(sprite->GetFrameTime(), 0.1f, 1e-6f);
    sprite->Update(0.05f);
    EXPECT_TRUE(sprite->IsEndOfAnimation());
    // The time starts again at zero: the 0.05 by which the delay was passed is dropped, not
    // carried into the next round.
    EXPECT_EQ(sprite->GetFrameTime(), 0.0f);
    sprite->Update(0.05f);
    // The end flag lasts for one update, so a caller has to look at it after each one.
    EXPECT_FALSE(sprite->IsEndOfAnimation());
}

TEST(SpriteAnimationTest, FrameSequences)
{
    struct Case
    {
        const char* what;
        int frames;
        bool loop;
        uint32_t loopStart, loopEnd;
        float speed;
        std::vector<uint32_t> expected;
    };
    // The loop bounds are both inclusive. In the first row frame 4 is shown and the next update
    // goes back to 2, while frames 0 and 1 are passed once on the way in. In the last row the
    // bound 9 is never reached, so frame 2 of three is followed by the loop start.
    const Case cases[] = {
        {"looping between 2 and 4 of six", 6, true, 2, 4, 1.0f, {1, 2, 3, 4, 2, 3, 4, 2}},
        {"not looping stays on the last", 3, false, 0, 2, 1.0f, {1, 2, 2, 2}},
        {"speed 0 never advances", 3, true, 0, 2, 0.0f, {0, 0, 0}},
        {"negative speed never advances", 3, true, 0, 2, -1.0f, {0, 0, 0}},
        {"loop end past the last frame wraps at the end", 3, true, 0, 9, 1.0f, {1, 2, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each delay is 0.05 and each update 0.1, twice as long, yet the sequences advance by a
        // single frame per update: a long step does not skip frames.
        auto sprite = MakeSprite(std::vector<float>(static_cast<std::size_t>(c.frames), 0.05f));
        // The loop range belongs to the animation, whereas the loop switch and the speed belong to
        // the sprite.
        sprite->GetCurrentAnimation()->SetLoopStart(c.loopStart);
        sprite->GetCurrentAnimation()->SetLoopEnd(c.loopEnd);
        sprite->SetLoop(c.loop);
        sprite->SetAnimationSpeed(c.speed);
        sprite->SetPlaying(true);
        EXPECT_EQ(Play(*sprite, static_cast<int>(c.expected.size()), 0.1f), c.expected);
    }
}

TEST(SpriteAnimationTest, StopPauseAndRestart)
{
    auto sprite = MakeSprite({0.05f, 0.05f, 0.05f});
    sprite->SetLoop(false);
    sprite->SetPlaying(true);
    // Frames 1 and 2, then a third update that finds no next frame: it sets the end flag and stops
    // playback, but leaves the last frame showing.
    Play(*sprite, 3, 0.1f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    EXPECT_TRUE(sprite->IsEndOfAnimation());
    EXPECT_FALSE(sprite->IsPlaying());
    sprite->SetPlaying(true);  // restarts at frame 0
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);

    // A paused sprite resumes where it was, even at the end.
    Play(*sprite, 3, 0.1f);
    // Playback has already ended here, as above. The pause is what makes the next start resume on
    // frame 2 instead of going back to 0.
    sprite->Pause();
    sprite->SetPlaying(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);

    // Stopping rewinds at once, without waiting for the next start.
    sprite->SetPlaying(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_FALSE(sprite->IsPaused());
}

TEST(SpriteAnimationTest, SelectingAnimationsAndFrames)
{
    Core::SmartPtr<Engine::Sprite> sprite(
        new Engine::Sprite({MakeAnimation({0.1f, 0.1f}, "walk"), MakeAnimation({0.1f, 0.1f, 0.1f}, "jump")}));
    sprite->SetCurrentAnimationName("jump", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    sprite->SetCurrentFrameIndex(2, false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    sprite->SetCurrentFrameIndex(3, false);  // out of range: ignored
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    // A miss gives 0, the same answer as for "walk", so the index alone does not tell the two
    // apart.
    EXPECT_EQ(sprite->FindAnimationIndex("swim"), 0u);
    sprite->SetCurrentAnimationName("swim", false);  // unknown: the first animation
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    // Frame 2 was showing, and "walk" has only frames 0 and 1, so changing the animation has to
    // reset the frame as well.
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    sprite->SetCurrentAnimationIndex(5, true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    // Uses the current animation's own count: two frames, so index 1.
    sprite->GoToLastFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
}

TEST(SpriteAnimationTest, TextureMatrixPicksTheCell)
{
    auto animation = MakeAnimation({0.1f});
    animation->GetFrame(0)->column = 2 + 256;  // only the low 8 bits count
    animation->GetFrame(0)->row = 1;
    Engine::Sprite sprite({animation});
    // The far corner of the unit square maps to the far corner of the cell. With 4 x 2 cells,
    // column 258 & 255 = 2 gives x = (2 + 1) / 4 = 0.75, and row 1 gives y = (1 + 1) / 2 = 1.
    const Math::Vector3D corner = sprite.GetTextureMatrix().TransformPoint(Math::Vector3D(1, 1, 0));
    EXPECT_FLOAT_EQ(corner.x, 0.75f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
}

TEST(SpriteAnimationTest, SpritesRoundTripThroughTheObjectStream)
{
    auto sprite = MakeSprite({0.1f, 0.2f});
    sprite->SetFlipHorizontal(true);
    sprite->SetOpacity(0.5f);
    // Frame 1 differs from the frame a new sprite starts on, so finding it after loading shows
    // that the index was stored.
    sprite->SetCurrentFrameIndex(1, false);
    Core::MemoryFile file;
    file.WriteObject(sprite.Get());

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Core::SmartPtr<Engine::Sprite> loaded;
    Core::ReadSmartPointer(reader, loaded);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_FALSE(reader.HasReadError());
    ASSERT_EQ(loaded->GetAnimationsCount(), 1u);
    EXPECT_EQ(loaded->GetAnimation(0)->GetName(), Core::String("walk"));
    EXPECT_EQ(loaded->GetAnimation(0)->GetFramesCount(), 2u);
    EXPECT_FLOAT_EQ(loaded->GetAnimation(0)->GetFrame(1)->delay, 0.2f);
    EXPECT_EQ(loaded->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(loaded->GetFlipHorizontal());
    EXPECT_EQ(loaded->GetOpacity(), 0.5f);

    // A frame count larger than the stream is refused.
    Core::MemoryFile bad;
    // The stream ends after these four bytes, so nothing backs the 4294967280 frames they
    // announce.
    bad.WriteValue(uint32_t(0xFFFFFFF0u));
    Engine::SpriteAnimation animation;
    animation.Load(bad);
    EXPECT_EQ(animation.GetFramesCount(), 0u);
}

TEST_F(SceneDrawablesTest, SpritesAreCulledUnlessTheyAreScreenSpace)
{
    auto sprite = MakeSprite({0.1f});
    holder->AddChild(Core::SmartPtr<Engine::Node>(sprite));
    holder->SetTransformation(Math::Matrix4x4::MakeTranslation(0, 0, -100));
    Engine::Camera camera(45, 1, 1000);
    camera.Begin(renderer, 1024, 768);
    // Render is not called here, so the frustum is handed to the graph by hand; it has to be in
    // place before DrawRecursive, which culls against it.
    graph->frustum = camera.GetFrustum();
    graph->Update(0);

    graph->DrawRecursive();
    ASSERT_EQ(queue.GetBlendedItems().size(), 1u);
    const auto& item = queue.GetBlendedItems()[0];
    // The scale stands on the right and so applies first: a unit quad grows to the 64 x 64 cell
    // and is then moved by the holder.
    EXPECT_EQ(item.worldMatrix, Math::Matrix4x4::MakeTranslation(0, 0, -100) * Math::Matrix4x4::MakeScale(64, 64, 1));
    EXPECT_EQ(item.effect.Get(), queue.GetSpriteEffect().Get());
    // Items stay queued until cleared, and the emptiness check below would otherwise see this one.
    queue.Clear();

    holder->SetTransformation(Math::Matrix4x4::MakeTranslation(5000, 0, -100));  // far off to the side
    // Moving the holder is not enough; the update carries the new place down to the sprite before
    // it is culled. At depth 100 the view reaches about 55 units sideways, far short of 5000.
    graph->Update(0);
    graph->DrawRecursive();
    EXPECT_TRUE(queue.GetBlendedItems().empty());

    // The sprite is still 5000 units off to the side, so only the switch to screen space can bring
    // it back.
    sprite->SetHudObject(true);
    graph->DrawRecursive();
    EXPECT_EQ(queue.GetScreenSpaceItems().size(), 1u);

    sprite->SetVisible(false, false);
    queue.Clear();
    graph->DrawRecursive();
    EXPECT_TRUE(queue.GetScreenSpaceItems().empty());
}

TEST_F(SceneDrawablesTest, ScreenSpaceSpriteIsDrawnOnceWithTwoViewports)
{
    auto sprite = MakeSprite({0.1f});
    sprite->SetHudObject(true);
    holder->AddChild(Core::SmartPtr<Engine::Node>(sprite));
    auto cameraHolder = Core::SmartPtr<Engine::TransformationGroup>(new Engine::TransformationGroup());
    Core::SmartPtr<Engine::Camera> camera(new Engine::Camera(45, 1, 1000));
    cameraHolder->AddChild(Core::SmartPtr<Engine::Node>(camera));
    graph->AddChild(Core::SmartPtr<Engine::Node>(cameraHolder));
    Core::SmartPtr<Engine::Viewport> left(new Engine::Viewport(0, 0, 512, 768));
    Core::SmartPtr<Engine::Viewport> right(new Engine::Viewport(512, 0, 512, 768));

    // The count must be known before the first Render, since the screen-space pass waits for the
    // last viewport.
    graph->viewportCount = 2;
    graph->Update(0);
    for (int i = 0; i < 2; ++i)
    {
        graph->viewportIndex = i;
        graph->Render(camera, i == 0 ? left : right);
        // No draw after viewport 0 and one after viewport 1. Drawing the pass per viewport would
        // give 1 and then 2.
        EXPECT_EQ(static_cast<int>(renderer.draws.size()), i);
    }
    EXPECT_EQ(renderer.draws[0].viewport.width, 1024);  // the whole window
}

TEST_F(SceneDrawablesTest, ParticlesFaceTheCameraAndFollowTheirFlag)
{
    Core::SmartPtr<Renderer::ITexture> texture(new FakeTexture(8, 4));
    Core::SmartPtr<Engine::ParticleSystem> particles(new Engine::ParticleSystem(texture, 2));
    holder->AddChild(Core::SmartPtr<Engine::Node>(particles));
    holder->SetTransformation(Math::Matrix4x4::MakeTranslation(10, 0, 0));
    auto& list = particles->GetParticles();
    // On the 8 x 4 texture the first particle has half extents 4 and 2. The second has width 0 and
    // height -1, so its half extents are 0 and -2.
    list[0] = {Math::Vector3D(1, 2, 0), 1.0f, 1.0f, 0.0f, Math::Color(1, 0, 0, 1)};
    list[1] = {Math::Vector3D(0, 0, 0), 0.0f, -1.0f, 0.0f, Math::Color(0, 1, 0, 1)};
    graph->Update(0);
    graph->DrawRecursive();

    ASSERT_EQ(queue.GetBlendedItems().size(), 1u);
    const auto& item = queue.GetBlendedItems()[0];
    EXPECT_TRUE(item.particle);
    EXPECT_EQ(item.worldMatrix, Math::Matrix4x4::MakeTranslation(10, 0, 0));
    const auto& positions = particles->GetMesh()->positions;
    EXPECT_EQ(positions[0], Math::Vector3D(-3, 0, 0));  // (1, 2) - (4, 2)
    EXPECT_EQ(positions[2], Math::Vector3D(5, 4, 0));
    // A particle takes six vertices, so index 5 is the last of the first particle and index 6
    // starts the second.
    EXPECT_EQ(particles->GetMesh()->colours[5], Math::Color(1, 0, 0, 1));
    EXPECT_EQ(positions[6].x, positions[7].x);       // size 0: degenerate
    EXPECT_GT(positions[6].y, positions[8].y);        // size -1: mirrored

    // With the flag off the particle positions already count as world positions, so the holder's
    // translation must not be applied again.
    particles->SetUseLocalCoordinates(false);
    queue.Clear();
    graph->DrawRecursive();
    EXPECT_EQ(queue.GetBlendedItems()[0].worldMatrix, Math::Matrix4x4());

    // No particles: an item that draws nothing.
    Core::SmartPtr<Engine::ParticleSystem> empty(new Engine::ParticleSystem(texture, 0));
    holder->AddChild(Core::SmartPtr<Engine::Node>(empty));
    queue.Clear();
    graph->DrawRecursive();
    queue.Flush();
    // Both systems are queued, but only the one with particles reaches the renderer. Nothing was
    // flushed earlier, so this is the total for the test.
    EXPECT_EQ(renderer.draws.size(), 1u);
}

TEST_F(SceneDrawablesTest, CirclesAndLines)
{
    struct Case
    {
        int step;
        std::size_t points;
    };
    // A circle has 360 / step + 1 segments of two points each, in whole numbers: step 90 gives 5
    // segments and 10 points, step 100 gives 4 and 8. Zero and negative steps give no points,
    // which also keeps the division from being reached with zero.
    for (Case c : {Case{90, 10}, Case{10, 74}, Case{100, 8}, Case{0, 0}, Case{-5, 0}})
    {
        Engine::Circle circle(50, c.step);
        EXPECT_EQ(circle.GetPoints().size(), c.points) << "step " << c.step;
    }
    Engine::Circle square(50, 90);
    EXPECT_EQ(square.points[0], square.points[1]);  // the zero-length first segment
    EXPECT_NEAR(square.points[9].x, 50.0f, 1e-4f);   // closes at 360

    Core::SmartPtr<Engine::Lines> lines(new Engine::Lines());
    holder->AddChild(Core::SmartPtr<Engine::Node>(lines));
    graph->DrawRecursive();
    // Without lines no item is queued at all, unlike the empty particle system.
    EXPECT_TRUE(queue.GetBlendedItems().empty());
    lines->AddLine(Math::Vector3D(0, 0, 0), Math::Vector3D(3, 4, 0));
    lines->SetOpacity(0.25f);
    EXPECT_EQ(lines->GetLineStart(5), nullptr);
    graph->DrawRecursive();
    ASSERT_EQ(queue.GetBlendedItems().size(), 1u);
    EXPECT_EQ(queue.GetBlendedItems()[0].vertexCount, 2);
    // The opacity travels as the alpha of the item's colour.
    EXPECT_EQ(queue.GetBlendedItems()[0].colour.a, 0.25f);
    queue.Flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].primitive, Renderer::PRIMITIVE_LINES);
}
