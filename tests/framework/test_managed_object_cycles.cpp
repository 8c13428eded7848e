// Holders whose running script makes them write their managed objects'
// records into their own: a level and a scripted game object. A holder
// never manages itself nor one that holds it: under the sanitizers a record
// that named its writer again recursed until the stack ran out, and two
// objects that held each other were never freed. The "Save" hooks of the
// records written run once the write has ended.

#include "test_script_fixture.h"

#include "Core_File.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Level.h"
#include "PAL_FileSystem.h"

#include <filesystem>
#include <fstream>

namespace
{
    // A game object whose record carries its running script, as one read
    // from a saved game does.
    class ScriptedObject : public Marrowgate::GameObject
    {
    public:
        explicit ScriptedObject(const Core::String& path)
        {
            hasScript = 1;
            scriptStarted = 1;
            script = LuaScript::CreateScript();
            script->SetGlobalObject("self", this);
            EXPECT_TRUE(script->RunFile(path));
        }

        std::size_t ManagedCount() const { return managedObjects.size(); }
    };

    using ManagedObjectCycles = ScriptFixture;

    TEST_F(ManagedObjectCycles, AHolderNeverManagesItselfNorOneThatHoldsIt)
    {
        const Core::String objectScript = WriteScript("managing.lua", "function Save() saves = (saves or 0) + 1 end\n");
        Core::SmartPtr<ScriptedObject> a = MARROW_NEW ScriptedObject(objectScript);
        Core::SmartPtr<ScriptedObject> b = MARROW_NEW ScriptedObject(objectScript);
        a->AddManagedObject(a.Get(), "itself");
        EXPECT_EQ(a->ManagedCount(), 0u);
        a->AddManagedObject(b.Get(), "b");
        b->AddManagedObject(a.Get(), "a");
        EXPECT_EQ(a->ManagedCount(), 1u);
        EXPECT_EQ(b->ManagedCount(), 0u);
        Core::MemoryFile record;
        a->Save(record);
        EXPECT_GT(record.GetSize(), 0u);
        EXPECT_EQ(Global(a->GetScript(), "saves"), "nil");
        record.EndWrite();
        EXPECT_EQ(Global(a->GetScript(), "saves"), "1");
        EXPECT_EQ(Global(b->GetScript(), "saves"), "1");

        const std::filesystem::path scripts =
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" / "Scripts";
        std::filesystem::create_directories(scripts);
        const std::string levelScript = "managing_level_" + std::to_string(::getpid()) + ".lua";
        std::ofstream(scripts / levelScript) << "function Constructor() end\n";
        Core::SmartPtr<Marrowgate::Level> level = MARROW_NEW Marrowgate::Level();
        level->SetScriptFileName(levelScript.c_str());
        level->RunScript();
        ASSERT_NE(level->GetScript(), nullptr);
        level->AddManagedObject(level.Get(), "itself");
        level->AddManagedObject(a.Get(), "a");
        Core::MemoryFile levelRecord;
        level->Save(levelRecord);
        EXPECT_GT(levelRecord.GetSize(), record.GetSize());

        level->ReleaseLayers();   // lets go of the managed objects
        a->Release();             // and a of b
        b->Release();
        std::filesystem::remove(scripts / levelScript);
    }
}
