// Code a game runs inside the GUI's walks (a control's OnEnabledChanged and
// OnOpacityChanged, a click handler, a screen object's Prepare) may change
// the tree, the queue or the root itself. Each row acts from inside the walk
// and checks whom the walk reached, what the tree holds after it and that the
// frames after it run.

#include "gui_fixture.h"

#include "Core_File.h"
#include "Engine_TextRenderContext.h"
#include "Renderer_BuiltInEffects.h"

#include <functional>
#include <ostream>

namespace
{
    using Names = std::vector<std::string>;

    class CodeInWalksTest;
    using Act = std::function<void(CodeInWalksTest&)>;

    // A control that writes its name down when told of a change, and acts
    // once when first told.
    class Told : public GUI::Control
    {
    public:
        Told(const char* controlName, Names& toldNames)
            : GUI::Control(Math::Vector2D(0, 0), Math::Vector2D(10, 10)), told(toldNames)
        {
            SetName(controlName);
        }

        void OnEnabledChanged() override { Tell(); }
        void OnOpacityChanged() override { Tell(); }

        Act act;
        CodeInWalksTest* test = nullptr;

    private:
        void Tell()
        {
            told.push_back(GetName().c_str());
            if (act)
                std::exchange(act, nullptr)(*test);
        }

        Names& told;
    };

    // A form that counts its own updates.
    class CountedForm : public GUI::Form
    {
    public:
        void OnUpdate(float) override { ++updates; }
        int updates = 0;
    };

    class CodeInWalksTest : public GuiTest::GuiFixture
    {
    public:
        // The rows act on the root and the queue from outside the fixture.
        using GuiTest::GuiFixture::FrameTime;
        using TestSupport::GuiRoot::hud;
        using TestSupport::GuiRoot::queue;

        // Form A holds b0, b1 (which holds b1child) and b2; form C is empty.
        void MakeTree()
        {
            a = AddForm(10, 10);
            a->SetName("a");
            c = AddForm(220, 10, 150, 100);
            for (const char* name : {"b0", "b1", "b2"})
                a->AddControl(Make(name));
            b1 = static_cast<Told*>(a->FindControl("b1"));
            b1->AddControl(Make("b1child"));
            Frame();
        }

        Told* Make(const char* name)
        {
            auto* control = new Told(name, told);
            control->test = this;
            return control;
        }

        Names ChildNames(const GUI::Control* parent) const
        {
            Names names;
            for (const Core::SmartPtr<GUI::Control>& child : parent->GetChildren().Copy())
            {
                if (!parent->HoldsAsPart(child.Get()))  // a form's close button
                    names.push_back(child->GetName().c_str());
            }
            return names;
        }

        std::vector<uint8_t> SaveRecord()
        {
            Core::MemoryFile file;
            hud->Save(file);
            return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
        }

        GUI::Form* a = nullptr;
        GUI::Form* c = nullptr;
        Told* b1 = nullptr;
        Names told;
        std::vector<uint8_t> record;
    };

    // ----------------------------------------------------- the subtree walk

    enum class Change
    {
        Enabled,
        Opacity
    };

    struct SubtreeRow
    {
        const char* name;
        Act act;  // run by b1 when first told
        Names told;
        // What the tree holds after the walk; the root is there unless the
        // row destroyed it.
        std::function<void(CodeInWalksTest&)> check;
    };

    void PrintTo(const SubtreeRow& row, std::ostream* out) { *out << row.name; }

    class SubtreeWalk : public CodeInWalksTest, public testing::WithParamInterface<std::tuple<SubtreeRow, Change>>
    {
    };

    TEST_P(SubtreeWalk, TheWalkToldWhatTheSubtreeHeldAndStillHoldsAndTheFramesGoOn)
    {
        const auto& [row, change] = GetParam();
        MakeTree();
        record = SaveRecord();
        b1->act = row.act;
        auto tell = [change = change](GUI::Control& form, bool on) {
            if (change == Change::Enabled)
                form.SetEnabled(on);
            else
                form.SetOpacity(on ? 1.0f : 0.5f);
        };
        tell(*a, false);
        EXPECT_EQ(told, row.told);
        if (hud == nullptr)
            hud = std::make_unique<GUI::HUD>();
        row.check(*this);
        Frames(3);
    }

    const Names toldAll{"b0", "b1", "b1child", "b2"};

