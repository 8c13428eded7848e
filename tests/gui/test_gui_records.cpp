#include "gui_fixture.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Gui_Folders.h"
#include "Gui_GuiImage.h"
#include "ObjectRecordBytes.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    using GUI::NRectangle;

    class GuiRecordTest : public GuiTest::GuiFixture
    {
    protected:
        // A form with a caption, a button and two radio buttons, and a
        // second form; a frame run, so that focus and z are set.
        void BuildScene()
        {
            form = AddForm(30, 40, 260, 180);
            form->SetName("main");
            form->SetText("Settings");
            form->SetCaptionHeight(28);
            form->SetInactiveModulationColor(Math::Color(0.5f, 0.25f, 0.125f, 1));
            form->SetPicture(GUI::GetSkinFilePath("White.png"));
            button = AddChild<GUI::Button>(form, 10, 10, 90, 26);
            button->SetText("Apply");
            radioA = AddChild<GUI::RadioButton>(form, 10, 50, 13, 13);
            radioB = AddChild<GUI::RadioButton>(form, 10, 70, 13, 13);
            second = AddForm(300, 40, 90, 90);
            second->SetName("second");
            Frame();
            radioB->SetChecked(true);
            hud->GetGraphics().SetOpacity(0.75f);
        }

        std::vector<uint8_t> SaveRecord()
        {
            Core::MemoryFile file;
            hud->Save(file);
            return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
        }

        // The record of a root with no controls whose focus names focus,
        // whether the record holds it or not.
        std::vector<uint8_t> RecordFocusing(GUI::Control* focus)
        {
            Core::MemoryFile file;
            for (int list = 0; list < 4; ++list)
                file.WriteValue(uint32_t{0});
            file.WriteObject(hud->GetDefaultCursor());
            GUI::Control* pointers[7] = {nullptr, nullptr, focus};  // active, selected, focused, ...
            for (GUI::Control* pointer : pointers)
                file.WriteObject(pointer);
            file.WriteValue(uint16_t{1});  // the cursor shown, the system's hidden
            file.WriteValue(0.0f);
            hud->GetGraphics().Save(file);
            hud->GetCursorManager()->Save(file);
            Math::WriteVector2D(file, Math::Vector2D(10, 10));
            return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
        }

        bool LoadRecord(const std::vector<uint8_t>& bytes)
        {
            hud->Clear();
            Core::MemoryFile file(bytes.data(), bytes.size());
            const bool ok = hud->Load(file);
            EXPECT_EQ(ok, !file.HasReadError());
            return ok;
        }

        GUI::Form* form = nullptr;
        GUI::Form* second = nullptr;
        GUI::Button* button = nullptr;
        GUI::RadioButton* radioA = nullptr;
        GUI::RadioButton* radioB = nullptr;
    };

    TEST_F(GuiRecordTest, TheRootsRecordRestoresTheSameTree)
    {
        BuildScene();
        const float z = button->GetZ();
        const std::vector<uint8_t> bytes = SaveRecord();
        ASSERT_TRUE(LoadRecord(bytes));

        ASSERT_EQ(hud->GetControls().Size(), 2u);
        auto* main = dynamic_cast<GUI::Form*>(hud->FindForm("main"));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(hud->GetForm(1), hud->FindForm("second"));
        EXPECT_EQ(main->GetText(), "Settings");
        EXPECT_FLOAT_EQ(main->GetCaptionHeight(), 28.0f);
        EXPECT_EQ(main->GetInactiveModulationColor(), Math::Color(0.5f, 0.25f, 0.125f, 1));
        EXPECT_EQ(main->GetPicture(), GUI::GetSkinFilePath("White.png"));
        EXPECT_EQ(main->GetRectangle(), NRectangle(30, 40, 260, 180));
        ASSERT_EQ(main->GetControlsCount(), 4);
        auto* apply = dynamic_cast<GUI::Button*>(main->GetControl(1));
        auto* first = dynamic_cast<GUI::RadioButton*>(main->GetControl(2));
        auto* checked = dynamic_cast<GUI::RadioButton*>(main->GetControl(3));
        ASSERT_TRUE(apply && first && checked);
        EXPECT_EQ(apply->GetParent(), main);
        EXPECT_EQ(apply->GetText(), "Apply");
        EXPECT_FLOAT_EQ(apply->GetZ(), z);
        EXPECT_TRUE(apply->GetFont() && apply->GetFont()->IsLoaded());
        EXPECT_FALSE(first->IsChecked());
        EXPECT_TRUE(checked->IsChecked());
        EXPECT_TRUE(apply->clickHandlers.empty());
        EXPECT_TRUE(checked->checkedChangedHandlers.empty());
        EXPECT_EQ(main->GetCloseButton(), main->GetControl(0));
        EXPECT_EQ(main->GetCloseButton()->clickHandlers.size(), 1u);

        // The same tab order and focus.
        ASSERT_EQ(main->GetTabStops().Size(), 3u);
        EXPECT_EQ(hud->GetActiveControl(), hud->FindForm("second"));
        EXPECT_FLOAT_EQ(hud->GetGraphics().GetOpacity(), 0.75f);
        EXPECT_EQ(hud->GetDefaultCursor()->GetHotSpot(), Math::Vector2D(0, 32));
        const std::vector<uint8_t> again = SaveRecord();
        EXPECT_EQ(again.size(), bytes.size());

        // The loaded GUI runs: its close button still closes the form.
        const NRectangle close = main->GetCloseButton()->GetRectangle();
        MoveMouse(close.left + 4, close.bottom + 4);
        Frames(2);
        SetButton(0, true);
        Frame();
        SetButton(0, false);
        Frames(2);
        EXPECT_EQ(hud->FindForm("main"), nullptr);
        EXPECT_EQ(hud->GetControls().Size(), 1u);
    }

    TEST_F(GuiRecordTest, SkinImagesAndCursorsRoundTripThroughTheObjectStream)
    {
        Core::SmartPtr<GUI::GuiImage> image(new GUI::GuiImage(GUI::GetSkinPath("DefaultButtonSkin"), {90, 30}));
        image->SetState(3);
        image->SetPosition(Math::Point2D(12, 34));
        image->SetOpacity(0.5f);
        Core::SmartPtr<GUI::Cursor> cursor(new GUI::Cursor(GUI::GetCursorPath("Arrow.png")));
        cursor->SetHotSpot(Math::Vector2D(3, 4));
        Core::MemoryFile file;
        file.WriteObject(image.Get());
        file.WriteObject(cursor.Get());

        Core::SmartPtr<GUI::GuiImage> imageBack;
        Core::SmartPtr<GUI::Cursor> cursorBack;
        Core::ReadSmartPointer(file, imageBack);
        Core::ReadSmartPointer(file, cursorBack);
        ASSERT_FALSE(file.HasReadError());
        ASSERT_TRUE(imageBack && cursorBack);
        EXPECT_EQ(imageBack->GetStateIndex(), 3u);
        EXPECT_EQ(imageBack->GetStatesCount(), image->GetStatesCount());
        EXPECT_FLOAT_EQ(imageBack->GetOpacity(), 0.5f);
        for (int k = 0; k < GUI::GuiImage::SliceCount; ++k)
            EXPECT_EQ(static_cast<const NRectangle&>(imageBack->GetSlice(k)),
                      static_cast<const NRectangle&>(image->GetSlice(k)));
        EXPECT_TRUE(imageBack->IsDirty());
        EXPECT_EQ(cursorBack->GetHotSpot(), Math::Vector2D(3, 4));
        EXPECT_EQ(cursorBack->GetImagePath(), cursor->GetImagePath());
        EXPECT_TRUE(cursorBack->GetTexture());

        // The registry's cursor has no image until its record is loaded.
        Core::SmartPtr<Core::Object> made(Core::ClassRegistrar::CreateObject("GUI::Cursor"));
        EXPECT_TRUE(static_cast<GUI::Cursor*>(made.Get())->GetImagePath().empty());
    }

    bool HoldsText(const std::vector<uint8_t>& bytes, const Core::String& text)
    {
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
    }

    // A record does not depend on where the program lies: the pictures,
    // skins and cursors below its resources folder are kept relative to
    // it, and come back as the same files.
    TEST_F(GuiRecordTest, PathsBelowTheResourcesFolderAreRecordedRelativeToIt)
    {
        BuildScene();
        const std::vector<uint8_t> bytes = SaveRecord();
        EXPECT_FALSE(HoldsText(bytes, GUI::GetSkinsFolder()));
        EXPECT_FALSE(HoldsText(bytes, GUI::GetCursorsFolder()));
        EXPECT_TRUE(HoldsText(bytes, "Skins\\White.png"));
        EXPECT_TRUE(HoldsText(bytes, "Cursors\\" + Core::String(GUI::HUD::DefaultCursorImage)));

        ASSERT_TRUE(LoadRecord(bytes));
        auto* main = dynamic_cast<GUI::Form*>(hud->FindForm("main"));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetPicture(), GUI::GetSkinFilePath("White.png"));
        EXPECT_EQ(hud->GetDefaultCursor()->GetImagePath(), GUI::GetCursorPath(GUI::HUD::DefaultCursorImage));
    }

    // Records written before (and paths outside the resources folder) hold
    // absolute paths: they load as they stand.
    TEST_F(GuiRecordTest, AnAbsolutePathInARecordStillLoads)
    {
        const Core::String arrow = GUI::GetCursorPath("Arrow.png");
        const Core::String elsewhere = "\\no\\such\\folder\\Arrow.png";
        EXPECT_EQ(GUI::ToRecordedPath(elsewhere), elsewhere);
        for (const Core::String& path : {arrow, elsewhere})
        {
            SCOPED_TRACE(path.c_str());
            TestRecords::Bytes record;
            record.U8(1).Str("GUI::Cursor").U32(1).Point(3, 4).Str(path.c_str());
            Core::MemoryFile file(record.data.data(), record.data.size());
            Core::SmartPtr<GUI::Cursor> cursor;
            Core::ReadSmartPointer(file, cursor);
            ASSERT_FALSE(file.HasReadError());
            ASSERT_TRUE(cursor);
            EXPECT_EQ(cursor->GetImagePath(), path);
            EXPECT_EQ(cursor->GetTexture()->GetFileName(), path);
        }

        BuildScene();
        const std::vector<uint8_t> relative = SaveRecord();
        const std::vector<uint8_t> absolute =
            TestRecords::ReplaceString(relative.data(), relative.size(), "Skins\\White.png",
                                       GUI::GetSkinFilePath("White.png").c_str());
        ASSERT_FALSE(absolute.empty());
        ASSERT_TRUE(LoadRecord(absolute));
        auto* main = dynamic_cast<GUI::Form*>(hud->FindForm("main"));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetPicture(), GUI::GetSkinFilePath("White.png"));
        // Saved again, it is relative like any other.
        EXPECT_FALSE(HoldsText(SaveRecord(), GUI::GetSkinsFolder()));
    }

    TEST_F(GuiRecordTest, EveryShortenedRecordFailsAndLeavesTheRootEmpty)
    {
        BuildScene();
        const std::vector<uint8_t> bytes = SaveRecord();
        // Held here, the pictures are not decoded again for every attempt.
        std::vector<Core::SmartPtr<Renderer::ITexture>> pictures;
        for (const char* skin : {"DefaultFormSkin", "DefaultButtonSkin", "DefaultRadioButtonSkin"})
            pictures.push_back(Renderer::GetTexture(GUI::GetSkinPath(skin) + ".png", false));
        for (const char* overlay : {"ComboDown.png", "ComboDownDisabled.png"})
            pictures.push_back(Renderer::GetTexture(GUI::GetOverlayPath(overlay), true));
        for (std::size_t length = 0; length < bytes.size(); length += 5)
        {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
            ASSERT_FALSE(LoadRecord(cut)) << length;
            ASSERT_TRUE(hud->GetControls().Empty()) << length;
            ASSERT_TRUE(hud->GetAttachedControls().empty()) << length;
            ASSERT_EQ(hud->GetFocusedControl(), nullptr) << length;
        }
        EXPECT_TRUE(LoadRecord(bytes));
        Frames(2);
    }

    // A control's font and skin and the painter's font are kept by name and
    // joined to their folders on load: a record naming one that would lead
    // out of its folder was not written here, and is refused.
    TEST_F(GuiRecordTest, ARecordNamingAFontOrSkinOutsideItsFolderIsRefused)
    {
        BuildScene();
        const std::vector<uint8_t> scene = SaveRecord();
        const std::vector<uint8_t> painter = RecordFocusing(nullptr);
        const struct
        {
            const char* place;
            const std::vector<uint8_t>& record;
            const char* name;
        } places[] = {
            {"a control's font", scene, "DefaultFont"},
            {"a control's skin", scene, "DefaultButtonSkin"},
            {"the painter's font", painter, "DefaultFont"},
        };
        for (const auto& place : places)
        {
            ASSERT_TRUE(LoadRecord(place.record)) << place.place;
            for (const char* name : {"..\\..\\Skins\\DefaultFormSkin", "../Fonts", "..", "."})
            {
                SCOPED_TRACE(std::string(place.place) + " " + name);
                const std::vector<uint8_t> patched =
                    TestRecords::ReplaceString(place.record.data(), place.record.size(), place.name, name);
                ASSERT_FALSE(patched.empty());
                EXPECT_FALSE(LoadRecord(patched));
                EXPECT_TRUE(hud->GetControls().Empty());
            }
        }
        EXPECT_TRUE(LoadRecord(scene));
        Frames(2);
    }

    // A record of one top-level control of the given class and no body.
    std::vector<uint8_t> RecordNaming(const char* className, uint32_t count = 1)
    {
        Core::MemoryFile file;
        file.WriteValue(count);
        file.WriteValue(uint8_t{1});
        Core::WriteString(file, className);
        file.WriteValue(uint32_t{1});
        for (int i = 0; i < 64; ++i)
            file.WriteValue(uint32_t{0});
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    TEST_F(GuiRecordTest, CountsAndClassNamesAreChecked)
    {
        const struct
        {
            const char* what;
            std::vector<uint8_t> bytes;
        } cases[] = {
            {"a class of another module", RecordNaming("Engine::Group")},
            {"the cursor manager, which is no part of a record", RecordNaming("GUI::CursorManager")},
            {"an unknown class", RecordNaming("GUI::Nothing")},
            {"a count larger than the bytes left", RecordNaming("GUI::Form", 1000000)},
        };
        for (const auto& c : cases)
        {
            EXPECT_FALSE(LoadRecord(c.bytes)) << c.what;
            EXPECT_TRUE(hud->GetControls().Empty()) << c.what;
        }
        EXPECT_NE(GUI::CursorManager::GetInstance(), nullptr);
        EXPECT_EQ(GUI::CursorManager::GetInstance(), hud->GetCursorManager());
    }

    TEST_F(GuiRecordTest, AStoredMousePositionOffTheDisplayIsHeldOnIt)
    {
        std::vector<uint8_t> bytes = SaveRecord();
        const float far[2] = {1e30f, -1e30f};
        std::memcpy(bytes.data() + bytes.size() - sizeof(far), far, sizeof(far));
        ASSERT_TRUE(LoadRecord(bytes));
        int x = -1, y = -1;
        mouse->GetClientPosition(x, y);
        EXPECT_EQ(x, Width - 1);
        EXPECT_EQ(y, 0);
    }

    class RogueButton : public GUI::Button
    {
    public:
        void PointParentAt(GUI::Control* control) { parent = control; }
    };

    // Controls come only through the root's record: one named in any other
    // object stream is a read error, and the stream lets go of it.
    TEST_F(GuiRecordTest, AControlInAPlainObjectStreamIsRefused)
    {
        BuildScene();
        Core::MemoryFile file;
        file.WriteObject(radioA);
        Core::Object* read = file.ReadObject();
        EXPECT_TRUE(file.HasReadError());
        EXPECT_NE(read, radioA);
        file.FinishRead();
    }

    TEST_F(GuiRecordTest, PointersThatDisagreeWithTheTreeFailTheRecord)
    {
        BuildScene();
        auto* rogue = new RogueButton();
        form->AddControl(rogue);
        rogue->PointParentAt(second);
        const std::vector<uint8_t> wrongParent = SaveRecord();
        rogue->PointParentAt(form);
        EXPECT_FALSE(LoadRecord(wrongParent));

        // A control, reached through user data, whose parent does not hold
        // it: the parent, once freed, would leave it pointing at freed memory.
        BuildScene();
        auto* stray = new RogueButton();
        form->SetUserData(stray);
        stray->PointParentAt(second);
        const std::vector<uint8_t> parentNotHolding = SaveRecord();
        stray->PointParentAt(nullptr);
        EXPECT_FALSE(LoadRecord(parentNotHolding));

        // A control the program holds outside the root may have the focus:
        // the root's record leaves it out, and loads.
        BuildScene();
        Core::SmartPtr<GUI::Control> loose(new GUI::Button());
        hud->SetFocusedControl(loose.Get());
        EXPECT_TRUE(LoadRecord(SaveRecord()));
        EXPECT_EQ(hud->GetFocusedControl(), nullptr);

        // A record whose focus names a control its lists do not hold.
        EXPECT_TRUE(LoadRecord(RecordFocusing(nullptr)));
        EXPECT_FALSE(LoadRecord(RecordFocusing(loose.Get())));
        EXPECT_EQ(hud->GetFocusedControl(), nullptr);
    }

    // A form's close button names the form as its parent as long as the form
    // lives, also once it has left the form's children: such records load,
    // and the button lets go of the form when the form is freed.
    TEST_F(GuiRecordTest, ACloseButtonOffItsFormsChildrenLoadsWithItsForm)
    {
        const struct
        {
            const char* what;
            void (*arrange)(GUI::Form& form, GUI::Form& second);
            int frames;  // after which the record is taken
        } cases[] = {
            {"the close button destroyed", [](GUI::Form& form, GUI::Form&) { form.GetCloseButton()->Destroy(); }, 2},
            {"the form destroyed, its close button the user data of another form",
             [](GUI::Form& form, GUI::Form& second) {
                 second.SetUserData(form.GetCloseButton());
                 form.Destroy();
             },
             1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            hud->Clear();
            BuildScene();
            c.arrange(*form, *second);
            Frames(c.frames);
            ASSERT_TRUE(LoadRecord(SaveRecord()));
            auto* main = dynamic_cast<GUI::Form*>(hud->FindForm("main"));
            ASSERT_NE(main, nullptr);
            const Core::SmartPtr<GUI::Button> close(main->GetCloseButton());
            EXPECT_EQ(close->GetParent(), main);
            EXPECT_EQ(main->FindControl("CloseCloseClose"), nullptr);
            Frames(2);
            if (hud->FindForm("main") == nullptr)
            {
                EXPECT_EQ(close->GetParent(), nullptr);
            }
        }
    }

    // A control's record lies inside the record of the control that names it
    // first. A chain of user data through more controls than a reader nests
    // records (Core::File::MaxObjectDepth) refuses the file it is written to
    // (a saved game holding it is not written) and is refused whole when it
    // is read; however long the chain, writing the record recurses no deeper
    // than reading it.
    TEST_F(GuiRecordTest, AChainOfUserDataDeeperThanAReaderNestsRefusesItsWriteAndItsLoad)
    {
        const struct
        {
            int length;
            bool loads;
        } chains[] = {{Core::File::MaxObjectDepth - 2, true}, {Core::File::MaxObjectDepth - 1, false}, {100000, false}};
        for (const auto& chain : chains)
        {
            SCOPED_TRACE(chain.length);
            hud->Clear();
            GUI::Control* last = AddForm(10, 10);
            last->SetName("head");
            for (int i = 0; i < chain.length; ++i)
            {
                auto* next = new GUI::Control(Math::Vector2D(0, 0), Math::Vector2D(10, 10));
                last->SetUserData(next);
                last = next;
            }
            Core::MemoryFile file;
            hud->Save(file);
            EXPECT_EQ(file.IsWriteRefused(), !chain.loads);
            EXPECT_EQ(LoadRecord(std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize())), chain.loads);
            EXPECT_EQ(hud->FindForm("head") != nullptr, chain.loads);
            Frame();
        }
    }

    class RogueForm : public GUI::Form
    {
    public:
        void SetTabStopIndices(int32_t current, int32_t previous)
        {
            currentTabStop = current;
            previousTabStop = previous;
        }
    };

    // A record may hold any tab stop index, since the tab stops it counted
    // may have gone before it was taken: Tab moves on from any of them to
    // the first tab stop.
    TEST_F(GuiRecordTest, TabMovesFromAnyTabStopIndexARecordHoldsToTheFirstTabStop)
    {
        for (const int32_t index : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -2, 2})
        {
            SCOPED_TRACE(index);
            hud->Clear();
            auto* rogue = new RogueForm();
            rogue->SetName("rogue");
            hud->AddForm(rogue);
            AddChild<GUI::Button>(rogue, 10, 10, 60, 20)->SetName("first");
            AddChild<GUI::Button>(rogue, 10, 40, 60, 20);
            Frame();
            rogue->SetTabStopIndices(index, index);
            ASSERT_TRUE(LoadRecord(SaveRecord()));
            TriggerKey(GUI::Control::TabKey);
            Frame();
            const GUI::Control* loaded = hud->FindForm("rogue");
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->GetCurrentTabStop(), 0);
            EXPECT_EQ(hud->GetFocusedControl(), loaded->FindControl("first"));
        }
    }
}
