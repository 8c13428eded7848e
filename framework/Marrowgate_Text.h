#pragma once

// A game object that shows a string in a bitmap font under its node.

#include "Engine_Text.h"
#include "Marrowgate_GameObject.h"

namespace Marrowgate
{
    class Text : public GameObject
    {
    public:
        // fontPath has no extension: the font cache adds ".fbf" and ".png".
        Text(const Core::String& text, const Core::String& fontPath);
        Text(const Text& other);

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;     // "Text"
        ~Text() override;
        Text* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void NetworkSave(Core::File& stream) override;
        void NetworkLoad(Core::File& stream) override;
        void NetworkSyncSend(Core::File& stream) override;
        void NetworkSyncReceive(Core::File& stream) override;
        void UpdateRenderState(float dt) override;

        // Kept up to its first zero byte, all of it a saved game gives back.
        void SetText(const Core::String& value);
        const Core::String& GetText() const;
        void SetHUDObject(bool on);
        bool IsHUDObject() const;
        const Core::SmartPtr<Engine::Text>& GetTextNode() const { return textNode; }

        // The font's path rebuilt from its name below the game's folder.
        static Core::String FontPathFor(const Core::String& fontName);

    protected:
        Core::SmartPtr<Engine::Text> textNode;
    };
}
