// The first level's play field, in build order: tutorial texts, sounds,
// backdrop, the ground strip and the platforms with the pickups, enemies and
// templates among them, then the screen furniture, the archer and the cursor,
// and the particle systems last. Templates that the game's classes copy
// ("arrow", "fireball", the first "gold", the effects) and the screen
// furniture are parked away from the play field.

#include "Brevonia_AnimationSheets_firstlevel.h"
#include "Brevonia_HelpText.h"
#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;
using namespace Brevonia::Content::firstlevel;

// Builds a hint that stands at a fixed place in the level. It sets no class name, unlike the HP
// pop-ups and the pause panel's text, which are written out as full rows in the table because they
// need a class, another font or another z.
constexpr TextRow Tutorial(const char* name, const char* text, float x, float y)
{
    // The parameters are float because int variables inside these braces would be a narrowing
    // conversion, which does not compile; the whole numbers in the calls convert on the way in.
    return TextRow{.name = name, .text = text, .font = "Instruction", .position = {x, y}};
}

// Scenery: pictures only; the layer's static collision carries the ground.
constexpr SpriteRow Scenery(const char* name, const AnimationSheet& sheet, int32_t actor, float x, float y,
                            float z = 0.0f)
{
    // Neither a collision set nor physics is given here, so moving or adding a tile changes the
    // picture alone and the static collision has to be kept in step separately. The sheet is taken
    // by reference because its address goes into the row: it must be an object that outlives the
    // table, never a temporary.
    return SpriteRow{.name = name, .animations = {&sheet}, .actor = actor, .position = {x, y}, .z = z};
}

// The depth is a parameter because the skies do not share one value: the six from x 744 to 8233
// use -0.3, while the one at 9729 uses -0.2, the depth of the forest pictures. Neighbours lie
// about 1500 units apart, so a further sky to the right would go near x 11228.
constexpr SpriteRow Sky(float x, float y, float z) { return Scenery("sky", Sheet_SKYPAPER, Actor::SkyPaper, x, y, z); }
// Forest pictures stand about 1500 units apart at y 303, from x 749 to 9736, each nearly under the
// sky of the same column: 749 under 744, 9736 under 9729. A longer level needs one more of each.
constexpr SpriteRow Background(float x, float y)
{
    // The depth of -0.2 lies between the -0.3 of most skies and the default 0 of the tiles, with
    // the checkpoint at -0.1 in between.
    return Scenery("background", Sheet_background, Actor::Background, x, y, -0.2f);
}
// Tiles stand 47 to 50 units apart, for example 466, 515, 563, 612, and y drifts from 54 to 59
// along the level. The calls are not sorted by x: 758 comes before 612, and the stretch from x 26
// to 417 is listed much later in the table. Between x 5591 and 6468 there are no ground tiles; the
// platforms at 5781, 5961, 6136 and 6322 span that gap. Look through the whole table before taking
// a tile for missing.
constexpr SpriteRow Ground(float x, float y) { return Scenery("ground", Sheet_Grass, Actor::Grass, x, y); }
// One tile of a platform. A wider platform is a run of calls at the same height, 71 to 74 units
// apart: 1238, 1311, 1385 and 1458 at y 221 make one platform of four tiles. A call with no
// neighbour at its height, such as (2226, 267), is a platform one tile wide.
constexpr SpriteRow Platform(float x, float y)
{
    return Scenery("platform", Sheet_platform, Actor::PlatformTile, x, y);
}
// The small stand under a gold bar that is out of the archer's reach. Both calls are followed by a
// HeldGold at the same x and slightly higher: the holder at (4259, 392) carries the bar at (4259,
// 415), and the one at (6798, 608) the bar at (6798, 633).
constexpr SpriteRow Holder(float x, float y) { return Scenery("plat", Sheet_holder, Actor::Holder, x, y); }

// A picture of a key beside the tutorial text that mentions it, about 35 units to the left and 20
// to 25 higher: the D key at (385, 461) belongs to the text at (421, 438). Move the two together.
constexpr SpriteRow KeyHint(const char* name, const AnimationSheet& sheet, int32_t actor, float x, float y)
{
    // No depth is passed on, so hints share the default z with the tiles.
    return Scenery(name, sheet, actor, x, y);
}

