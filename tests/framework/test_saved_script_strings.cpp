// Strings a script sets that a saved game keeps (texts, the names of game
// objects, controls, levels, layers, viewports and managed objects, a form's
// picture, a viewport's background), a string with a zero byte in it among
// them: a save of them loads as it was saved. A record keeps a string up to
// its first zero byte, so the object keeps no more of it either.

#include "script_game_fixture.h"
#include "saved_game_support.h"

#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Text.h"
#include "Marrowgate_Viewport.h"

#include <string>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    class SavedScriptStrings : public ScriptGameFixture
    {
    protected:
        // The objects of the running game as the script's globals: after a
        // load, those of the loaded game.
        void SetGlobals()
        {
            Marrowgate::Level* level = game->GetCurrentLevel();
            SetGlobal(state, "game", game.get());
            SetGlobal(state, "level", level);
            SetGlobal(state, "layer", level->GetLayer(1));
            SetGlobal(state, "viewport", level->GetViewport(0));
            SetGlobal(state, "text", Find(*game, "shown"));
            SetGlobal(state, "form", game->GetHUD()->GetForm(0));
        }
    };

    TEST_F(SavedScriptStrings, AStringWithAZeroByteLoadsAsItWasSaved)
    {
        auto* shown = new Marrowgate::Text("before", Marrowgate::Text::FontPathFor("Font2"));
        shown->SetName("shown");
        game->GetCurrentLevel()->GetLayer(1)->AddGameObject(shown);
        game->GetHUD()->AddForm(MARROW_NEW GUI::Form());
        game->Step();

        const char* const entries[] = {
            "text:SetText(value)",
            "form:SetText(value)",
            "form:SetName(value)",
            "form:SetPicture(value)",
            "level:SetName(value)",
            "layer:SetName(value)",
            "viewport:SetName(value)",
            "viewport:SetBackground(value)",
            "game:AddManagedObject(layer, value)",
            "level:AddManagedObject(layer, value)",
            "text:SetName(value)",
        };
        for (const char* entry : entries)
        {
            SCOPED_TRACE(entry);
            SetGlobals();
            ASSERT_EQ(RunChunk(state, std::string("value = 'kept\\0lost' ") + entry), "");
            const std::vector<uint8_t> saved = SavedBytes(*game);
            ASSERT_TRUE(LoadSavedBytes(*game, saved));
            EXPECT_TRUE(SavedBytes(*game) == saved);
            game->Step();
        }
    }
}
