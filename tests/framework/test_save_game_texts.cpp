// Saved games of texts in states a level seldom has: a HUD text longer than
// any layout, one holding every byte value, one without text or font, one
// over a font that does not exist, one whose colour, opacity and scale are
// no numbers, one asked to end, one taken out of its layer but still held,
// one the game manages, one added before the first frame. Each scene is
// saved to a file and loaded in the process that saved it and in a fresh
// one; a loaded game runs a few frames, is loaded again and saved at once,
// which must give the file's bytes back.

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Text.h"

#include <limits>
#include <string>

namespace
{
    using namespace GameTest;

    // A text of layer 1 in the font of that name below the fonts folder,
    // or in none.
    Marrowgate::Text* AddSavedText(TestGame& game, const std::string& words, const char* font, const char* name)
    {
        auto* text = new Marrowgate::Text(Core::String(std::string_view(words)),
                                          font != nullptr ? Marrowgate::Text::FontPathFor(font) : Core::String());
        text->SetName(name);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(text);
        game.Step();
        return text;
    }

    std::string EveryByte()
    {
        std::string bytes;
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
        return bytes;
    }

    std::vector<SavedScene> TextScenes()
    {
        constexpr float noNumber = std::numeric_limits<float>::quiet_NaN();
        return {
            {"a HUD text longer than any layout, ending in line breaks and a tab",
             [](TestGame& game, HeldObjects&) {
                 AddSavedText(game, std::string(70000, 'w') + "\n\r\t", "Font2", "long")->SetHUDObject(true);
             }},
            {"a text holding every byte value",
             [](TestGame& game, HeldObjects&) { AddSavedText(game, EveryByte(), "DefaultFont", "bytes"); }},
            {"a text without text or font",
             [](TestGame& game, HeldObjects&) { AddSavedText(game, "", nullptr, "empty"); }},
            {"a text over a font that does not exist",
             [](TestGame& game, HeldObjects&) { AddSavedText(game, "x", "NoSuchFont", "missing"); }},
            {"a text whose colour, opacity and scale are no numbers",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::Text* text = AddSavedText(game, "x", "Font2", "unfit");
                 text->SetOpacity(noNumber);
                 text->SetModulationColor(Math::Color(noNumber, noNumber, 1e38f, -1.0f));
                 text->SetScale(noNumber, 1e38f);
                 game.Step();
             }},
            {"a text asked to end",
             [](TestGame& game, HeldObjects&) { AddSavedText(game, "bye", "Font2", "ending")->Destroy(); }},
            {"a text taken out of its layer but still held",
             [](TestGame& game, HeldObjects& held) {
                 Marrowgate::Text* text = AddSavedText(game, "held", "Font2", "held");
                 held.emplace_back(text);
                 game.GetCurrentLevel()->GetLayer(1)->RemoveGameObject(text);
                 game.Step();
             }},
            {"a text the game manages",
             [](TestGame& game, HeldObjects&) {
                 game.AddManagedObject(new Marrowgate::Text("managed", Marrowgate::Text::FontPathFor("Font3")),
                                       "managedText");
             }},
            {"a text added before the first frame",
             [](TestGame& game, HeldObjects&) {
                 game.GetCurrentLevel()->GetLayer(0)->AddGameObject(
                     new Marrowgate::Text("first", Marrowgate::Text::FontPathFor("Font3")));
             },
             true},
        };
    }

    using TextSavesTest = SavedScenesFixture;

    TEST_F(TextSavesTest, EachSceneLoadsAsItWasSavedHereTwiceAndInAFreshProcess)
    {
        CheckEachScene(TextScenes(), LoadedAsSaved);
    }
}