// A gold bar resting on a holder; arrows knock it down.
constexpr SpriteRow HeldGold(float x, float y)
{
    // Held bars share the class, the name and the collision set C8 with the template bar, but use
    // physics set P5 where the template uses P6. Since the template is known as the first "gold"
    // in the table, these rows have to stay below it; a held bar listed earlier would take its
    // place as the first of that name.
    return SpriteRow{.className = "GoldClass", .name = "gold", .animations = {&Sheet_Gold}, .actor = Actor::Gold,
                     .collision = &C8, .physics = &P5, .position = {x, y}};
}

// Every ground enemy is named "enemy1", whatever its class.
constexpr SpriteRow Enemy(const char* className, float x, float y)
{
    // The class name is what sets enemies apart: four rows use Enemy1Class and one uses
    // Enemy3Class, with the same sheet, collision and physics. Place an enemy about 84 units above
    // the tile it stands on: y 355 goes with the platform tiles at y 271, and y 598 with those at
    // y 514. The flying enemy has its own sheet and collision set, so it is not built here.
    return SpriteRow{.className = className, .name = "enemy1", .animations = {&Sheet_Enemy}, .actor = Actor::Enemy,
                     .collision = &C14, .physics = &P4, .position = {x, y}};
}

// A button of the in-level pause set: stopped on its resting frame.
constexpr SpriteRow PanelButton(const char* className, const char* name, const AnimationSheet& sheet, int32_t actor,
                                const CollisionSet& collision, float x, float y)
{
    // The depth of 0.3 matches the panel's help text and lies above the pause screen at 0.1 and
    // below the cursor at 1.0, so a new panel item should keep within that range. The collision
    // set is a parameter because the how-to button uses C5 and the other six use C3. Like the
    // sheet, it is passed by reference and its address is kept in the row, so it has to outlive
    // the table.
    return SpriteRow{.className = className, .name = name, .animations = {&sheet}, .actor = actor,
                     .collision = &collision, .playing = false, .position = {x, y}, .z = 0.3f};
}

// The rapid-fire and prayer auras: a slow glow of turning particles.
constexpr ParticleRow Aura(const char* className, const char* name, const char* texture, float x, float y)
{
    // Both auras share every setting except class, name, texture and position, so a change here
    // alters the two of them. Where minimum and maximum are equal there is no spread: the emission
    // rate is 30, the speed 16, and alpha goes from 0.2 at the start to 0.1 at the end. Lifetime
    // and scale do vary, from 0.3 to 0.5 and from 0.8 to 1. The depth of -0.1 is below that of the
    // archer, at 0.1.
    return ParticleRow{.className = className, .name = name, .texture = texture, .count = 200, .size = 256,
                       .z = -0.1f, .position = {x, y}, .emissionRateMin = 30, .emissionRateMax = 30,
                       .particleStartingColorMin = {1, 1, 1, 0.2f}, .particleStartingColorMax = {1, 1, 1, 0.2f},
                       .particleEndingColorMin = {1, 1, 1, 0.1f}, .particleEndingColorMax = {1, 1, 1, 0.1f},
                       .particleLifeTimeMin = 0.3f, .particleLifeTimeMax = 0.5f, .particleSpeedMin = 16,
                       .particleSpeedMax = 16, .hasRotationSpeed = true, .particleDirection = 1,
                       .particleStartingScaleMin = {0.8f, 0.8f}, .particleStartingScaleMax = {1, 1},
                       .particleEndingScaleMin = {0.8f, 0.8f}, .particleEndingScaleMax = {1, 1}};
}

// A burst template: emits nothing until a class copies it as a burst.
constexpr ParticleRow Burst(const char* className, const char* name, const char* texture, float x, float y)
{
    // No emission rate is set here, so it keeps the row's default, in contrast to the auras.
    // Particles end with alpha 0 and shrink from a scale of 0.3 to 0.5 down to 0.05 to 0.1, so
    // they fade out rather than vanish at once. The explosion is written out in full in the table
    // because it needs a disk emitter, a larger count and size, and emission values of its own,
    // none of which this function takes.
    return ParticleRow{.className = className, .name = name, .texture = texture, .count = 60, .size = 256,
                       .position = {x, y}, .particleEndingColorMin = {1, 1, 1, 0},
                       .particleEndingColorMax = {1, 1, 1, 0}, .particleLifeTimeMin = 0.2f,
                       .particleLifeTimeMax = 0.5f, .particleSpeedMin = 16, .particleSpeedMax = 16,
                       .particleStartingScaleMin = {0.3f, 0.3f}, .particleStartingScaleMax = {0.5f, 0.5f},
                       .particleEndingScaleMin = {0.05f, 0.05f}, .particleEndingScaleMax = {0.1f, 0.1f}};
}

