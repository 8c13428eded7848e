/*
 * Shows an image at the mouse and remembers which cursor is current. Control::UpdateCursor hands a
 * control's cursor to the manager, whose Update passes the mouse position to Cursor::Draw, and
 * that queues the image with the painter. The manager constructed last is the global one. Both
 * classes are registered by name with a factory, and Load then fills the object the factory made.
 */
#include "Gui_Cursor.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Gui_Display.h"
#include "Gui_Graphics.h"
#include "Gui_RecordIO.h"

namespace GUI
{
    namespace
    {
        const Core::ClassRegistrar cursorRegistrar("GUI::Cursor", &Cursor::Create);
        const Core::ClassRegistrar managerRegistrar("GUI::CursorManager", &CursorManager::Create);
    }

    CursorManager* CursorManager::instance = nullptr;

    Cursor::Cursor(const Core::String& path) : imagePath(path)
    {
        if (!path.empty())
            texture = Renderer::GetTexture(path, true);
        context = MARROW_NEW Engine::TextRenderContext();
    }

    Cursor::~Cursor() = default;

    Core::Object* Cursor::Create() { return MARROW_NEW Cursor(Core::String()); }

    void Cursor::Draw(const Math::Point2D& mouse, float dt)
    {
        (void)dt;
        Graphics* painter = GetGraphics();
        if (painter == nullptr)
            return;
        painter->Reset();
        painter->SetDepth(Depth);
        // With the mouse at (100, 80) and a hot spot of (4, 28), the square starts at (96, 52).
        const TRectangle square(mouse.x - hotSpot.x, mouse.y - hotSpot.y, Side, Side);
        painter->DrawImage(*context, square, texture);
        painter->QueueImage(context);
    }

    void Cursor::Save(Core::File& file)
    {
        Math::WriteVector2D(file, hotSpot);
        RecordIO::WritePath(file, imagePath);
    }

    void Cursor::Load(Core::File& file)
    {
        Math::ReadVector2D(file, hotSpot);
        RecordIO::ReadPath(file, imagePath);
        if (file.HasReadError())
            return;
        texture = Renderer::GetTexture(imagePath, true);
        context = MARROW_NEW Engine::TextRenderContext();
    }

    CursorManager::CursorManager() { instance = this; }

    CursorManager::~CursorManager()
    {
        // A newer manager may have taken over the global pointer; destroying an older one must not
        // clear it.
        if (instance == this)
            instance = nullptr;
    }

    Core::Object* CursorManager::Create() { return MARROW_NEW CursorManager(); }

    CursorManager* CursorManager::GetInstance() { return instance; }

    void CursorManager::Save(Core::File& file) { file.WriteObject(current.Get()); }

    void CursorManager::Load(Core::File& file) { Core::ReadSmartPointer(file, current); }

    void CursorManager::Update(float dt)
    {
        if (current.Get() != nullptr)
            current->Draw(GetMousePosition(), dt);
    }
}
