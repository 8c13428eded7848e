#include "Gui_HUD.h"

#include "Core_File.h"
#include "Internal_RenderQueue.h"

namespace GUI
{
    HUD* HUD::instance = nullptr;

    HUD::HUD()
    {
        instance = this;
    }

    HUD::~HUD()
    {
        if (instance == this)
            instance = nullptr;
    }

    HUD* HUD::GetInstance()
    {
        return instance;
    }

    void HUD::Update(float dt)
    {
        (void)dt;
    }

    void HUD::Draw()
    {
        if (Engine::RenderQueue* queue = Engine::GetRenderQueue())
            queue->DrawScreenObjects();
    }

    void HUD::Clear()
    {
        controls.clear();
        if (Engine::RenderQueue* queue = Engine::GetRenderQueue())
            queue->ClearScreenObjects();
    }

    void HUD::Save(Core::File& file)
    {
        file.WriteValue(static_cast<int32_t>(controls.size()));
        for (const Core::SmartPtr<Core::Object>& control : controls)
            file.WriteObject(control.Get());
    }

    bool HUD::Load(Core::File& file)
    {
        int32_t count = 0;
        if (!file.ReadValue(count) || count < 0 || static_cast<uint64_t>(count) > file.GetRemaining())
        {
            file.SetReadError();
            return false;
        }
        std::vector<Core::SmartPtr<Core::Object>> read;
        for (int32_t i = 0; i < count; ++i)
        {
            Core::Object* control = file.ReadObject();
            if (file.HasReadError())
                return false;
            read.emplace_back(control);
        }
        controls.insert(controls.end(), read.begin(), read.end());
        return true;
    }
}
