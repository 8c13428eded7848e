// A copy a script makes with a kind's Clone entry belongs to nothing until
// the script places it. The game keeps it until the level ends and then lets
// go of it, so that copies a script drops are not lost for good (the leak
// checker counts them), while one a layer took lives as long as the layer
// holds it.

#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Marrowgate_Camera.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <lua.hpp>

#include <string>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;
    using ScriptCopies = MasterScriptGameFixture;

    std::string NameOf(lua_State* state, const char* global)
    {
        EXPECT_EQ(RunChunk(state, std::string("name = tostring((") + global + ":GetName()))"), "");
        lua_getglobal(state, "name");
        const std::string name = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        return name;
    }

    TEST_F(ScriptCopies, ACopyNoScriptPlacesLivesUntilItsLevelEnds)
    {
        Marrowgate::Layer* layer = game->GetCurrentLevel()->GetLayer(1);
        Marrowgate::GameObject* const sources[] = {
            new Marrowgate::Text("source", ""), new Marrowgate::Sprite(), new Marrowgate::ParticleSystem(),
            new Marrowgate::Camera(45.0f), new Marrowgate::Sound()};
        for (Marrowgate::GameObject* source : sources)
        {
            source->SetName(Core::String("source of ") + source->GetClassName());
            layer->AddGameObject(source);
        }
        game->Step();
        SetGlobal(state, "layer", layer);
        ASSERT_EQ(RunChunk(state, "kept = {}"), "");
        for (Marrowgate::GameObject* source : sources)
        {
            SCOPED_TRACE(source->GetClassName());
            SetGlobal(state, "source", source);
            ASSERT_EQ(RunChunk(state, "for i = 1, 20 do source:Clone() end "
                                      "unplaced = source:Clone() unplaced:SetName('unplaced') "
                                      "placed = source:Clone() placed:SetName('placed') layer:AddGameObject(placed)"),
                      "");
            game->Step();
            game->Step();
            EXPECT_EQ(NameOf(state, "unplaced"), "unplaced");
            EXPECT_EQ(NameOf(state, "placed"), "placed");
            Marrowgate::Layer::ObjectList named;
            layer->ListGameObjectsByName("placed", named);
            EXPECT_EQ(named.size(), 1u);
            ASSERT_EQ(RunChunk(state, "layer:RemoveGameObject(placed)"), "");
            game->Step();
            EXPECT_EQ(NameOf(state, "placed"), "nil");
            EXPECT_EQ(NameOf(state, "unplaced"), "unplaced");
            ASSERT_EQ(RunChunk(state, "table.insert(kept, unplaced)"), "");
        }

        game->GoToLevel(1);
        game->Step();
        for (std::size_t i = 0; i < std::size(sources); ++i)
            EXPECT_EQ(NameOf(state, ("kept[" + std::to_string(i + 1) + "]").c_str()), "nil") << i;
    }
}
