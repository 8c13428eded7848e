// Script names come from saved games and network peers as well as from
// scripts: a name that climbs out of the game's scripts folder starts no
// script on any holder (a game object, a level), while a script in a
// subfolder of it still runs.

#include "test_script_fixture.h"

#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Level.h"
#include "PAL_FileSystem.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
    using ScriptNames = ScriptFixture;

    // Every holder is tried with every name. A holder's function sets the name, starts the script
    // and tells whether a usable one came of it.
    TEST_F(ScriptNames, ANameThatClimbsOutOfTheScriptsFolderStartsNoScript)
    {
        const std::filesystem::path resources =
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources";
        // The process id keeps the files of test runs going on side by side apart.
        const std::string stem = "names_" + std::to_string(::getpid());
        std::filesystem::create_directories(resources / "Scripts" / stem);
        // This script is real and lies just outside the Scripts folder, so a climbing name that
        // was followed would find something to run. Each stream is a temporary, closed and written
        // out by the end of its statement.
        std::ofstream(resources / (stem + ".lua")) << "function Constructor() end\n";
        std::ofstream(resources / "Scripts" / stem / "inside.lua") << "function Constructor() end\n";

        const struct
        {
            const char* holder;
            std::function<bool(const Core::String&)> runs;
        } holders[] = {
            {"game object",
             [](const Core::String& name) {
                 Core::SmartPtr<Marrowgate::GameObject> object = MARROW_NEW Marrowgate::GameObject();
                 object->SetScriptName(name);
                 object->StartScript(true);
                 // A holder with no script and one with an invalid script both count as not
                 // running.
                 const bool running = object->GetScript() != nullptr && !object->GetScript()->IsInvalid();
                 object->Release();
                 return running;
             }},
            {"level",
             [](const Core::String& name) {
                 Core::SmartPtr<Marrowgate::Level> level = MARROW_NEW Marrowgate::Level();
                 level->SetScriptFileName(name);
                 level->RunScript();
                 const bool running = level->GetScript() != nullptr && !level->GetScript()->IsInvalid();
                 level->ReleaseLayers();
                 return running;
             }},
        };
        // The fourth name goes down into a real subfolder and then up two levels:
        // Scripts/stem/../../stem.lua is the file beside Scripts. Both kinds of slash are tried.
        const struct
        {
            std::string name;
            bool runs;
        } names[] = {
            {stem + "\\inside.lua", true},
            {"..\\" + stem + ".lua", false},
            {"../" + stem + ".lua", false},
            {stem + "\\..\\..\\" + stem + ".lua", false},
            {"..", false},
        };
        for (const auto& holder : holders)
        {
            SCOPED_TRACE(holder.holder);
            for (const auto& name : names)
            {
                SCOPED_TRACE(name.name);
                EXPECT_EQ(holder.runs(name.name.c_str()), name.runs);
            }
        }
        // The names must be turned down without a request reaching boxes either.
        EXPECT_TRUE(boxes.GetRequests().empty());
        std::filesystem::remove(resources / (stem + ".lua"));
        // The subfolder still holds inside.lua, so it needs remove_all.
        std::filesystem::remove_all(resources / "Scripts" / stem);
    }
}
