#pragma once

// The animation sheets the level rows name: an image below
// "\Resources\Animations\", its grid, and one delay per frame (frames run
// left to right along each row of the grid, the rows counted from the
// image's bottom; cells after the last delay are not shown). The animation is named after the image without its extension. Two
// objects that show one image with other delays use two sheets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace Brevonia::Content
{
    struct AnimationSheet
    {
        static constexpr std::size_t MaxFrames = 32;

        constexpr AnimationSheet(const char* image, int32_t gridColumns, int32_t gridRows,
                                 std::initializer_list<float> frameDelays)
            : file(image), columns(gridColumns), rows(gridRows)
        {
            for (float delay : frameDelays)
            {
                if (frameCount < MaxFrames)
                    delays[frameCount++] = delay;
            }
        }

        // count frames of one delay.
        constexpr AnimationSheet(const char* image, int32_t gridColumns, int32_t gridRows, float delay,
                                 std::size_t count)
            : file(image), columns(gridColumns), rows(gridRows)
        {
            while (frameCount < count && frameCount < MaxFrames)
                delays[frameCount++] = delay;
        }

        const char* file;
        int32_t columns;
        int32_t rows;
        std::array<float, MaxFrames> delays{};
        std::size_t frameCount = 0;
    };

    // The opening screen.
    inline constexpr AnimationSheet Sheet_whitebg{"whitebg.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Marrowgate{"Marrowgate.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Corvask{"Corvask.png", 1, 1, {1.0f}};
    // The credits screen.
    inline constexpr AnimationSheet Sheet_Credits{"Credits.png", 1, 1, {1.0f}};

    // The menu: backdrop, buttons (frame 0 plain, frame 1 hover), keyboard
    // highlight; the pointer of every screen and level.
    inline constexpr AnimationSheet Sheet_MENU{"MENU.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_PLAY{"PLAY.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_HOWTO{"HOWTO.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_QUIT{"QUIT.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_Return{"Return.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_FullScreen{"FullScreen.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_Options{"Options.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_Mute{"Mute.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_CreditsBut{"CreditsBut.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_keyboardIn{"keyboardIn.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_cursor{"cursor.png", 5, 5, 0.045f, 25};
    // The pause panel of the playable levels (with the buttons above).
    inline constexpr AnimationSheet Sheet_Pausescreen{"Pausescreen.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Resume{"Resume.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_MAINMENU{"MAINMENU.png", 2, 1, {1.0f, 1.0f}};
    // The result screens.
    inline constexpr AnimationSheet Sheet_GameoverBG{"GameoverBG.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_LEVELCLEAR{"LEVELCLEAR.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Gameclear{"Gameclear.png", 1, 1, {1.0f}};
    // The shop: its buttons and its icons (the icons also on the HUD).
    inline constexpr AnimationSheet Sheet_Animation4{"Animation4.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_Animation5{"Animation5.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_Animation6{"Animation6.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_LIVES{"LIVES.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_LIVESUP{"LIVESUP.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Gold{"Gold.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Quiver{"Quiver.png", 1, 1, {1.0f}};
}
