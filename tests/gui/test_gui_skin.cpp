/*
 * Checks the path from a skin's bytes to the quads queued for drawing. The first test hands byte
 * buffers straight to the state reader; the fixture tests write skins to disk, build images from
 * them and look at slices, the dirty flag and the render context. Slices can be read without a
 * draw, but the context is filled by drawing a visible image, so tests that look at quads or
 * vertices call Draw first. The last test goes on to controls, which put their default skin in
 * place of one that does not load.
 */
#include "gui_fixture.h"
#include "skin_files.h"

#include "Gui_Folders.h"
#include "Gui_GuiImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    using GUI::GuiImage;
    using GUI::ImageRenderContext;
    using GUI::SkinLoadResult;
    using GuiTest::GuiFixture;

    // The bytes keep the machine's own order, since memcpy copies them as they lie in memory.
    std::vector<uint8_t> Int32Bytes(int32_t value)
    {
        std::vector<uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    }

    // The first buffer is taken by value, grown and returned, so the caller's own vector stays as
    // it was.
    std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    TEST(GuiSkinFile, ReaderAcceptsOnlyWholeRecordsOfNumbers)
    {
        // A state file is a 4-byte count followed by records of eight 4-byte values, 32 bytes
        // each. Dropping the first four bytes leaves a bare record that the cases below can put
        // behind a count that does not fit it.
        const std::vector<uint8_t> one = GuiTest::StateBytes(GuiTest::SideBySideStates(1));
        const std::vector<uint8_t> recordOnly(one.begin() + 4, one.end());
        // One bad value among eight is enough to refuse the record; the other seven are ordinary
        // numbers, so the refusal can only come from the NaN.
        GUI::GuiImageState notANumber{0, 0, 32, 32, std::numeric_limits<float>::quiet_NaN(), 22, 8, 24};
        struct Case
        {
            const char* what;
            std::vector<uint8_t> bytes;
            SkinLoadResult expected;
            std::size_t states;
        };
        // Empty stands for a count that is 0 or cannot be read whole, such as two bytes of the
        // four. Malformed stands for a negative count, or one whose records are cut short or hold
        // a NaN. Bytes after the last counted record are ignored.
        const Case cases[] = {
            {"one state", one, SkinLoadResult::Ok, 1},
            {"two states and trailing bytes", Concat(GuiTest::StateBytes(GuiTest::SideBySideStates(2)), {1, 2, 3}),
             SkinLoadResult::Ok, 2},
            {"no bytes", {}, SkinLoadResult::Empty, 0},
            {"a short count", {1, 0}, SkinLoadResult::Empty, 0},
            {"count 0", Int32Bytes(0), SkinLoadResult::Empty, 0},
            {"negative count", Concat(Int32Bytes(-1), recordOnly), SkinLoadResult::Malformed, 0},
            {"fewer records than the count", Concat(Int32Bytes(2), recordOnly), SkinLoadResult::Malformed, 0},
            {"half a record", Concat(Int32Bytes(1), {recordOnly.begin(), recordOnly.begin() + 16}),
             SkinLoadResult::Malformed, 0},
            {"a value that is no number", GuiTest::StateBytes({notANumber}), SkinLoadResult::Malformed, 0},
        };
        for (const Case& c : cases)
        {
            Core::MemoryFile file(c.bytes.data(), c.bytes.size());
            // A new vector for each case, so that its size counts the states of this file alone.
            std::vector<GUI::GuiImageState> states;
            EXPECT_EQ(GUI::ReadSkinStates(file, states), c.expected) << c.what;
            // A refused file yields no states at all: with a count of 2 and one whole record
            // behind it, even that good record is not handed out.
            EXPECT_EQ(states.size(), c.states) << c.what;
        }
        std::vector<GUI::GuiImageState> states;
        // A file that does not exist is told apart from one that exists but holds no states.
        EXPECT_EQ(GUI::ReadSkinFile(GuiTest::EnginePath(GuiTest::TempFolder("skins") + "/NoSuchSkin.gui"), states), SkinLoadResult::Missing);
    }

    class GuiImageTest : public GuiFixture
    {
    protected:
        // Slice k's size.
        static std::pair<float, float> Size(const GuiImage& image, int k)
        {
            return {image.GetSlice(k).width, image.GetSlice(k).height};
        }
    };

    TEST_F(GuiImageTest, NineSlicesKeepTheCornersAndStretchTheRest)
    {
        // The picture's state is 32 by 32 with inner edges at 10 and 22 across and 8 and 24 up, so
        // each side border is 10 wide and the top and bottom ones are 8 high.
        GuiImage image(GuiTest::WriteSkin("Plain", 1), Math::Vector2D(100, 30));
        ASSERT_TRUE(image.IsLoaded());
        image.SetPosition(Math::Point2D(5, 7));
        using P = std::pair<float, float>;
        // Slices run row by row, k % 3 being the column and k / 3 the row. Borders keep their size
        // and the middle takes what is left: 100 - 10 - 10 = 80 across and 30 - 8 - 8 = 14 up.
        const P expected[9] = {{10, 8}, {80, 8}, {10, 8}, {10, 14}, {80, 14}, {10, 14}, {10, 8}, {80, 8}, {10, 8}};
        const float left[3] = {5, 15, 95};
        // Y grows upwards and slice 0 is at the top left: the top row starts at 7 + 30 - 8 = 29,
        // the middle one at 7 + 8 = 15, the bottom one at the image's own 7.
        const float bottom[3] = {29, 15, 7};
        for (int k = 0; k < 9; ++k)
        {
            EXPECT_EQ(Size(image, k), expected[k]) << "slice " << k;
            EXPECT_FLOAT_EQ(image.GetSlice(k).left, left[k % 3]) << "slice " << k;
            EXPECT_FLOAT_EQ(image.GetSlice(k).bottom, bottom[k / 3]) << "slice " << k;
        }
        // The centre shows the region inside the inner edges.
        EXPECT_FLOAT_EQ(image.GetSlice(4).texCoords[0].x, 10.0f / 32.0f);
        // Corners 0 and 2 lie diagonally opposite, so the two of them give both edges on each
        // axis.
        EXPECT_FLOAT_EQ(image.GetSlice(4).texCoords[2].x, 22.0f / 32.0f);
        EXPECT_FLOAT_EQ(image.GetSlice(4).texCoords[0].y, 8.0f / 32.0f);
        EXPECT_FLOAT_EQ(image.GetSlice(4).texCoords[2].y, 24.0f / 32.0f);
    }

    TEST_F(GuiImageTest, AnImageSmallerThanItsBordersOverlapsItsColumns)
    {
        // The side borders need 10 + 10 = 20 but the image is 12 wide. The middle width stops at 0
        // instead of going to -8, and the right column stays flush with the right edge at 12 - 10
        // = 2, overlapping the left one.
        GuiImage image(GuiTest::WriteSkin("Plain", 1), Math::Vector2D(12, 30));
        image.SetDepth(1.0f);
        EXPECT_EQ(Size(image, 3), std::make_pair(10.0f, 14.0f));
        EXPECT_EQ(Size(image, 4), std::make_pair(0.0f, 14.0f));
        EXPECT_EQ(Size(image, 5), std::make_pair(10.0f, 14.0f));
        EXPECT_FLOAT_EQ(image.GetSlice(5).left, 2.0f);
        image.Draw(GUI::NRectangle(0, 0, Width, Height));
        // The middle column is not queued: one object, two columns of three.
        EXPECT_EQ(Queued().size(), 1u);
        EXPECT_TRUE(IsQueued(image.GetContext().Get()));
        EXPECT_EQ(image.GetContext()->GetQuadCount(), 6);
    }

    TEST_F(GuiImageTest, StatesSelectTheirRegionAndOnlyRealChangesRefill)
    {
        GuiImage image(GuiTest::WriteSkin("TwoStates", 2), Math::Vector2D(100, 30));
        // Kept from state 0 as the base against which the shift to state 1 is measured.
        const float u = image.GetSlice(4).texCoords[0].x;
        const GUI::NRectangle screen(0, 0, Width, Height);
        // The first draw fills the context and clears the dirty flag; without it the checks that a
        // setter leaves the image clean would mean nothing.
        image.Draw(screen);
        EXPECT_FALSE(image.IsDirty());

        image.SetState(0);  // the current one
        image.SetState(2);  // not in the skin
        EXPECT_FALSE(image.IsDirty());
        EXPECT_EQ(image.GetStateIndex(), 0u);

        image.SetState(1);
        EXPECT_TRUE(image.IsDirty());
        // The slice follows the new state before any draw. Two states of 32 lie side by side in a
        // picture 64 wide, so the next one starts half a texture further right.
        EXPECT_FLOAT_EQ(image.GetSlice(4).texCoords[0].x, u + 32.0f / 64.0f);

        image.Draw(screen);
        image.SetModulationColor(Math::Color(1, 1, 1, 1));  // unchanged
        image.SetPosition(Math::Point2D(0, 0));              // unchanged
        EXPECT_FALSE(image.IsDirty());
        // Another clip rectangle refills at the next draw.
        image.Draw(GUI::NRectangle(0, 0, 50, 50));
        const ImageRenderContext& context = *image.GetContext();
        const Math::Vector3D* vertices = context.GetVertices();
        // Each quad has four vertices. The image spans 0 to 100, so the rightmost vertex lands on
        // 50 only if the quads were cut at the new clip rectangle.
        float right = 0.0f;
        for (int v = 0; v < 4 * context.GetQuadCount(); ++v)
            right = std::max(right, vertices[v].x);
        EXPECT_FLOAT_EQ(right, 50.0f);
    }

    TEST_F(GuiImageTest, AHiddenImageQueuesNothingAndRefillsWhenShown)
    {
        GuiImage image(GuiTest::WriteSkin("Plain", 1), Math::Vector2D(100, 30));
        image.SetVisible(false);
        image.SetOpacity(0.5f);
        image.Draw(GUI::NRectangle(0, 0, Width, Height));
        EXPECT_TRUE(Queued().empty());
        // The draw of a hidden image must leave the flag set: were it cleared, the opacity set
        // meanwhile would not reach the context once the image is shown.
        EXPECT_TRUE(image.IsDirty());
        image.SetVisible(true);
        image.Draw(GUI::NRectangle(0, 0, Width, Height));
        EXPECT_EQ(Queued().size(), 1u);
        EXPECT_EQ(image.GetContext()->GetQuadCount(), 9);
        EXPECT_FLOAT_EQ(image.GetContext()->colour.a, 0.5f);
    }

    // The copy takes size, opacity and state from the image and its picture from the new skin.
    // State 2 exists among four states but not among two, where the copy starts at 0.
    TEST_F(GuiImageTest, ATemplateKeepsItsStateOnlyWhenTheNewSkinHasIt)
    {
        GuiImage image(GuiTest::WriteSkin("ThreeStates", 3), Math::Vector2D(40, 40));
        image.SetState(2);
        image.SetOpacity(0.25f);
        Core::SmartPtr<GuiImage> same = image.CreateFromTemplate(GuiTest::WriteSkin("FourStates", 4));
        Core::SmartPtr<GuiImage> fewer = image.CreateFromTemplate(GuiTest::WriteSkin("TwoStates", 2));
        // Stops the test here on a null copy, since the lines below dereference both.
        ASSERT_TRUE(same && fewer);
        EXPECT_EQ(same->GetStateIndex(), 2u);
        EXPECT_EQ(fewer->GetStateIndex(), 0u);
        EXPECT_FLOAT_EQ(fewer->GetOpacity(), 0.25f);
        EXPECT_FLOAT_EQ(fewer->GetWidth(), 40.0f);
    }

    TEST_F(GuiImageTest, ASkinThatDoesNotLoadDrawsNothingAndKeepsTheControlsLook)
    {
        const std::string folder = GuiTest::TempFolder("skins");
        // The count reads as 3 but only two bytes follow. The picture beside it is written
        // properly, so the failure comes from the state file.
        GuiTest::WriteBytes(folder + "/Broken.gui", {3, 0, 0, 0, 1, 2});
        GuiTest::WritePicture(folder + "/Broken.png", 8, 8, {0xFFFFFFFFu});
        // The reverse case: the states are good and the picture's bytes are no PNG.
        GuiTest::WriteBytes(folder + "/NoPicture.gui", GuiTest::StateBytes(GuiTest::SideBySideStates(1)));
        GuiTest::WriteBytes(folder + "/NoPicture.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});

        const struct
        {
            const char* name;
            SkinLoadResult expected;
        } cases[] = {{"Missing", SkinLoadResult::Missing},
                     {"Broken", SkinLoadResult::Malformed},
                     {"NoPicture", SkinLoadResult::PictureUnreadable}};
        for (const auto& c : cases)
        {
            GuiImage image(GuiTest::EnginePath(folder + "/" + c.name), Math::Vector2D(100, 30));
            EXPECT_EQ(image.GetLoadResult(), c.expected) << c.name;
            EXPECT_EQ(image.GetStatesCount(), 0u) << c.name;
            image.Draw(GUI::NRectangle(0, 0, Width, Height));
            EXPECT_TRUE(Queued().empty()) << c.name;
            // A template copy comes back null when its skin does not load, so callers must test
            // the result.
            EXPECT_FALSE(image.CreateFromTemplate(GuiTest::EnginePath(folder + "/" + c.name))) << c.name;
        }

        // A control whose skin is changed to one that does not load falls
        // back to its default look.
        auto* form = AddForm(10, 10);
        auto* button = AddChild<GUI::Button>(form, 10, 10, 80, 24);
        button->SetSkin("DefaultFormSkin");
        // Seven states show that the button really took the form's skin, so the default found
        // after the next call is a fallback and not a skin left unchanged.
        EXPECT_EQ(button->GetSkinImage()->GetStatesCount(), 7u);
        button->SetSkin("NoSuchSkin");
        // The fallback is the button's own default, not the skin it wore just before, and it keeps
        // the control's width of 80.
        EXPECT_EQ(button->GetSkinImage()->GetName(), GUI::GetSkinPath("DefaultButtonSkin"));
        EXPECT_TRUE(button->GetSkinImage()->IsLoaded());
        EXPECT_FLOAT_EQ(button->GetSkinImage()->GetWidth(), 80.0f);
        form->SetSkin("NoSuchSkin");
        EXPECT_EQ(form->GetCaptionImage()->GetName(), GUI::GetSkinPath("DefaultFormSkin"));
        // The close button takes its look from the form's skin, so it has to fall back together
        // with the caption.
        EXPECT_EQ(form->GetCloseButton()->GetSkinImage()->GetName(), GUI::GetSkinPath("DefaultFormSkin"));
        Frame();
    }
}
