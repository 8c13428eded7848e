// Text and camera objects.

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "GLTestContext.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Text.h"
#include "ObjectRecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
    using Marrowgate::Camera;
    using Marrowgate::Text;

    // Leaves no listener behind for the next test.
    struct CameraListenerGuard
    {
        // Declared first in its scope, the guard is destroyed last, after the smart pointers there
        // have let their cameras go. It runs after a failed assertion too.
        ~CameraListenerGuard()
        {
            if (Camera* listener = Camera::GetActiveListener())
                listener->Release();
        }
    };

    // A new camera takes the listener's place only when it is vacant. Release empties the place
    // without passing it on, so the second camera has to ask for it.
    TEST(CameraObject, TheFirstCameraListensUntilReleased)
    {
        CameraListenerGuard guard;
        ASSERT_EQ(Camera::GetActiveListener(), nullptr);
        Core::SmartPtr<Camera> first = MARROW_NEW Camera(45.0f);
        Core::SmartPtr<Camera> second = MARROW_NEW Camera(60.0f);
        EXPECT_TRUE(first->IsActiveListener());
        EXPECT_FALSE(second->IsActiveListener());

        // Cloning must copy the field of view into the new camera's own node as well, and must not
        // disturb the current listener.
        Core::SmartPtr<Camera> copy = second->Clone();
        EXPECT_FLOAT_EQ(copy->GetFOV(), 60.0f);
        EXPECT_FLOAT_EQ(copy->GetCameraNode()->GetFieldOfView(), 60.0f);
        EXPECT_EQ(Camera::GetActiveListener(), first.Get());

        first->Release();
        EXPECT_EQ(Camera::GetActiveListener(), nullptr);
        second->MakeActiveListener();
        EXPECT_TRUE(second->IsActiveListener());
    }

    TEST(CameraObject, RecordAppendsTheReleaseFlagAndTheFieldOfView)
    {
        CameraListenerGuard guard;
        Core::SmartPtr<Camera> camera = MARROW_NEW Camera(30.0f);
        // Differs from the 30 given to the constructor, so finding 70 in the record proves that
        // the current value is saved.
        camera->SetFOV(70.0f);
        Core::MemoryFile whole;
        camera->Save(whole);
        Core::MemoryFile base;
        // The qualified call writes the base part alone, and its size is the offset at which the
        // camera's own bytes begin.
        camera->GameObject::Save(base);
        // One byte for the release flag and four for the float. The read below skips the flag with
        // + 1 and copies with memcpy, as the float may lie unaligned.
        ASSERT_EQ(whole.GetSize(), base.GetSize() + 5);
        float fov = 0.0f;
        std::memcpy(&fov, whole.GetData() + base.GetSize() + 1, 4);
        EXPECT_FLOAT_EQ(fov, 70.0f);

        Core::MemoryFile file;
        file.WriteObject(camera);
        // Written after the camera and read back in the same order, so the loaded camera exists by
        // the time the listener is restored.
        Camera::SaveActiveListener(file);
        Core::SmartPtr<Camera> loaded = dynamic_cast<Camera*>(file.ReadObject());
        ASSERT_TRUE(loaded);
        EXPECT_FLOAT_EQ(loaded->GetFOV(), 70.0f);
        EXPECT_FLOAT_EQ(loaded->GetCameraNode()->GetFieldOfView(), 70.0f);
        Camera::LoadActiveListener(file);
        EXPECT_TRUE(loaded->IsActiveListener());
        // The original no longer listens, so releasing it must leave the loaded camera in place.
        camera->Release();
        EXPECT_TRUE(loaded->IsActiveListener());
    }

    // The listener is a plain pointer: a camera that dies while it listens
    // must take it along, whatever its release flag says.
    TEST(CameraObject, ACameraThatDiesWhileItListensLeavesNoListenerBehind)
    {
        // Filled in an inner scope, so the released camera is gone before the cases start and only
        // its bytes remain.
        Core::MemoryFile releasedRecord;
        {
            Core::SmartPtr<Camera> released = MARROW_NEW Camera(30.0f);
            released->Release();
            released->Save(releasedRecord);
        }
        const struct
        {
            const char* name;
            std::function<Core::SmartPtr<Camera>()> make;
        } cases[] = {
            {"listening again after its release",
             [] {
                 Core::SmartPtr<Camera> camera = MARROW_NEW Camera(45.0f);
                 camera->Release();
                 camera->MakeActiveListener();
                 return camera;
             }},
            {"loaded from the record of a released camera",
             [&] {
                 Core::SmartPtr<Camera> camera = dynamic_cast<Camera*>(Camera::Create());
                 // A new file over the same bytes is read from their start and leaves the captured
                 // record unread.
                 Core::MemoryFile record(releasedRecord.GetData(), releasedRecord.GetSize());
                 camera->Load(record);
                 return camera;
             }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            CameraListenerGuard guard;
            ASSERT_EQ(Camera::GetActiveListener(), nullptr);
            Core::SmartPtr<Camera> camera = c.make();
            // Without this premise the null check below would prove nothing, as no camera might
            // have been listening at all.
            ASSERT_TRUE(camera->IsActiveListener());
            // Drops the only reference, so the camera dies here while it is still the listener.
            camera = nullptr;
            EXPECT_EQ(Camera::GetActiveListener(), nullptr);
        }
    }

    class TextTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Skipping in SetUp keeps the test body from running. As a member, the context is made
            // before SetUp and outlives the Text objects local to the body.
            if (!context.IsReady())
                GTEST_SKIP() << "no OpenGL context";
        }
        TestSupport::GLTestContext context;
    };

    TEST_F(TextTest, SavesTheFontByNameAndLoadsItBelowTheGameFolder)
    {
        Text text("Score: 10", "C:\\Somewhere\\Fonts\\Font2\\Font2");
        text.SetHUDObject(true);
        Core::MemoryFile file;
        text.Save(file);

        Core::MemoryFile base;
        text.GameObject::Save(base);
        // What follows the base part is the text and then the font name, read in that order. Of
        // the whole path only the last part, "Font2", is stored.
        Core::MemoryFile tail(file.GetData() + base.GetSize(), file.GetSize() - base.GetSize());
        Core::String savedText, fontName;
        Core::ReadString(tail, savedText);
        Core::ReadString(tail, fontName);
        EXPECT_EQ(savedText, "Score: 10");
        EXPECT_EQ(fontName, "Font2");

        Core::SmartPtr<Core::Object> loaded = Text::Create();
        loaded->Load(file);
        auto* read = dynamic_cast<Text*>(loaded.Get());
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(read->GetText(), "Score: 10");
        EXPECT_TRUE(read->IsHUDObject());
        // The path is built anew from the stored name, so the folder given to the constructor
        // plays no part after loading.
        EXPECT_EQ(read->GetTextNode()->GetFont()->GetName(), Text::FontPathFor("Font2"));
    }

    TEST_F(TextTest, AFontNameThatCouldLeaveTheFontsFolderIsNotFollowed)
    {
        Text text("Score", "C:\\Somewhere\\Fonts\\Font2\\Font2");
        Core::MemoryFile file;
        text.Save(file);
        struct Case
        {
            const char* name;
            bool followed;
        };
        // "Font20" shows that a changed name of another length is still read properly and
        // followed. The others are dot names, paths with either kind of slash, and an empty name.
        for (const Case& c : {Case{"Font20", true}, Case{"..", false}, Case{".", false},
                              Case{"..\\..\\Saves", false}, Case{"a/../b", false}, Case{"", false}})
        {
            // Each case patches the untouched record again, so no case builds on the one before.
            const std::vector<uint8_t> record =
                TestRecords::ReplaceString(file.GetData(), file.GetSize(), "Font2", c.name);
            ASSERT_FALSE(record.empty());
            Core::MemoryFile patched(record.data(), record.size());
            Core::SmartPtr<Text> read = dynamic_cast<Text*>(Text::Create());
            // Holding a reference keeps the old font alive, so no new font can take its address
            // and pass the pointer comparison below by chance.
            const Core::SmartPtr<Engine::BitmapFont> before = read->GetTextNode()->GetFont();
            read->Load(patched);
            // A refused font name is not a read error: the load goes on and the text still
            // arrives.
            EXPECT_FALSE(patched.HasReadError()) << c.name;
            EXPECT_EQ(read->GetText(), "Score") << c.name;
            const Core::SmartPtr<Engine::BitmapFont> font = read->GetTextNode()->GetFont();
            if (c.followed)
            {
                ASSERT_TRUE(font) << c.name;
                EXPECT_EQ(font->GetName(), Text::FontPathFor(c.name));
            }
            else
            {
                EXPECT_EQ(font.Get(), before.Get()) << c.name;   // left as it was
            }
        }
    }

    // An empty string in a record means no text to set, so loading one cannot clear the text of an
    // object that has some.
    TEST_F(TextTest, AnEmptySavedStringKeepsTheTargetsText)
    {
        Text empty("", "");
        Core::MemoryFile file;
        empty.Save(file);
        Text target("Lives: 3", "");
        target.Load(file);
        EXPECT_EQ(target.GetText(), "Lives: 3");
    }

    TEST_F(TextTest, ColourAndOpacityReachTheTextNodeOnTheNextStep)
    {
        Text text("HP", "");
        text.SetModulationColor(Math::Color(0.0f, 0.0f, 1.0f, 1.0f));
        text.SetOpacity(0.3f);
        // The setters leave the node alone until UpdateFrame hands the values over. Opacity
        // travels apart from the colour, whose alpha stays 1 while the opacity becomes 0.3.
        EXPECT_NE(text.GetTextNode()->GetColor(), Math::Color(0.0f, 0.0f, 1.0f, 1.0f));
        text.UpdateFrame(0.016f);
        EXPECT_EQ(text.GetTextNode()->GetColor(), Math::Color(0.0f, 0.0f, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(text.GetTextNode()->GetOpacity(), 0.3f);

        Core::SmartPtr<Text> copy = text.Clone();
        EXPECT_EQ(copy->GetText(), "HP");
        // The copy needs a node of its own, or a change to one text would show in the other.
        EXPECT_NE(copy->GetTextNode().Get(), text.GetTextNode().Get());
    }

    TEST_F(TextTest, SyncRecordCarriesTextAndHudFlag)
    {
        Text sender("Gold 5", "");
        sender.SetHUDObject(true);
        Core::MemoryFile stream;
        sender.NetworkSyncSend(stream);
        Text receiver("", "");
        receiver.NetworkSyncReceive(stream);
        EXPECT_EQ(receiver.GetText(), "Gold 5");
        EXPECT_TRUE(receiver.IsHUDObject());
        // The receiver must read exactly the bytes the sender wrote; any left over would be taken
        // for the start of whatever follows in the stream.
        EXPECT_EQ(stream.GetRemaining(), 0u);
    }
}
