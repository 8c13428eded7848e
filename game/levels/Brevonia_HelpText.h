#pragma once

// The help text of the how-to screen and of the pause panels' how-to text in
// all three playable levels: one string of 26 lines joined by line feeds,
// without a final one, that tells the one story of the game. The screen's and
// the panels' differ only in their first line.

// Lines 2 to 26.
#define BREVONIA_HELP_TEXT_BODY                                                                                  \
    "W or Space : JUMP\n"                                                                                        \
    "A  : To move left\n"                                                                                        \
    "D  : To move right\n"                                                                                       \
    "1 : Use Rapidfire Powerup (5secs)\n"                                                                        \
    "2 : Use Prayer Powerup (invulnerability 5 secs)\n"                                                          \
    "Mouse: Aim shot\n"                                                                                          \
    "\n"                                                                                                         \
    "Hold down the left mouse down to increase the power of your arrow.\n"                                       \
    "Release the button to release the arrow.\n"                                                                 \
    "\n"                                                                                                         \
    "Press the ESCAPE button to pause the game.\n"                                                               \
    "\n"                                                                                                         \
    "Herbs increase your HP. Red Herbs increase number of Lives.\n"                                              \
    "Quivers give 1 use of Rapidfire Powerup. Statues give 1 use of\n"                                           \
    "Prayer Powerup. *You cannot buy Prayers with gold\n"                                                        \
    "\n"                                                                                                         \
    "Lore:\n"                                                                                                    \
    "In 2055 Grandma Wren is the last of her kind.\n"                                                            \
    "With the world being globalised at every corner on the earth,\n"                                            \
    "her people's forest, Brevonia, is the last rainforest.\n"                                                   \
    "\n"                                                                                                         \
    "Pulpworks: An organization that prints paper and skins animals\n"                                           \
    "now wants to cut down the last remaining rainforest on the planet.\n"                                       \
    "It is up to you to help Grandma Wren save her home\n"                                                       \
    "and the last rainforest before they are destroyed."

namespace Brevonia::Content
{
    // The how-to screen's.
    inline constexpr const char* HelpText_Howto = "Press\n" BREVONIA_HELP_TEXT_BODY;
    // The playable levels' how-to panels.
    inline constexpr const char* HelpText_Panel = "Controls:\n" BREVONIA_HELP_TEXT_BODY;
}