// Position in this list is build order, so a row is best added within its own group rather than at
// the end. Templates lie to the left of the first ground tile at x 26: the arrow at (-45, 31), the
// fireball at (-490, 66), the first gold bar at (-321, 205). Giving one of them a place inside the
// level would put the template itself on show. Fields inside a row must follow the order of their
// declaration, as C++ demands of designated initializers, so .collision comes before .physics and
// .position before .z.
const ContentRow rows[] = {
    // Tutorial texts, the HP pop-ups and the pause panel's help text.
    Tutorial("text0", "Press the 'D' key to move right", 421, 438),
    Tutorial("text1", "Press the 'W' key to jump", 944, 370),
    Tutorial("text2", "Press the 'A' key to move left", 422, 358),
    Tutorial("text3", "Hold the left click to power the arrows", 3595, 249),
    Tutorial("text4", "Shoot unreachable gold bars with the arrows to collect it", 4045, 439),
    Tutorial("text5", "Shoot the herbs for extra HP", 5084, 584),
    Tutorial("text6", "Shoot the quiver for the rapidfire power up!\n (Press 1 to activate)", 9698, 553),
    TextRow{.className = "HPfeedbackClass", .name = "HPfeedback", .text = "HP +1 !!", .font = "Font2",
            .position = {-331, 242}},
    TextRow{.className = "HPmaxfeedbackClass", .name = "HPmax", .text = "HP MAXED!!", .font = "Font2",
            .position = {-347, 293}},
    TextRow{.className = "lvl1texthowtoClass", .name = "Instructions", .text = HelpText_Panel, .font = "Instruction",
            .position = {-1315, -1660}, .z = 0.3f},
    // Sounds: the two loops play from the build on.
    SoundRow{.className = "SEclass", .name = "shot", .file = "Gun_DrawSelect_Weapon14_0.wav", .position = {-326, 392}},
    SoundRow{.className = "ambience", .name = "birds", .file = "Amb_Birds_ForestPark_0.wav", .looping = true,
             .playAtOnce = true, .position = {-154, 339}, .volume = 0.51f, .pitch = 1.04f},
    SoundRow{.className = "ambience", .name = "bgm", .file = "lvl1 music.wav", .looping = true, .playAtOnce = true},
    SoundRow{.className = "SEclass", .name = "archerhit", .file = "archer hit_0.wav"},
    SoundRow{.className = "SEclass", .name = "enemydestroy", .file = "enemy destroy explosion_0.wav",
             .position = {-125, -133836}},
    SoundRow{.className = "SEclass", .name = "bossdestroy", .file = "boss destroy EXPLOSION_0.wav",
             .position = {-68, -133898}},
    SoundRow{.className = "SEclass", .name = "fireball", .file = "FIRE.wav", .position = {-93, -8}},
    // The backdrop: a row of skies above a row of forest.
    Sky(8233, 1501, -0.3f), Sky(6734, 1500, -0.3f), Sky(5235, 1502, -0.3f),
    Sky(3737, 1502, -0.3f), Sky(2237, 1495, -0.3f), Sky(744, 1489, -0.3f),
    Background(9736, 303),
    Sky(9729, 1495, -0.2f),
    Background(749, 303), Background(2248, 303), Background(3744, 303), Background(5241, 303), Background(6738, 303),
    Background(8236, 303),
    SpriteRow{.className = "checkpointClass", .name = "checkpoint", .animations = {&Sheet_Checkpoint},
              .actor = Actor::Checkpoint, .collision = &C6, .playing = false, .position = {6586, 464}, .z = -0.1f},
    // The ground strip from x 466 on.
    Ground(466, 55), Ground(515, 55), Ground(563, 55), Ground(758, 55), Ground(612, 55), Ground(661, 55),
    Ground(711, 55), Ground(808, 55), Ground(857, 55), Ground(906, 55), Ground(954, 55), Ground(1149, 55),
    Ground(1003, 55), Ground(1052, 55), Ground(1102, 55), Ground(1197, 54), Ground(1246, 54), Ground(1295, 54),
    Ground(1343, 54), Ground(1538, 54), Ground(1392, 54), Ground(1441, 54), Ground(1491, 54), Ground(1588, 55),
    Ground(1637, 55), Ground(1686, 55), Ground(1734, 55), Ground(1929, 55), Ground(1783, 55), Ground(1832, 55),
    Ground(1882, 55), Ground(1979, 55), Ground(2028, 55), Ground(2077, 55), Ground(2125, 55), Ground(2320, 55),
    Ground(2174, 55), Ground(2223, 55), Ground(2273, 55), Ground(2368, 55), Ground(2417, 55), Ground(2466, 55),
    Ground(2514, 55), Ground(2709, 55), Ground(2563, 55), Ground(2612, 55), Ground(2662, 55), Ground(2759, 56),
    Ground(2808, 56), Ground(2857, 56), Ground(2905, 56), Ground(3100, 56), Ground(2954, 56), Ground(3003, 56),
    Ground(3053, 56), Ground(3150, 56), Ground(3199, 56), Ground(3248, 56), Ground(3296, 56), Ground(3491, 56),
    Ground(3345, 56), Ground(3394, 56), Ground(3444, 56), Ground(3539, 55), Ground(3588, 55), Ground(3637, 55),
    Ground(3685, 55), Ground(3880, 55), Ground(3734, 55), Ground(3783, 55), Ground(3833, 55), Ground(3930, 56),
    Ground(3979, 56), Ground(4028, 56), Ground(4076, 56), Ground(4271, 56), Ground(4125, 56), Ground(4174, 56),
    Ground(4224, 56), Ground(4321, 56), Ground(4370, 56), Ground(4419, 56), Ground(4467, 56), Ground(4662, 56),
    Ground(4516, 56), Ground(4565, 56), Ground(4615, 56), Ground(4711, 56), Ground(4760, 56), Ground(4809, 56),
    Ground(4857, 56), Ground(5052, 56), Ground(4906, 56), Ground(4955, 56), Ground(5005, 56), Ground(5102, 57),
    Ground(5151, 57), Ground(5200, 57), Ground(5248, 57), Ground(5443, 57), Ground(5297, 57), Ground(5346, 57),
    Ground(5396, 57), Ground(5493, 57), Ground(5542, 57), Ground(5591, 57), Ground(6614, 57), Ground(6468, 57),
    Ground(6517, 57), Ground(6567, 57), Ground(6664, 57), Ground(6713, 57), Ground(6762, 57), Ground(6810, 57),
    Ground(7005, 57), Ground(6859, 57), Ground(6908, 57), Ground(6958, 57), Ground(7053, 57), Ground(7102, 57),
    Ground(7151, 57), Ground(7199, 57), Ground(7394, 57), Ground(7248, 57), Ground(7297, 57), Ground(7347, 57),
    Ground(7444, 58), Ground(7493, 58), Ground(7542, 58), Ground(7590, 58), Ground(7785, 58), Ground(7639, 58),
    Ground(7688, 58), Ground(7738, 58), Ground(7835, 58), Ground(7884, 58), Ground(7933, 58), Ground(7981, 58),
    Ground(8176, 58), Ground(8030, 58), Ground(8079, 58), Ground(8129, 58), Ground(8224, 57), Ground(8273, 57),
    Ground(8322, 57), Ground(8370, 57), Ground(8565, 57), Ground(8419, 57), Ground(8468, 57), Ground(8518, 57),
    Ground(8615, 58), Ground(8664, 58), Ground(8713, 58), Ground(8761, 58), Ground(8956, 58), Ground(8810, 58),
    Ground(8859, 58), Ground(8909, 58), Ground(9006, 58), Ground(9055, 58), Ground(9104, 58), Ground(9152, 58),
    Ground(9347, 58), Ground(9201, 58), Ground(9250, 58), Ground(9300, 58), Ground(9444, 58), Ground(9493, 58),
    Ground(9541, 58), Ground(9736, 58), Ground(9590, 58), Ground(9639, 58), Ground(9689, 58), Ground(9786, 59),
    Ground(9835, 59), Ground(9884, 59), Ground(9932, 59), Ground(10127, 59), Ground(9981, 59), Ground(10030, 59),
    Ground(10080, 59), Ground(9395, 58), Ground(10177, 59), Ground(10226, 59), Ground(10275, 59), Ground(10323, 59),
    KeyHint("D", Sheet_d, Actor::KeyD, 385, 461),
    Ground(-242, -104), Platform(-257, -20),
    SpriteRow{.className = "GoldClass", .name = "gold", .animations = {&Sheet_Gold}, .actor = Actor::Gold,
              .collision = &C8, .physics = &P6, .position = {-321, 205}},
    SpriteRow{.className = "HerbClass", .name = "herb1", .animations = {&Sheet_Herb}, .actor = Actor::Herb,
              .collision = &C16, .physics = &P4, .position = {5205, 549}},
    SpriteRow{.className = "ArrowClass", .name = "arrow", .animations = {&Sheet_arrow}, .actor = Actor::Arrow,
              .collision = &C17, .physics = &P4, .position = {-45, 31}},
    SpriteRow{.className = "FireballClass", .name = "fireball", .animations = {&Sheet_Fireball},
              .actor = Actor::Fireball, .collision = &C13, .physics = &P4, .position = {-490, 66}},
    KeyHint("sprite0", Sheet_w, Actor::KeyW, 910, 394),
    Platform(1238, 221), Platform(1311, 221), Platform(1458, 221), Platform(1385, 221), Platform(1670, 300),
    Platform(1597, 300), Platform(1893, 389), Platform(1820, 389), Platform(2124, 476), Platform(2051, 476),
    Platform(2359, 552), Platform(2286, 552), Platform(2612, 476), Platform(2539, 476), Platform(2427, 362),
    Platform(2354, 362), Platform(2226, 267), Platform(2354, 169),
    KeyHint("sprite1", Sheet_a, Actor::KeyA, 387, 379),
    Enemy("Enemy1Class", 3764, 140),
    Platform(2915, 220), Platform(2986, 220), Platform(3128, 220), Platform(3057, 220), Platform(3199, 222),
    Platform(3270, 222), Platform(3341, 222), Platform(3412, 222),
    Holder(4259, 392),
    HeldGold(4259, 415),
    Platform(4815, 207), Platform(4886, 207), Platform(4957, 207), Platform(5124, 301), Platform(5195, 301),
    Platform(5266, 301), Platform(5439, 384), Platform(5510, 384), Platform(5581, 384), Platform(5781, 446),
    Platform(5961, 446),
    SpriteRow{.className = "Portal2Class", .name = "flag", .animations = {&Sheet_FLAG}, .actor = Actor::Flag,
              .collision = &C9, .position = {-155, 195}},
    Platform(6136, 446), Platform(6322, 446), Platform(6461, 369), Platform(6532, 369), Platform(6603, 369),
    Platform(6738, 271), Platform(6809, 271), Platform(6880, 271), Platform(6952, 271), Platform(7023, 271),
    Platform(7094, 271),
    Enemy("Enemy1Class", 7049, 355),
    Platform(7355, 200), Platform(7428, 200), Platform(8053, 206), Platform(7980, 206), Platform(8303, 296),
    Platform(8230, 296), Platform(8660, 157), Platform(8539, 373), Platform(8466, 373), Platform(8765, 450),
    Platform(8692, 450), Platform(8998, 514), Platform(8925, 514), Platform(9142, 514), Platform(9069, 514),
    Platform(9284, 414), Platform(9426, 323), Platform(9566, 225),
    Enemy("Enemy1Class", 9921, 143),
    Holder(6798, 608),
    HeldGold(6798, 633),
    Ground(26, 54), Ground(75, 54),
    Platform(1032, 167), Platform(1105, 167), Platform(4666, 162), Platform(4595, 162), Platform(2786, 154),
    Platform(7201, 149), Platform(8186, 146),
    Enemy("Enemy1Class", 9087, 598),
    Platform(9431, 162),
    Enemy("Enemy3Class", 9119, 144),
    Ground(124, 54), Ground(172, 54), Ground(367, 54), Ground(221, 54), Ground(270, 54), Ground(320, 54),
    Ground(417, 55),
    // The flying enemy, the totem, the screen furniture and the archer.
    SpriteRow{.className = "feclass", .name = "flyingenemyb", .animations = {&Sheet_FlyingEnemy},
              .actor = Actor::FlyingEnemy, .collision = &C13, .physics = &P4, .position = {10294, 387}},
    SpriteRow{.className = "TotemClass", .name = "totem", .animations = {&Sheet_TOTEM}, .actor = Actor::Totem,
              .collision = &C13, .physics = &P4, .position = {5557, 471}},
    SpriteRow{.name = "deathscreen", .animations = {&Sheet_DEATHSCREEN}, .actor = Actor::DeathScreen, .collision = &C1,
              .position = {-749, 1684}},
    SpriteRow{.className = "QuiverClass", .name = "quiver", .animations = {&Sheet_Quiver}, .actor = Actor::Quiver,
              .collision = &C8, .position = {9799, 497}},
    SpriteRow{.className = "lvl1PauseClass", .name = "pausescreen", .animations = {&Sheet_Pausescreen},
              .actor = Actor::PauseScreen, .opacity = 0.5f, .playing = false, .position = {665, -817}, .z = 0.1f},
    SpriteRow{.className = "ArcherClass", .name = "archer",
              .animations = {&Sheet_Idle, &Sheet_Walk, &Sheet_Jump, &Sheet_Hit, &Sheet_shoot, &Sheet_shootwalk},
              .actor = Actor::Archer, .collision = &C11, .physics = &P4, .position = {154, 201}, .animation = 1,
              .z = 0.1f},
    PanelButton("lvl1Menubutton", "mainmenusprite", Sheet_MAINMENU, Actor::MainMenuButton, C3, 595, -1966),
    PanelButton("lvl1Fullscreen", "toggleFS", Sheet_FullScreen, Actor::FullScreenButton, C3, 1065, -2237),
    PanelButton("lvl1ReturnClass", "Returnsprite", Sheet_Return, Actor::ReturnButton, C3, 727, -2230),
    PanelButton("lvl1Optionbutton", "optionsprite", Sheet_Options, Actor::OptionsButton, C3, 1000, -1977),
    PanelButton("lvl1Resumebutton", "resumesprite", Sheet_Resume, Actor::ResumeButton, C3, 316, -2235),
    PanelButton("lvl1Mutebutton", "mutesprite", Sheet_Mute, Actor::MuteButton, C3, 194, -2016),
    PanelButton("lvl1pausehowtoClass", "howtoplay", Sheet_HOWTO, Actor::HowToButton, C5, -757, -133487),
    SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = Actor::Cursor,
              .collision = &C4, .playing = false, .position = {-127, -84}, .z = 1.0f},
    // Particle systems: the two power-up auras and three burst templates.
    Aura("AuraEffect", "aura", "aura2.png", -176, 49),
    Aura("PrayerEffect", "Prayer", "aura00.png", -175, -4),
    Burst("ArrowEffect", "arrowdestroy", "arrow1.png", -30, -65),
    ParticleRow{.className = "explosionEffect", .name = "explosion", .emitter = EmitterKind::Disk, .diskRadius = 70,
                .texture = "EXPLOSION.png", .count = 100, .size = 512, .position = {-305, 70}, .emissionRateMin = 2,
                .emissionRateMax = 0, .particleStartingColorMax = {1, 1, 1, 0}, .particleEndingColorMin = {1, 1, 1, 0},
                .particleEndingColorMax = {1, 1, 1, 0}, .particleLifeTimeMin = 0.2f, .particleLifeTimeMax = 2,
                .particleSpeedMin = 18, .particleSpeedMax = 5, .particleStartingScaleMin = {0.3f, 0.3f},
                .particleStartingScaleMax = {0.5f, 0.5f}, .particleEndingScaleMin = {0.05f, 0.05f},
                .particleEndingScaleMax = {0.1f, 0.1f}},
    Burst("FireballEffect", "fireballdestroy", "Fireball0.png", -354, -26),
};
}

// Stands outside the unnamed namespace, which keeps the table and its helpers local to this file,
// so the name rows can be used again in the other layer files. The numbers 7 and 1 tell this play
// field from the HUD, which is layer 0 of the same scene.
BREVONIA_LAYER_TABLE(firstlevel, 7, 1, rows)
