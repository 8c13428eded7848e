// A copy of an object with a running script runs that script's chunk in a
// script of its own and hears "OnClone" with its source.

#include "test_script_fixture.h"

#include "Marrowgate_Text.h"

namespace
{
    // A text whose script is started from a file of the test's folder, as a
    // loaded object's script would be from the resource tree.
    class ScriptedText : public Marrowgate::Text
    {
    public:
        ScriptedText() : Text("source", Core::String()) { SetName("original"); }

        void StartScriptFile(const Core::String& path)
        {
            hasScript = 1;
            scriptStarted = 1;
            script = LuaScript::CreateScript();
            script->SetGlobalObject("self", this);
            ASSERT_TRUE(script->RunFile(path));
        }
    };

    using CloneScriptTest = ScriptFixture;

    TEST_F(CloneScriptTest, TheCopysOwnScriptHearsOnCloneWithTheSource)
    {
        Core::SmartPtr<ScriptedText> original = MARROW_NEW ScriptedText();
        original->StartScriptFile(WriteScript("probe.lua", "loaded = (loaded or 0) + 1\n"
                                                           "function OnClone(source)\n"
                                                           "  clonedFrom = source:GetName()\n"
                                                           "  self:SetName('copy')\n"
                                                           "end\n"));

        Core::SmartPtr<Marrowgate::GameObject> copy = original->Clone();
        LuaScript* script = copy->GetScript();
        ASSERT_NE(script, nullptr);
        ASSERT_NE(script, original->GetScript());
        EXPECT_FALSE(script->IsInvalid());
        EXPECT_EQ(Global(script, "loaded"), "1");
        EXPECT_EQ(Global(script, "clonedFrom"), "original");
        EXPECT_EQ(copy->GetName(), "copy");
        // The source and its script are left as they were.
        EXPECT_EQ(original->GetName(), "original");
        EXPECT_EQ(Global(original->GetScript(), "clonedFrom"), "nil");

        copy->Release();
        original->Release();
    }
}