    const SubtreeRow subtreeRows[] = {
        {"AddsAChildToItsParent", [](CodeInWalksTest& t) { t.a->AddControl(t.Make("added")); }, toldAll,
         [](CodeInWalksTest& t) {
             EXPECT_EQ(t.ChildNames(t.a), (Names{"b0", "b1", "b2", "added"}));
             // The next change reaches the child added.
             t.told.clear();
             t.a->SetEnabled(true);
             EXPECT_EQ(t.told, (Names{"b0", "b1", "b1child", "b2", "added"}));
         }},
        {"MovesItselfToAnotherForm", [](CodeInWalksTest& t) { t.c->AddControl(t.b1); }, toldAll,
         [](CodeInWalksTest& t) {
             EXPECT_EQ(t.ChildNames(t.a), (Names{"b0", "b2"}));
             EXPECT_EQ(t.ChildNames(t.c), Names{"b1"});
             EXPECT_EQ(t.b1->GetParent(), t.c);
         }},
        {"MovesASiblingToAnotherForm", [](CodeInWalksTest& t) { t.c->AddControl(t.a->FindControl("b2")); },
         {"b0", "b1", "b1child"},
         [](CodeInWalksTest& t) {
             EXPECT_EQ(t.ChildNames(t.a), (Names{"b0", "b1"}));
             EXPECT_EQ(t.ChildNames(t.c), Names{"b2"});
         }},
        {"ClearsTheRoot", [](CodeInWalksTest& t) { t.hud->Clear(); }, toldAll,
         [](CodeInWalksTest& t) { EXPECT_TRUE(t.hud->GetControls().Empty()); }},
        {"LoadsAGuiRecord",
         [](CodeInWalksTest& t) {
             t.hud->Clear();
             Core::MemoryFile file(t.record.data(), t.record.size());
             EXPECT_TRUE(t.hud->Load(file));
         },
         toldAll,
         [](CodeInWalksTest& t) {
             ASSERT_EQ(t.hud->GetControls().Size(), 2u);
             const GUI::Control* loaded = t.hud->FindForm("a");
             ASSERT_NE(loaded, nullptr);
             EXPECT_NE(loaded, t.a);
             EXPECT_EQ(t.ChildNames(loaded), (Names{"b0", "b1", "b2"}));
         }},
        {"DestroysTheRoot", [](CodeInWalksTest& t) { t.hud.reset(); }, toldAll,
         [](CodeInWalksTest& t) { EXPECT_TRUE(t.hud->GetControls().Empty()); }},
    };

    INSTANTIATE_TEST_SUITE_P(Actions, SubtreeWalk,
                             testing::Combine(testing::ValuesIn(subtreeRows),
                                              testing::Values(Change::Enabled, Change::Opacity)),
                             [](const auto& info) {
                                 return std::string(std::get<0>(info.param).name) +
                                        (std::get<1>(info.param) == Change::Enabled ? "_Enabled" : "_Opacity");
                             });

    // -------------------------------------------------- the root's update

    class RootUpdate : public CodeInWalksTest
    {
    protected:
        // A click on a button of form A runs act.
        void ClickRunning(Act act)
        {
            a = AddForm(10, 10);
            auto* button = AddChild<GUI::Button>(a, 20, 20, 100, 30);
            clickAct = std::move(act);
            GUI::AddEventHandler(button->clickHandlers, this, &RootUpdate::OnClick);
            Click(60, 60);
        }

        void OnClick(GUI::Control*) { clickAct(*this); }

        Act clickAct;
    };

    TEST_F(RootUpdate, AClickHandlerThatDropsTheRootEndsTheUpdateAndANewRootRuns)
    {
        ClickRunning([](CodeInWalksTest& t) { t.hud.reset(); });
        EXPECT_EQ(hud, nullptr);
        EXPECT_EQ(GUI::HUD::GetInstance(), nullptr);
        hud = std::make_unique<GUI::HUD>();
        auto* form = new CountedForm();
        hud->AddForm(form);
        Frames(2);
        EXPECT_EQ(form->updates, 2);
    }

