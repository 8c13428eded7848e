// Holders a script keeps alive past their release (the game manages them
// while their level is left): game objects of every script kind and the
// level itself. A released holder has let go of its script for good, so
// RunScript starts none on it; under the leak checker a script started there
// would outlive the game.

#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Marrowgate_Text.h"

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    class ReleasedHolders : public MasterScriptGameFixture
    {
    protected:
        void SetUp() override
        {
            MasterScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            WriteScript("started = true\nfunction Constructor() end\n");
        }
    };

    TEST_F(ReleasedHolders, RunScriptStartsNoScriptOnAReleasedHolder)
    {
        Marrowgate::Level* level = game->GetCurrentLevel();
        auto* object = new Marrowgate::GameObject();
        auto* text = new Marrowgate::Text("kept", "");
        level->GetLayer(1)->AddGameObject(object);
        level->GetLayer(1)->AddGameObject(text);
        game->Step();
        const struct
        {
            const char* holder;
            Core::Object* object;
        } holders[] = {
            {"object", object},
            {"text", text},
            {"camera", Find(*game, "camera")},
            {"level", level},
        };
        SetGlobal(state, "game", game.get());
        for (const auto& holder : holders)
        {
            SetGlobal(state, holder.holder, holder.object);
            ASSERT_EQ(RunChunk(state, std::string("game:AddManagedObject(") + holder.holder + ", 'kept')"), "");
        }
        game->GoToLevel(1);
        game->Step();

        for (const auto& holder : holders)
        {
            SCOPED_TRACE(holder.holder);
            ASSERT_EQ(RunChunk(state, std::string(holder.holder) + ":SetScript('" + scriptName + "') " +
                                          holder.holder + ":RunScript()"),
                      "");
            EXPECT_EQ(holder.object->GetScript(), nullptr);
        }
        game->Step();
    }
}
