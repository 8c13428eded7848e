#pragma once

// The pause set of a playable level as "level0" builds it (the overlay, the
// seven buttons, the how-to text and the pointer, at their built places), as
// rows for a level of a test's own or as a factory of such levels; with
// "level0"'s classes or with the lvl1 twins of "firstlevel". The level's
// camera must be of the set's camera class.

#include "PlayTest.h"

#include "Brevonia_HelpText.h"
#include "Brevonia_LevelContent.h"
#include "Marrowgate_Camera.h"

#include <vector>

namespace PlayTest
{
    struct PauseSet
    {
        const char* what;
        const char* camera;
        const char* picture;
        const char* resume;
        const char* mute;
        const char* menu;
        const char* fullScreen;
        const char* options;
        const char* howto;
        const char* returnButton;
        const char* text;
    };

    inline const PauseSet PauseClasses{"level0's classes", "CameraClass", "PauseClass", "Resumebutton",
                                       "Mutebutton", "Menubutton", "Fullscreen", "Optionbutton",
                                       "pausehowtoClass", "ReturnClass", "texthowtoClass"};
    inline const PauseSet PauseTwins{"firstlevel's twins", "CameraClassfirstlevel", "lvl1PauseClass",
                                     "lvl1Resumebutton", "lvl1Mutebutton", "lvl1Menubutton", "lvl1Fullscreen",
                                     "lvl1Optionbutton", "lvl1pausehowtoClass", "lvl1ReturnClass",
                                     "lvl1texthowtoClass"};

    inline std::vector<Brevonia::Content::ContentRow> PauseSetRows(const PauseSet& set)
    {
        using namespace Brevonia::Content;
        return {
            TextRow{.className = set.text, .name = "Instructions", .text = HelpText_Panel, .font = "Instruction",
                    .position = {-1331.0f, 132208.0f}, .z = 0.3f},
            SpriteRow{.className = set.picture, .name = "pausescreen", .animations = {&Sheet_Pausescreen},
                      .actor = 29, .opacity = 0.5f, .playing = false, .position = {-875.0f, 4043.0f}, .z = 0.1f},
            SpriteRow{.className = set.resume, .name = "resumesprite", .animations = {&Sheet_Resume}, .actor = 30,
                      .collision = &C3, .playing = false, .position = {-1224.0f, 2625.0f}, .z = 0.3f},
            SpriteRow{.className = set.mute, .name = "mutesprite", .animations = {&Sheet_Mute}, .actor = 31,
                      .collision = &C3, .playing = false, .position = {-1346.0f, 2844.0f}, .z = 0.3f},
            SpriteRow{.className = set.menu, .name = "mainmenusprite", .animations = {&Sheet_MAINMENU}, .actor = 32,
                      .collision = &C3, .playing = false, .position = {-945.0f, 2894.0f}, .z = 0.3f},
            SpriteRow{.className = set.fullScreen, .name = "toggleFS", .animations = {&Sheet_FullScreen},
                      .actor = 33, .collision = &C3, .playing = false, .position = {-475.0f, 2623.0f}, .z = 0.3f},
            SpriteRow{.className = set.options, .name = "optionsprite", .animations = {&Sheet_Options}, .actor = 34,
                      .collision = &C3, .playing = false, .position = {-540.0f, 2883.0f}, .z = 0.3f},
            SpriteRow{.className = set.howto, .name = "howtoplay", .animations = {&Sheet_HOWTO}, .actor = 35,
                      .collision = &C5, .playing = false, .position = {-773.0f, 381.0f}, .z = 0.3f},
            SpriteRow{.className = set.returnButton, .name = "Returnsprite", .animations = {&Sheet_Return},
                      .actor = 36, .collision = &C3, .playing = false, .position = {-813.0f, 2630.0f}, .z = 0.4f},
            SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = 37,
                      .collision = &C4, .playing = false, .position = {-1112.0f, 132412.0f}, .z = 1.0f},
        };
    }

    // Two levels of the same make holding the set, their cameras at (x, y),
    // so that the main-menu button's request for level 1 is taken.
    inline TestLevelFactory* PauseSetFactory(const PauseSet& set, float x, float y)
    {
        TestLevelFactory::TestLevel level;
        level.shape.cameraClass = set.camera;
        level.rows[1] = PauseSetRows(set);
        level.afterBuild = [x, y](MyLevelFactory& factory, Marrowgate::Level&) {
            for (Marrowgate::Camera* camera : factory.levelCameras)
            {
                if (camera != nullptr)
                    camera->SetPosition(x, y);
            }
        };
        auto* factory = MARROW_NEW TestLevelFactory();
        factory->AddLevel(level);
        factory->AddLevel(level);
        return factory;
    }
}
