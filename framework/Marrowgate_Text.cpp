/*
 * Shows a string in the game world or on the HUD through an engine text node hung under the
 * object's own node. The string, font and HUD flag are kept in that text node, so the getters and
 * the writers ask it for them, while colour and opacity come from the object's fields and are
 * pushed over in UpdateRenderState. Each save or send method has a reader that must take the same
 * fields in the same order, after the base class's part.
 */
#include "Marrowgate_Text.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_RecordIO.h"

namespace Marrowgate
{
    namespace
    {
        // The string matches what GetClassName returns; change the two together.
        const Core::ClassRegistrar textRegistrar("Marrowgate::Text", &Text::Create);
    }

    Text::Text(const Core::String& text, const Core::String& fontPath)
        : textNode(MARROW_NEW Engine::Text(Core::UpToFirstZero(text), false))
    {
        textNode->SetFont(Engine::GetBitmapFont(fontPath));
        node->AddChild(textNode);
    }

    // The text node is cloned, not shared, so changing the copy's text leaves the source alone.
    // CallOnClone comes last, when the copy already has its text node attached.
    Text::Text(const Text& other) : GameObject(other), textNode(other.textNode->Clone())
    {
        node->AddChild(textNode);
        CallOnClone(other);
    }

    Text::~Text() = default;

    Core::Object* Text::Create()
    {
        return MARROW_NEW Text(Core::String(), Core::String());
    }

    void Text::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Text");
    }

    Text* Text::Clone() const
    {
        return MARROW_NEW Text(*this);
    }

    const char* Text::GetClassName() const
    {
        return "Marrowgate::Text";
    }

    int Text::GetSize() const
    {
        return static_cast<int>(sizeof(Text));
    }

    void Text::SetText(const Core::String& value)
    {
        textNode->SetText(Core::UpToFirstZero(value));
    }

    const Core::String& Text::GetText() const
    {
        return textNode->GetText();
    }

    void Text::SetHUDObject(bool on)
    {
        textNode->SetHudObject(on);
    }

    bool Text::IsHUDObject() const
    {
        return textNode->IsHudObject();
    }

    void Text::UpdateRenderState(float dt)
    {
        (void)dt;
        // Overwrites whatever was set on the node directly, so lasting changes belong in the
        // object's fields.
        textNode->SetColor(modulationColor);
        textNode->SetOpacity(opacity);
    }

    Core::String Text::FontPathFor(const Core::String& fontName)
    {
        // Folder and file share one name: "Title" gives "\Resources\Fonts\Title\Title" below the
        // game directory. That is why a record needs just the name.
        return GameAccess::GetDirectory() + "\\Resources\\Fonts\\" + fontName + "\\" + fontName;
    }

    void Text::Save(Core::File& file)
    {
        GameObject::Save(file);
        Core::WriteString(file, textNode->GetText());
        Core::SmartPtr<Engine::BitmapFont> font = textNode->GetFont();
        // Leaves out the directory, which Load rebuilds with FontPathFor; a node without a font
        // writes an empty name.
        Core::WriteString(file, font ? Core::GetFileName(font->GetName()) : Core::String());
        RecordIO::WriteFlag(file, textNode->IsHudObject());
    }

    void Text::Load(Core::File& file)
    {
        GameObject::Load(file);
        Core::String text = textNode->GetText();
        Core::ReadString(file, text);
        textNode->SetText(text);
        Core::String fontName;
        Core::ReadString(file, fontName);
        uint8_t hud = textNode->IsHudObject() ? 1 : 0;
        file.ReadValue(hud);
        // On a failed read the text has already been applied, but font, visibility and HUD flag
        // stay as they were.
        if (file.HasReadError())
            return;
        // The name comes from the file: it may not lead out of the fonts folder.
        if (RecordIO::IsPlainFileName(fontName))
            textNode->SetFont(Engine::GetBitmapFont(FontPathFor(fontName)));
        ReapplyVisibility();
        textNode->SetHudObject(hud != 0);
    }

    void Text::NetworkSave(Core::File& stream)
    {
        GameObject::NetworkSave(stream);
        Core::WriteString(stream, textNode->GetText());
    }

    void Text::NetworkLoad(Core::File& stream)
    {
        GameObject::NetworkLoad(stream);
        Core::String text = textNode->GetText();
        Core::ReadString(stream, text);
        textNode->SetText(text);
    }

    void Text::NetworkSyncSend(Core::File& stream)
    {
        GameObject::NetworkSyncSend(stream);
        // Unlike NetworkSave, this also sends the HUD flag, which the receiver reads as one byte,
        // nonzero meaning on.
        Core::WriteString(stream, textNode->GetText());
        RecordIO::WriteFlag(stream, textNode->IsHudObject());
    }

    void Text::NetworkSyncReceive(Core::File& stream)
    {
        GameObject::NetworkSyncReceive(stream);
        Core::String text = textNode->GetText();
        Core::ReadString(stream, text);
        textNode->SetText(text);
        uint8_t hud = textNode->IsHudObject() ? 1 : 0;
        stream.ReadValue(hud);
        textNode->SetHudObject(hud != 0);
    }
}
