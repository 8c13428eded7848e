// The menu: its music, the backdrop, the five menu buttons, the three buttons
// of the options panel (built off the screen), the keyboard highlight and the
// pointer.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

// The three buttons of the options panel (return, full screen, mute) start at x -1340 to -1067,
// far left of the five menu buttons, which lie between x -340 and 348. A row moved between those
// two ranges changes which set it appears with. The highlight starts at (-297, 266), almost on the
// start button at (-300, 260), and it is the one sprite here that leaves .playing at its default.
// The backdrop takes z -0.1 and the pointer 0.1, with the buttons at the default between them.
const ContentRow rows[] = {
    SoundRow{.className = "ambience", .name = "bgm", .file = "menu music.wav", .looping = true, .playAtOnce = true,
             .position = {-65.0f, -380.0f}},
    SpriteRow{.name = "menu", .animations = {&Sheet_MENU}, .actor = Actor::Menu, .collision = &C7, .playing = false,
              .position = {-113.0f, 53.0f}, .z = -0.1f},
    SpriteRow{.className = "StartClass", .name = "start", .animations = {&Sheet_PLAY}, .actor = Actor::PlayButton,
              .collision = &C2, .playing = false, .position = {-300.0f, 260.0f}},
    SpriteRow{.className = "HowtoClass", .name = "howto", .animations = {&Sheet_HOWTO}, .actor = Actor::HowToButton,
              .collision = &C2, .playing = false, .position = {0.0f, 260.0f}},
    SpriteRow{.className = "Exitclass", .name = "exit", .animations = {&Sheet_QUIT}, .actor = Actor::QuitButton,
              .collision = &C2, .playing = false, .position = {300.0f, 260.0f}},
    SpriteRow{.className = "mainReturnClass", .name = "returnbutton", .animations = {&Sheet_Return},
              .actor = Actor::ReturnButton, .collision = &C2, .playing = false, .position = {-1340.0f, 24.0f}},
    SpriteRow{.className = "mainFullscreen", .name = "mainFS", .animations = {&Sheet_FullScreen},
              .actor = Actor::FullScreenButton, .collision = &C2, .playing = false, .position = {-1067.0f, -11.0f}},
    SpriteRow{.className = "mainoptionClass", .name = "options", .animations = {&Sheet_Options},
              .actor = Actor::OptionsButton, .collision = &C2, .playing = false, .position = {-340.0f, -230.0f}},
    SpriteRow{.className = "mainmuteClass", .name = "mute", .animations = {&Sheet_Mute}, .actor = Actor::MuteButton,
              .collision = &C2, .playing = false, .position = {-1284.0f, -172.0f}},
    SpriteRow{.className = "CreditsButtonClass", .name = "creditsbutton", .animations = {&Sheet_CreditsBut},
              .actor = Actor::CreditsButton, .collision = &C2, .playing = false, .position = {348.0f, -230.0f}},
    SpriteRow{.className = "mainkeyboardinputclass", .name = "keyboardIn", .animations = {&Sheet_keyboardIn},
              .actor = Actor::KeyboardHighlight, .collision = &C2, .position = {-297.0f, 266.0f}},
    SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = Actor::Cursor,
              .collision = &C1, .playing = false, .position = {-1082.0f, -331.0f}, .z = 0.1f},
};
}

// The scene name and the two numbers identify this layer and match the file's own name; the table
// passed last has to be declared above.
BREVONIA_LAYER_TABLE(menu, 1, 1, rows)
