// A copy of an object with a running script runs that script's chunk in a
// script of its own and hears "OnClone" with its source.

#include "test_script_fixture.h"

#include "Core_ScriptBinding.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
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

    // An object of a kind whose script is started as the text's above.
    template <class Kind>
    class Scripted : public Kind
    {
    public:
        template <class... Arguments>
        explicit Scripted(Arguments... arguments) : Kind(arguments...)
        {
            this->SetName("original");
        }

        void StartScriptFile(const Core::String& path)
        {
            this->hasScript = 1;
            this->scriptStarted = 1;
            this->script = LuaScript::CreateScript();
            this->script->SetGlobalObject("self", this);
            ASSERT_TRUE(this->script->RunFile(path));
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

    // The Clone entry of every scripted kind hands back the copy its constructor
    // made: the copy's script has run the chunk once, and what "OnClone"
    // set up stands.
    TEST_F(CloneScriptTest, TheCloneEntryLeavesTheCopyAsOnCloneMadeIt)
    {
        const Core::String path = WriteScript("entry.lua", "loaded = (loaded or 0) + 1\n"
                                                           "mark = 'top level'\n"
                                                           "function OnClone(source) mark = 'cloned' end\n");
        Core::SmartPtr<Scripted<Marrowgate::Sprite>> sprite = MARROW_NEW Scripted<Marrowgate::Sprite>();
        Core::SmartPtr<Scripted<Marrowgate::ParticleSystem>> particles =
            MARROW_NEW Scripted<Marrowgate::ParticleSystem>();
        Core::SmartPtr<ScriptedText> text = MARROW_NEW ScriptedText();
        Core::SmartPtr<Scripted<Marrowgate::Camera>> camera = MARROW_NEW Scripted<Marrowgate::Camera>(45.0f);
        const std::pair<const char*, Marrowgate::GameObject*> kinds[] = {
            {"sprite", sprite.Get()}, {"particles", particles.Get()}, {"text", text.Get()}, {"camera", camera.Get()}};
        sprite->StartScriptFile(path);
        particles->StartScriptFile(path);
        text->StartScriptFile(path);
        camera->StartScriptFile(path);
        for (const auto& [word, original] : kinds)
        {
            SCOPED_TRACE(word);
            original->PushToScript(master);
            lua_setglobal(master, "original");
            ASSERT_EQ(luaL_dostring(master, "return original:Clone()"), 0) << lua_tostring(master, -1);
            Core::SmartPtr<Core::Object> copy = LuaBinding::ToEngineObject(master, -1);
            lua_settop(master, 0);
            auto* copied = dynamic_cast<Marrowgate::GameObject*>(copy.Get());
            ASSERT_NE(copied, nullptr);
            ASSERT_NE(copied->GetScript(), nullptr);
            EXPECT_EQ(Global(copied->GetScript(), "loaded"), "1");
            EXPECT_EQ(Global(copied->GetScript(), "mark"), "cloned");
            copied->Release();
            original->Release();
        }
    }
}
