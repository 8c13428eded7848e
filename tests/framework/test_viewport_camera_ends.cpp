// A viewport holds its camera without a reference. Whatever ends the camera
// (the layer letting it go, or the last holder of a copy that never joined a
// layer), no viewport draws through it or hands it to a script afterwards:
// neither one of the level's viewports nor one held outside every level.
// Each route is arranged by a script, frames are run, the viewport is put
// back into the level and drawn; under AddressSanitizer a viewport still
// pointing at the freed camera shows at once.

#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Gui_Form.h"
#include "Gui_HUD.h"

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    struct CameraEnd
    {
        const char* route;
        const char* chunk;
    };

    // "vp" is the level's viewport, "camera" the level's camera, "keeper"
    // an object of the level and "form" a form of the GUI root.
    const CameraEnd cameraEnds[] = {
        {"a copy managed by an object that is destroyed",
         "local c = camera:Clone() vp:SetCamera(c) keeper:AddManagedObject(c, 'c') keeper:Destroy()"},
        {"a copy held as the user data of a form that is destroyed",
         "local c = camera:Clone() vp:SetCamera(c) form:SetUserData(c) form:Destroy()"},
        {"the level's camera destroyed while its viewport is held outside the level",
         "level:AddManagedObject(vp, 'v') level:RemoveViewport(vp) camera:Destroy()"},
        {"a copy in a layer destroyed while the viewport is held outside the level",
         "level:AddManagedObject(vp, 'v') level:RemoveViewport(vp) local c = camera:Clone() "
         "back:AddGameObject(c) vp:SetCamera(c) c:Destroy()"},
    };

    class ViewportCameraEnds : public ScriptGameFixture
    {
    protected:
        void SetUp() override
        {
            ScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            game->Step();
        }
    };

    TEST_F(ViewportCameraEnds, NoViewportKeepsACameraThatHasEnded)
    {
        for (const CameraEnd& end : cameraEnds)
        {
            SCOPED_TRACE(end.route);
            game->GoToLevel(game->GetCurrentLevelIndex() == 0 ? 1 : 0);
            game->Step();
            Marrowgate::Level* level = game->GetCurrentLevel();
            Core::SmartPtr<Marrowgate::Viewport> viewport = level->GetViewport(0);
            auto* keeper = new Marrowgate::GameObject();
            level->GetLayer(1)->AddGameObject(keeper);
            auto* form = new GUI::Form();
            ASSERT_TRUE(game->GetHUD()->AddForm(form));
            game->Step();
            SetGlobal(state, "level", level);
            SetGlobal(state, "vp", viewport.Get());
            SetGlobal(state, "camera", viewport->GetCamera());
            SetGlobal(state, "keeper", keeper);
            SetGlobal(state, "form", form);
            SetGlobal(state, "back", level->GetLayer(0));

            ASSERT_EQ(RunChunk(state, end.chunk), "");
            game->Step();
            game->Step();
            EXPECT_EQ(viewport->GetCamera(), nullptr);
            EXPECT_EQ(Answer(state, "vp:GetCamera()"), "");
            level->AddViewport(viewport);
            game->Step();
        }
    }
}
