// Animated sprites and their animations.

#include "Core_File.h"
#include "GLTestContext.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "TestImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using Marrowgate::Sprite;
    using Marrowgate::SpriteAnimation;

    // Fixture that gives a test an OpenGL context and a PNG sheet on disk, and builds animations
    // and sprites from that sheet. An animation is given a path rather than pixels, so the sheet
    // has to exist as a file before any factory method is called.
    class SpriteTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // GTEST_SKIP also returns from SetUp, and the test body is then not run, so no test
            // goes on to build animations without a context.
            if (!context.IsReady())
                GTEST_SKIP() << "no OpenGL context";
            // Four bytes for each pixel, all of them 200. At 256 by 64, the default grid of 4
            // columns and 1 row gives square cells of 64.
            sheetPath = TestSupport::WritePng("sheet256x64.png", 256, 64, std::vector<uint8_t>(256 * 64 * 4, 200));
        }

        // The number of delays sets the number of frames, whatever the grid holds: three delays on
        // the default grid give three frames, although it has four cells.
        Core::SmartPtr<SpriteAnimation> MakeAnimation(const char* name, std::vector<float> delays, int columns = 4,
                                                      int rows = 1)
        {
            Core::SmartPtr<SpriteAnimation> animation =
                MARROW_NEW SpriteAnimation(sheetPath.c_str(), columns, rows, delays);
            animation->SetName(name);
            return animation;
        }

        // Walk is index 0 with three frames of 0.1 s, and jump is index 1 with two frames of 0.2
        // s, so a frame count or a delay tells which of the two answered.
        Core::SmartPtr<Sprite> MakeSprite()
        {
            Sprite::AnimationList list{MakeAnimation("walk", {0.1f, 0.1f, 0.1f}), MakeAnimation("jump", {0.2f, 0.2f})};
            return MARROW_NEW Sprite(list);
        }

        // Destroyed with the fixture, after the locals of the test body, so the references a test
        // holds to sprites and animations go while the context still exists.
        TestSupport::GLTestContext context;
        std::string sheetPath;
    };

    TEST_F(SpriteTest, AnimationsCutTheSheetIntoCellsAndTakeFramesInReadingOrder)
    {
        Core::SmartPtr<SpriteAnimation> animation = MakeAnimation("run", {1, 1, 1, 1, 1});
        EXPECT_EQ(animation->GetCellWidth(), 64);
        EXPECT_EQ(animation->GetCellHeight(), 64);
        const std::vector<Engine::SpriteFrame>& frames = animation->GetFrames();
        ASSERT_EQ(frames.size(), 5u);
        // Frame i lies at column i % columns and row i / columns. With 4 columns, frame 3 is at
        // column 3 of row 0, and frame 4 wraps to column 0 of row 1.
        EXPECT_EQ(frames[3].column, 3u);
        EXPECT_EQ(frames[4].column, 0u);   // beyond the sheet: frames are not limited to the grid
        EXPECT_EQ(frames[4].row, 1u);

        Core::SmartPtr<SpriteAnimation> grid = MakeAnimation("grid", {1, 1, 1, 1, 1, 1}, 3, 2);
        // With 3 columns index 3 already wraps: 3 % 3 is 0 and 3 / 3 is 1.
        EXPECT_EQ(grid->GetFrames()[3].column, 0u);
        EXPECT_EQ(grid->GetFrames()[3].row, 1u);
        // Both animations come from the same path and share one texture object, although their
        // grids differ.
        EXPECT_EQ(grid->GetEngineAnimation()->GetTexture().Get(), animation->GetEngineAnimation()->GetTexture().Get());

        // Engine defaults differ from the object's until a setter is used.
        EXPECT_EQ(animation->GetLoopEndingFrame(), 4u);
        // The end was 4, the index of the last of the five frames. The setter has to reach the
        // engine animation too, not just the object's own value.
        animation->SetLoopEndingFrame(2);
        EXPECT_EQ(animation->GetEngineAnimation()->GetLoopEnd(), 2u);

        // A grid of no columns is taken as one column instead of dividing by 0.
        Core::SmartPtr<SpriteAnimation> empty = MakeAnimation("empty", {1}, 0, 0);
        EXPECT_EQ(empty->GetCellWidth(), 256);
    }

    TEST_F(SpriteTest, FramesAdvanceWithTheSceneGraphNotWithTheObjectStep)
    {
        Core::SmartPtr<Sprite> sprite = MakeSprite();
        sprite->Play(true);
        // 0.25 s is longer than two walk frames, so an advance made here would show as an index
        // other than 0.
        sprite->UpdateFrame(0.25f);   // the object's step never advances the animation
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);

        std::vector<uint32_t> shown;
        for (int i = 0; i < 6; ++i)
        {
            // One step of 0.06 s stays within a delay of 0.1 s and two steps exceed it, so the
            // index changes on every second step. The sixth step leaves frame 2, the last, and
            // wraps to 0 because a new sprite loops.
            sprite->GetEngineSprite()->Update(0.06f);
            shown.push_back(sprite->GetCurrentFrameIndex());
        }
        // Each 0.1 s frame is left once more than its delay has passed.
        EXPECT_EQ(shown, (std::vector<uint32_t>{0, 1, 1, 2, 2, 0}));
    }

    TEST_F(SpriteTest, PlaybackControlsFollowTheirRules)
    {
        Core::SmartPtr<Sprite> sprite = MakeSprite();
        sprite->SetAnimationSpeed(-2.0f);
        // A negative speed is raised to 0; it does not play the animation backwards.
        EXPECT_EQ(sprite->GetAnimationSpeed(), 0.0f);

        sprite->SetCurrentAnimationIndex(1, false);
        sprite->SetCurrentFrameIndex(1, false);
        sprite->SetCurrentAnimationIndex(1, true);   // already current: no rewind
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
        EXPECT_EQ(sprite->GetCurrentAnimationName(), "jump");
        // The animation index comes first, then the frame index. This reads walk's third frame
        // while jump is current; jump has only two frames, and its delays are 0.2.
        EXPECT_FLOAT_EQ(sprite->GetFrameDelay(0, 2), 0.1f);

        sprite->SetModulationColor(Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
        sprite->SetOpacity(0.5f);
        // A step of no time is enough for the engine sprite to show both values. The colour keeps
        // its alpha of 1 beside an opacity of 0.5, so the two are not multiplied together.
        sprite->UpdateFrame(0.0f);
        EXPECT_EQ(sprite->GetEngineSprite()->GetColor(), Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(sprite->GetEngineSprite()->GetOpacity(), 0.5f);
    }

    TEST_F(SpriteTest, DebugDisplaysShowNothingWithoutACollisionActor)
    {
        Core::SmartPtr<Sprite> sprite = MakeSprite();
        sprite->SetVisibleCollisionData(true);
        sprite->SetVisibleBoundingRectangle(true);
        sprite->UpdateFrame(0.016f);
        EXPECT_TRUE(sprite->GetCollisionLines().empty());
        EXPECT_EQ(sprite->GetBoundingRectangleLine(0), nullptr);
    }

    // Saves and loads a sprite through the object stream, as a saved game does.
    Core::SmartPtr<Sprite> RoundTrip(Sprite& sprite, Core::MemoryFile& file)
    {
        file.WriteObject(&sprite);
        // The cast gives null when reading fails or yields another kind of object, so callers must
        // check the result before using it.
        return dynamic_cast<Sprite*>(file.ReadObject());
    }

    TEST_F(SpriteTest, SaveThenLoadKeepsThePlaybackState)
    {
        struct Case
        {
            bool play;
            bool pause;
        };
        // The three states are playing, paused and stopped; playing and paused are separate flags
        // in the record.
        for (Case c : {Case{true, false}, Case{false, true}, Case{false, false}})
        {
            Core::SmartPtr<Sprite> sprite = MakeSprite();
            sprite->SetName("hero");
            sprite->SetCurrentAnimationIndex(1, true);
            sprite->SetCurrentFrameIndex(1, true);
            sprite->SetFlipHorizontal(true);
            sprite->SetLoop(false);
            sprite->SetAnimationSpeed(1.5f);
            sprite->SetCollisionActorIndex(3);
            sprite->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 1.0f, 1.0f));
            if (c.play)
                sprite->Play(true);
            if (c.pause)
                sprite->Pause();

            Core::MemoryFile file;
            Core::SmartPtr<Sprite> loaded = RoundTrip(*sprite, file);
            ASSERT_TRUE(loaded);
            EXPECT_FALSE(file.HasReadError());
            // Nothing may be left over: a field that is saved but not loaded would leave its bytes
            // here.
            EXPECT_EQ(file.GetRemaining(), 0u);
            EXPECT_EQ(loaded->GetName(), "hero");
            EXPECT_EQ(loaded->GetAnimationsCount(), 2u);
            EXPECT_EQ(loaded->GetCurrentAnimationIndex(), 1u);
            EXPECT_EQ(loaded->GetCurrentFrameIndex(), 1u);
            EXPECT_TRUE(loaded->GetFlipHorizontal());
            EXPECT_FALSE(loaded->GetLoop());
            EXPECT_FLOAT_EQ(loaded->GetAnimationSpeed(), 1.5f);
            EXPECT_EQ(loaded->GetCollisionActorIndex(), 3);
            EXPECT_EQ(loaded->GetCollisionDataColor(), Math::Color(1.0f, 0.0f, 1.0f, 1.0f));
            EXPECT_EQ(loaded->IsPlaying(), c.play);
            EXPECT_EQ(loaded->IsPaused(), c.pause);
            EXPECT_EQ(loaded->GetEngineSprite()->GetCurrentAnimationName(), "jump");
        }
    }

    TEST_F(SpriteTest, TheRecordAppendsThePlaybackFieldsInOrder)
    {
        Core::SmartPtr<Sprite> sprite = MakeSprite();
        Core::MemoryFile whole;
        sprite->Save(whole);
        Core::MemoryFile base;
        // The qualified call bypasses the sprite's override and writes the base part alone. Its
        // size is the offset at which the sprite's own fields start, beginning with the animation
        // count.
        sprite->GameObject::Save(base);
        const uint8_t* tail = whole.GetData() + base.GetSize();
        uint32_t count = 0;
        std::memcpy(&count, tail, 4);
        EXPECT_EQ(count, 2u);
        // After the two animation references: flips, loop, speed, paused,
        // playing, indices, HUD, actor index, two flags, two counts, colour,
        // and two empty lists.
        const std::size_t fixedTail = 1 + 1 + 1 + 4 + 1 + 1 + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4 + 16 + 4 + 4;
        // Counted back from the end, so the length of the animation references before these fields
        // does not matter. The sum is 56 bytes, and it holds only while both closing lists are
        // empty.
        const uint8_t* fields = whole.GetData() + whole.GetSize() - fixedTail;
        EXPECT_EQ(fields[2], 1);   // loop
        float speed = 0.0f;
        // Copied with memcpy because the fields are packed without padding, so a float can start
        // at an odd offset such as 3.
        std::memcpy(&speed, fields + 3, 4);
        EXPECT_FLOAT_EQ(speed, 1.0f);
        int32_t actorIndex = 0;
        // Offset 18 follows three flags (3), speed (7), paused and playing (9), two indices (17)
        // and the HUD flag (18).
        std::memcpy(&actorIndex, fields + 18, 4);
        EXPECT_EQ(actorIndex, -1);
        float colourAlpha = 0.0f;
        // The colour starts at 32, after the actor index (22), two flags (24) and two counts (32).
        // Alpha is its fourth float, 12 bytes further on.
        std::memcpy(&colourAlpha, fields + 32 + 12, 4);
        EXPECT_FLOAT_EQ(colourAlpha, 1.0f);
    }

    TEST_F(SpriteTest, ASyncedSpriteStopsOnTheFrameItIsSent)
    {
        Core::SmartPtr<Sprite> sender = MakeSprite();
        sender->Play(true);
        sender->SetCurrentAnimationName("jump", true);
        sender->SetCurrentFrameIndex(1, true);
        Core::MemoryFile stream;
        sender->NetworkSyncSend(stream);

        Core::SmartPtr<Sprite> receiver = MakeSprite();
        receiver->Play(true);
        receiver->NetworkSyncReceive(stream);
        // The receiver was playing walk and the sender is still playing, yet receiving stops the
        // receiver, so that its own clock cannot move it off the frame it was sent.
        EXPECT_FALSE(receiver->IsPlaying());
        EXPECT_EQ(receiver->GetCurrentAnimationName(), "jump");
        EXPECT_EQ(receiver->GetCurrentFrameIndex(), 1u);
    }

    TEST_F(SpriteTest, ACopySharesTheAnimationsButNotTheDebugObjects)
    {
        Core::SmartPtr<Sprite> sprite = MakeSprite();
        sprite->SetCurrentFrameIndex(2, true);
        sprite->SetVisibleCollisionData(true);
        Core::SmartPtr<Sprite> copy = sprite->Clone();
        EXPECT_NE(copy->GetEngineSprite().Get(), sprite->GetEngineSprite().Get());
        // The copy has its own engine sprite, but its animation is the very same object, so a
        // change made to that animation shows in both sprites.
        EXPECT_EQ(copy->GetEngineSprite()->GetAnimation(0).Get(), sprite->GetEngineSprite()->GetAnimation(0).Get());
        EXPECT_EQ(copy->GetCurrentFrameIndex(), 2u);
        EXPECT_TRUE(copy->GetVisibleCollisionData());
        EXPECT_NE(copy->GetID(), sprite->GetID());
        // The visibility flag is copied, but the copy's node has a single child: no debug object
        // came along with the flag.
        EXPECT_EQ(copy->GetNode()->GetChildrenCount(), 1u);
    }
}