    TEST_F(RootUpdate, AFormAddedByAClickHandlerIsUpdatedFromTheNextFrameOn)
    {
        CountedForm* added = nullptr;
        ClickRunning([&added](CodeInWalksTest& t) {
            added = new CountedForm();
            t.hud->AddForm(added);
        });
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->updates, 0);
        Frames(2);
        EXPECT_EQ(added->updates, 2);
        EXPECT_EQ(hud->GetControls().Size(), 2u);
    }

    TEST_F(RootUpdate, AClickHandlerThatClearsTheRootLeavesItEmptyAndRunning)
    {
        ClickRunning([](CodeInWalksTest& t) { t.hud->Clear(); });
        EXPECT_TRUE(hud->GetControls().Empty());
        EXPECT_TRUE(hud->GetAttachedControls().empty());
        auto* form = new CountedForm();
        hud->AddForm(form);
        Frames(2);
        EXPECT_EQ(form->updates, 2);
    }

    // ------------------------------------------------------- the draw pass

    // A screen object queued ahead of the GUI's own, whose Prepare acts once.
    class Acting : public Engine::TextRenderContext
    {
    public:
        Acting() { effect = Renderer::CreateTextEffect(); }

        void Prepare() override
        {
            ++prepared;
            if (act)
                std::exchange(act, nullptr)();
        }

        std::function<void()> act;
        int prepared = 0;
    };

    struct PassRow
    {
        const char* name;
        std::function<void(CodeInWalksTest&, Acting& extra)> act;
        bool buttonDrawn;       // in the pass the object acted in
        int extraPrepared;      // the object the act queued, after the pass
        bool queuedAfter;       // anything left queued for the next pass
        bool rootAfter;         // the root still has its form
        int extraPreparedNext;  // the object the act queued, after the next pass
    };

    void PrintTo(const PassRow& row, std::ostream* out) { *out << row.name; }

    class DrawPass : public CodeInWalksTest, public testing::WithParamInterface<PassRow>
    {
    protected:
        // The button's face, focused (the form's first tab stop), clear of
        // the cursor: the form at (20, 20), the button at (48, 48) to (148, 78).
        static constexpr int FaceX = 130;
        static constexpr int FaceY = 54;

        Rgb Face() { return context->Pixel(FaceX, FaceY); }

        // A pass with the object queued ahead of what the update queued.
        void DrawWith(const Core::SmartPtr<Acting>& first)
        {
            context->Get().Clear(Math::Color(0, 0, 0, 1), 1.0f, 0);
            if (first.Get() != nullptr)
                queue->AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(first));
            hud->Draw();
        }
    };

    TEST_P(DrawPass, APrepareThatChangesTheQueueOrTheRootLeavesThePassWholeAndTheNextDrawn)
    {
        const PassRow& row = GetParam();
        GUI::Form* form = AddForm(20, 20, 300, 200);
        AddChild<GUI::Button>(form, 20, 20, 100, 30);
        MoveMouse(360, 260);
        Frames(2);
        DrawWith({});
        ASSERT_TRUE(Near(Face(), 70, 110, 170)) << Show(Face());

        Frame();
        Core::SmartPtr<Acting> acting(new Acting());
        Core::SmartPtr<Acting> extra(new Acting());
        acting->depth = -1.0f;
        acting->act = [this, &row, &extra] { row.act(*this, *extra); };
        DrawWith(acting);
        EXPECT_EQ(acting->prepared, 1);
        EXPECT_EQ(Near(Face(), 70, 110, 170), row.buttonDrawn) << Show(Face());
        EXPECT_EQ(extra->prepared, row.extraPrepared);
        EXPECT_EQ(Queued().empty(), !row.queuedAfter);
        EXPECT_EQ(hud->GetControls().Size(), row.rootAfter ? 1u : 0u);

        // The next frame draws what the root holds then.
        Frame();
        DrawWith({});
        EXPECT_EQ(Near(Face(), 70, 110, 170), row.rootAfter) << Show(Face());
        EXPECT_EQ(acting->prepared, 1);
        EXPECT_EQ(extra->prepared, row.extraPreparedNext);
        EXPECT_TRUE(Queued().empty());
    }

    const PassRow passRows[] = {
        {"QueuesAnObject",
         [](CodeInWalksTest& t, Acting& extra) { t.queue->AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(&extra)); },
         true, 0, true, true, 1},
        {"ClearsTheQueue", [](CodeInWalksTest& t, Acting&) { t.queue->ClearScreenObjects(); }, false, 0, false, true, 0},
        {"ClearsTheRoot", [](CodeInWalksTest& t, Acting&) { t.hud->Clear(); }, false, 0, false, false, 0},
        {"UpdatesTheRoot", [](CodeInWalksTest& t, Acting&) { t.hud->Update(CodeInWalksTest::FrameTime); }, true,
         0, true, true, 0},
    };

    INSTANTIATE_TEST_SUITE_P(Actions, DrawPass, testing::ValuesIn(passRows),
                             [](const testing::TestParamInfo<PassRow>& info) { return std::string(info.param.name); });

    TEST_F(DrawPass, APrepareThatDestroysTheQueueEndsThePassAndTheRootRunsWithoutOne)
    {
        GUI::Form* form = AddForm(20, 20, 300, 200);
        AddChild<GUI::Button>(form, 20, 20, 100, 30);
        MoveMouse(360, 260);
        Frames(2);
        Core::SmartPtr<Acting> acting(new Acting());
        acting->depth = -1.0f;
        acting->act = [this] { queue.reset(); };
        const Math::Matrix4x4 projection = context->Get().GetProjectionMatrix();
        DrawWith(acting);
        EXPECT_EQ(Engine::GetRenderQueue(), nullptr);
        // The pass gave the renderer back as it found it.
        EXPECT_EQ(context->Get().GetProjectionMatrix(), projection);
        Frames(2);
        hud->Draw();
        EXPECT_EQ(acting->prepared, 1);
    }
}
