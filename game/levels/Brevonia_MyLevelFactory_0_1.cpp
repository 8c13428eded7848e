// The play field of "level0", in build order (the comment is the row's
// place): pop-up texts, the how-to text and the sounds first, the scenery,
// platforms, enemies, pickups and the archer in between, the pause set and
// the cursor after every play-field object, the particle systems last. The
// templates that the game's classes copy (arrow, fireball, aura sphere, gold,
// gold chunk, red herb, the bursts) stand left of x 0, outside the play.

#include "Brevonia_AnimationSheets_level0.h"
#include "Brevonia_HelpText.h"
#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;
using namespace Brevonia::Content::level0;

// A pop-up text that the herbs show at the archer.
constexpr TextRow Popup(const char* className, const char* name, const char* text, const char* font, Point position)
{
    // No z is given, so the text takes TextRow's default, while the "Instructions" text of row 4
    // is written out in full to stand at 0.3. Rows 1 and 2 share class HPfeedbackClass and differ
    // in name, text and font, so the class name alone does not tell them apart.
    return {.className = className, .name = name, .text = text, .font = font, .position = position};
}

constexpr SoundRow Effect(const char* className, const char* name, const char* file, Point position)
{
    // Sets neither looping nor playAtOnce, so both keep SoundRow's defaults. The five rows made
    // here all use "SEclass" and are told apart by name, such as "shot" or "archerhit".
    return {.className = className, .name = name, .file = file, .position = position};
}

// A looping sound, playing from its build on.
constexpr SoundRow Ambience(const char* className, const char* name, const char* file, Point position)
{
    return {.className = className, .name = name, .file = file, .looping = true, .playAtOnce = true,
            .position = position};
}

// The five forest pictures stand 1500 apart, at x 750, 2250, 3750, 5250 and 6750, with y between
// 317 and 320. A further picture to the right would go at x 8250 to keep the step.
constexpr SpriteRow Forest(Point position)
{
    // -0.2 is the lowest z in the table, shared with the sky and the "direction" sign. The scenery
    // tiles and most of the other objects set behind the default use -0.1.
    return {.name = "background", .animations = {&Sheet_background}, .actor = Actor::Background, .position = position,
            .z = -0.2f};
}

// Used for two bands of five that repeat the forest's columns about 1200 and 2400 higher: above
// the forest at {750, 320} come skies at {751, 1520} and {750, 2720}. Changing the spacing of one
// band breaks the alignment with the other and with the forest below.
constexpr SpriteRow Sky(Point position)
{
    return {.name = "skypaper", .animations = {&Sheet_SKYPAPER}, .actor = Actor::SkyPaper, .position = position,
            .z = -0.2f};
}

// A platform tile is a picture only: the static geometry carries the archer.
constexpr SpriteRow Tile(const char* name, Point position, float z, float angle = 0.0f)
{
    // With no collision set and no physics here, moving a row moves the picture alone, and the
    // static geometry has to be changed to match. The tilt is used by rows 63 to 65 only: from x
    // 2896 to 3036 their y falls from 1338 to 1317, 21 over 140 or about 8.5 degrees, which the
    // angle of -8 follows. The z has no default, so each row states whether it stands at -0.1 or
    // at 0.
    return {.name = name, .animations = {&Sheet_platform}, .actor = Actor::PlatformTile, .position = position,
            .angle = angle, .z = z};
}

// Thirty of these form the ground from x 25 to 1465 at y 49 to 51, mostly 50 apart; the last step,
// from 1420 to 1465, is 45. One more stands apart at {-318, 213}. Rows 105 and 169 replace the
// default name with "platform" and "sprite4", so a search for "sprite0" does not cover the whole
// strip.
constexpr SpriteRow Grass(Point position, const char* name = "sprite0")
{
    // Unlike a platform tile, grass has a collision set of its own, but it gets no physics.
    return {.name = name, .animations = {&Sheet_Grass}, .actor = Actor::Grass, .collision = &C1, .position = position};
}

// The class name is what sets one moving platform apart from another, since name, sheet, actor,
// collision set and physics are fixed here. Rows 30 and 31 pass z -0.1 and the others stay at 0.
// All of them are called "moveplat", so the name cannot pick out a single one.
constexpr SpriteRow MovingPlatform(const char* className, Point position, float z = 0.0f)
{
    return {.className = className, .name = "moveplat", .animations = {&Sheet_movingplatform},
            .actor = Actor::MovingPlatform, .collision = &C10, .physics = &P1, .position = position, .z = z};
}

// These two constants are class names and not labels: the string goes into the row's className, so
// editing it changes the class that every travelator row using the constant asks for.
constexpr const char* PushRight = "Travelplat1Class";
constexpr const char* PushLeft = "Travelplat2Class";

// Pieces of one run are laid about 80 apart, so a run can be extended by adding 80 to x. The long
// floor at y 68 has 15 pieces from x 5937 to 7056: 5937 + 14 * 80 = 7057. It changes direction on
// the way, with PushLeft up to x 6736 and PushRight from 6816 on. The rows are not sorted by x, so
// check the whole group before adding a piece.
constexpr SpriteRow Travelator(const char* className, Point position)
{
    // Has a collision set but no physics, unlike a moving platform, which has both.
    return {.className = className, .name = "travelator", .animations = {&Sheet_TRAVELATOR}, .actor = Actor::Travelator,
            .collision = &C6, .position = position};
}

// Enemies, the boss and the projectile templates: a body without forces.
constexpr SpriteRow Hostile(const char* className, const char* name, const AnimationSheet& sheet, int32_t actor,
                            const CollisionSet* collision, Point position, float z = 0.0f)
{
    // The row keeps the address of the sheet, not a copy, so the sheet must outlive the table; an
    // object with static storage does. The collision set is left to the caller because it varies:
    // C13 for flyers, totems, the boss and the aura sphere, C9 for the fireball, and C14 or C15
    // for walkers.
    return {.className = className, .name = name, .animations = {&sheet}, .actor = actor, .collision = collision,
            .physics = &P1, .position = position, .z = z};
}

// Enemy1Class, Enemy2Class and Enemy3Class share one sheet and one actor, so the class name is the
// real difference between walkers. The object name is a weak guide: row 72 is an Enemy1Class
// walker named "platform", and it takes C15 where the other four take C14. A change meant for
// every walker belongs here, not in the rows.
constexpr SpriteRow Walker(const char* className, const char* name, Point position, const CollisionSet* collision,
                           float z = 0.0f)
{
    return Hostile(className, name, Sheet_Enemy, Actor::Enemy, collision, position, z);
}

// The four flyers have the same class, name, collision set and z, and differ in position only.
// Code that looks one up by "flyingenemy1" cannot say which of them it means.
constexpr SpriteRow Flyer(Point position)
{
    return Hostile("flyingenemy0Class", "flyingenemy1", Sheet_FlyingEnemy, Actor::FlyingEnemy, &C13, position, -0.1f);
}

// Row 74 passes z -0.1 and row 136 keeps 0. Both stand a little over 80 above their tiles: 661
// over tiles at 577 is 84, and 1259 over a tile at 1176 is 83. Moving those tiles means moving the
// totem by the same amount.
constexpr SpriteRow Totem(Point position, float z = 0.0f)
{
    return Hostile("TotemClass", "totem", Sheet_TOTEM, Actor::Totem, &C13, position, z);
}

// Makes five of the six HerbClass rows. Row 120 is written out because it uses C9, has no physics
// and is named "platform", so a change made here does not reach it.
constexpr SpriteRow Herb(Point position)
{
    return {.className = "HerbClass", .name = "herb1", .animations = {&Sheet_Herb}, .actor = Actor::Herb,
            .collision = &C16, .physics = &P1, .position = position};
}

// Shows its first frame until the archer reaches it.
constexpr SpriteRow Checkpoint(const char* name, Point position)
{
    // Each checkpoint stands 95 above the tile that it belongs to: 781 over the tile at {3836,
    // 686}, and 634 over the one at {5906, 539}. The names differ, "checkpoint1" and
    // "checkpoint2", so each can be found by name.
    return {.className = "checkpointClass", .name = name, .animations = {&Sheet_Checkpoint}, .actor = Actor::Checkpoint,
            .collision = &C6, .physics = &P1, .playing = false, .position = position, .z = -0.1f};
}

// A button of the pause panel; its class picks the frame.
constexpr SpriteRow PauseButton(const char* className, const char* name, const AnimationSheet& sheet, int32_t actor,
                                Point position)
{
    // The z of 0.3 puts the buttons above the pause screen, which is at 0.1, and below the cursor
    // at 1.0. Two more buttons are written out in the table because they differ from this pattern:
    // "howtoplay" needs C5 in place of C3, and "Returnsprite" stands at z 0.4. A change to the
    // common look or depth has to be repeated in those two rows.
    return {.className = className, .name = name, .animations = {&sheet}, .actor = actor, .collision = &C3,
            .playing = false, .position = position, .z = 0.3f};
}

// The bursts' common settings; the classes that copy one raise its rate.
constexpr ParticleRow Burst(const char* className, const char* name, const char* texture, uint32_t count, float size,
                            Point position)
{
    // Particles start as opaque white and end with alpha 0 while their scale drops from 0.3 to 0.5
    // down to 0.05 to 0.1, so they fade and shrink together. Equal minimum and maximum fix the
    // speed at 16; lifetime and scale keep a spread. The emission rate, emitter and z are not set
    // and keep ParticleRow's defaults. Explosion starts from this row too, so a new value here
    // also changes the explosion wherever it is not overridden there.
    return {.className = className,
            .name = name,
            .texture = texture,
            .count = count,
            .size = size,
            .position = position,
            .particleStartingColorMin = {1, 1, 1, 1},
            .particleStartingColorMax = {1, 1, 1, 1},
            .particleEndingColorMin = {1, 1, 1, 0},
            .particleEndingColorMax = {1, 1, 1, 0},
            .particleLifeTimeMin = 0.2f,
            .particleLifeTimeMax = 0.5f,
            .particleSpeedMin = 16.0f,
            .particleSpeedMax = 16.0f,
            .particleStartingScaleMin = {0.3f, 0.3f},
            .particleStartingScaleMax = {0.5f, 0.5f},
            .particleEndingScaleMin = {0.05f, 0.05f},
            .particleEndingScaleMax = {0.1f, 0.1f}};
}

// The power-up glows: faint particles turning about the archer.
constexpr ParticleRow Glow(const char* className, const char* name, const char* texture, Point position)
{
    // Equal minimum and maximum fix the emission rate at 30, the speed at 16 and both colours,
    // leaving lifetime and scale to vary. Alpha goes from 0.2 to 0.1, so a particle is still
    // faintly visible when it ends, whereas a burst fades out fully. The scale range of 0.8 to 1
    // is the same at start and end, so there is no general shrinking.
    return {.className = className,
            .name = name,
            .texture = texture,
            .count = 200,
            .size = 256.0f,
            .z = -0.1f,
            .position = position,
            .emissionRateMin = 30.0f,
            .emissionRateMax = 30.0f,
            .particleStartingColorMin = {1, 1, 1, 0.2f},
            .particleStartingColorMax = {1, 1, 1, 0.2f},
            .particleEndingColorMin = {1, 1, 1, 0.1f},
            .particleEndingColorMax = {1, 1, 1, 0.1f},
            .particleLifeTimeMin = 0.3f,
            .particleLifeTimeMax = 0.5f,
            .particleSpeedMin = 16.0f,
            .particleSpeedMax = 16.0f,
            .hasRotationSpeed = true,
            .particleDirection = 1,
            .particleStartingScaleMin = {0.8f, 0.8f},
            .particleStartingScaleMax = {1, 1},
            .particleEndingScaleMin = {0.8f, 0.8f},
            .particleEndingScaleMax = {1, 1}};
}

// Takes a Burst row and overwrites what differs, which is possible in a constexpr function because
// the row is a local that is finished before it is returned. Texture, count, size and position go
// in as arguments; the scales and the ending colours stay as Burst set them.
constexpr ParticleRow Explosion()
{
    ParticleRow row = Burst("explosionEffect", "explosion", "EXPLOSION0.png", 100, 512.0f, {-237, 292});
    // The radius on the next line belongs to this emitter kind, so the two are changed together.
    row.emitter = EmitterKind::Disk;
    row.diskRadius = 70.0f;
    row.emissionRateMin = 2.0f;
    row.particleStartingColorMax = {1, 1, 1, 0};
    // Burst's minimum of 0.2 stays, so lifetimes now range from 0.2 to 2.0, up to four times as
    // long as in the other bursts.
    row.particleLifeTimeMax = 2.0f;
    row.particleSpeedMin = 18.0f;
    row.particleSpeedMax = 5.0f;
    return row;
}

// Text, sound, sprite and particle rows share this one array, each converting to ContentRow. The
// order is the build order, so a new row belongs inside its group, and the numbers after it have
// to be raised by one. Names repeat across kinds of object: "platform" is used by many tiles but
// also by the walker of row 72, the grass of row 105 and the herb of row 120. An actor value is an
// index into the factory's collision actors, which are therefore made before any layer is filled.
const ContentRow rows[] = {
    Popup("HPfeedbackClass", "HPfeedback", "HP +1 !!", "Font2", {-104, 398}), // 1
    Popup("HPfeedbackClass", "Lifefeed", "Life +1 !!", "Font3", {-135, 463}), // 2
    Popup("HPmaxfeedbackClass", "HPmax", "HP MAXED!!", "Font3", {-177, 511}), // 3
    TextRow{.className = "texthowtoClass", .name = "Instructions", .text = HelpText_Panel, .font = "Instruction",
            .position = {-1331, 132208}, .z = 0.3f}, // 4
    Effect("SEclass", "shot", "Gun_DrawSelect_Weapon14.wav", {-408, 193}), // 5
    Ambience("ambience", "birds", "Amb_Birds_ForestPark.wav", {-230, 90}), // 6
    Ambience("ambience", "bgm", "lvl2 music.wav", {-160, -59}), // 7
    Effect("SEclass", "archerhit", "archer hit.wav", {-342, 18}), // 8
    Effect("SEclass", "enemydestroy", "enemy destroy explosion.wav", {-141, 32}), // 9
    Effect("SEclass", "bossdestroy", "boss destroy EXPLOSION.wav", {-84, -30}), // 10
    Effect("SEclass", "fireball", "FIRE_0.wav", {-245, -13}), // 11
    Forest({750, 320}), // 12
    Forest({2250, 320}), // 13
    Forest({3750, 318}), // 14
    Sky({3750, 1517}), // 15
    Sky({2251, 1514}), // 16
    Sky({5249, 1517}), // 17
    Forest({5250, 318}), // 18
    Forest({6750, 317}), // 19
    Sky({6749, 1517}), // 20
    Sky({751, 1520}), // 21
    SpriteRow{.name = "direction", .animations = {&Sheet_Sign}, .actor = Actor::Sign, .position = {3493, 1406},
              .z = -0.2f}, // 22
    Sky({750, 2720}), // 23
    Sky({2250, 2714}), // 24
    Sky({3750, 2717}), // 25
    Sky({5250, 2717}), // 26
    Sky({6750, 2716}), // 27
    Tile("sprite16", {1032, 389}, -0.1f), // 28
    Tile("sprite17", {1102, 389}, -0.1f), // 29
    MovingPlatform("Platform2Class", {1726, 388}, -0.1f), // 30
    MovingPlatform("Platform1Class", {1972, 388}, -0.1f), // 31
    Walker("Enemy1Class", "enemy3", {2275, 1153}, &C14, -0.1f), // 32
    Tile("platform", {3836, 686}, -0.1f), // 33
    Tile("platform", {3663, 800}, -0.1f), // 34
    Tile("platform", {3836, 906}, -0.1f), // 35
    Tile("platform", {4056, 906}, -0.1f), // 36
    Tile("platform", {4260, 906}, -0.1f), // 37
    Tile("platform", {4436, 1021}, -0.1f), // 38
    Tile("platform", {4260, 1137}, -0.1f), // 39
    Tile("platform", {4056, 1137}, -0.1f), // 40
    Tile("platform", {3836, 1137}, -0.1f), // 41
    Tile("platform", {3663, 1243}, -0.1f), // 42
    Tile("platform", {3836, 1357}, -0.1f), // 43
    Tile("platform", {4056, 1357}, -0.1f), // 44
    Tile("platform", {4260, 1357}, -0.1f), // 45
    Tile("platform", {287, 135}, -0.1f), // 46
    Tile("platform", {433, 200}, -0.1f), // 47
    Tile("platform", {502, 201}, -0.1f), // 48
    Tile("platform", {641, 285}, -0.1f), // 49
    Tile("platform", {710, 285}, -0.1f), // 50
    Tile("platform", {781, 286}, -0.1f), // 51
    Tile("platform", {462, 372}, -0.1f), // 52
    Tile("platform", {310, 448}, -0.1f), // 53
    Tile("platform", {5691, 724}, -0.1f), // 54
    Tile("platform", {5763, 724}, -0.1f), // 55
    Tile("platform", {247, 448}, -0.1f), // 56
    Tile("platform", {3466, 1311}, -0.1f), // 57
    Tile("platform", {3394, 1311}, -0.1f), // 58
    Tile("platform", {3323, 1311}, -0.1f), // 59
    Tile("platform", {3252, 1312}, -0.1f), // 60
    Tile("platform", {3179, 1312}, -0.1f), // 61
    Tile("platform", {3107, 1312}, -0.1f), // 62
    Tile("platform", {3036, 1317}, -0.1f, -8.0f), // 63
    Tile("platform", {2966, 1328}, -0.1f, -8.0f), // 64
    Tile("platform", {2896, 1338}, -0.1f, -8.0f), // 65
    Tile("platform", {2830, 1343}, -0.1f), // 66
    Tile("platform", {2763, 1343}, -0.1f), // 67
    Tile("platform", {2629, 1462}, -0.1f), // 68
    Tile("platform", {2780, 1567}, -0.1f), // 69
    Tile("platform", {2960, 1566}, -0.1f), // 70
    Tile("platform", {3174, 1566}, -0.1f), // 71
    Walker("Enemy1Class", "platform", {3345, 1395}, &C15, -0.1f), // 72
    Tile("platform", {2434, 1369}, -0.1f), // 73
    Totem({3633, 661}, -0.1f), // 74
    Flyer({2143, 1452}), // 75
    Flyer({4183, 1673}), // 76
    Flyer({2133, 715}), // 77
    Flyer({3930, 1672}), // 78
    SpriteRow{.className = "PortalClass", .name = "flag", .animations = {&Sheet_FLAG}, .actor = Actor::Flag,
              .collision = &C9, .physics = &P1, .position = {-553, 506}, .z = -0.1f}, // 79
    SpriteRow{.name = "danger", .animations = {&Sheet_Danger}, .actor = Actor::Danger, .position = {5788, 819},
              .z = -0.1f}, // 80
    Tile("platform", {178, 449}, -0.1f), // 81
    Tile("platform", {920, 201}, -0.1f), // 82
    Tile("platform", {990, 201}, -0.1f), // 83
    Tile("platform", {1200, 201}, -0.1f), // 84
    Tile("platform", {1130, 201}, -0.1f), // 85
    Tile("platform", {1060, 201}, -0.1f), // 86
    Tile("platform", {1270, 201}, -0.1f), // 87
    Tile("platform", {1340, 201}, -0.1f), // 88
    Checkpoint("checkpoint1", {3849, 781}), // 89
    Checkpoint("checkpoint2", {5914, 634}), // 90
    Tile("platform", {107, 448}, -0.1f), // 91
    Walker("Enemy1Class", "enemy1", {124, 533}, &C14, -0.1f), // 92
    Walker("Enemy3Class", "enemy2", {1026, 472}, &C14, -0.1f), // 93
    Tile("sprite14", {896, 389}, -0.1f), // 94
    Tile("sprite15", {964, 389}, -0.1f), // 95
    Grass({25, 49}), // 96
    Grass({75, 50}), // 97
    Grass({122, 51}), // 98
    Grass({171, 51}), // 99
    Grass({220, 51}), // 100
    Grass({270, 51}), // 101
    Tile("platform", {5906, 539}, 0.0f), // 102
    Grass({320, 51}), // 103
    SpriteRow{.className = "GoldClass", .name = "gold", .animations = {&Sheet_Gold}, .actor = Actor::Gold,
              .collision = &C8, .physics = &P3, .position = {-158, 388}}, // 104
    Grass({370, 51}, "platform"), // 105
    Grass({420, 51}), // 106
    Grass({470, 51}), // 107
    Grass({520, 51}), // 108
    Grass({570, 51}), // 109
    MovingPlatform("Platform1Class", {1203, 388}), // 110
    Grass({620, 51}), // 111
    Grass({670, 51}), // 112
    Herb({5083, 863}), // 113
    SpriteRow{.name = "sprite8", .animations = {&Sheet_holder}, .actor = Actor::Holder, .position = {664, 684}}, // 114
    MovingPlatform("Platform2Class", {2520, 388}), // 115
    MovingPlatform("Platform3Class", {2692, 388}), // 116
    MovingPlatform("Platform2Class", {3050, 585}), // 117
    MovingPlatform("Platform1Class", {3251, 586}), // 118
    MovingPlatform("Platform3Class", {3385, 1574}), // 119
    SpriteRow{.className = "HerbClass", .name = "platform", .animations = {&Sheet_Herb}, .actor = Actor::Herb,
              .collision = &C9, .position = {3735, 1974}}, // 120
    MovingPlatform("Platform4Class", {2697, 851}), // 121
    Herb({2012, 1430}), // 122
    Hostile("FireballClass", "fireball", Sheet_Fireball, Actor::Fireball, &C9, {-493, 254}), // 123
    Grass({720, 51}), // 124
    Tile("platform", {3592, 577}, 0.0f), // 125
    Tile("platform", {2363, 1070}, 0.0f), // 126
    Tile("platform", {2292, 1069}, 0.0f), // 127
    Tile("platform", {2225, 1069}, 0.0f), // 128
    Tile("platform", {2154, 1068}, 0.0f), // 129
    Walker("Enemy2Class", "enemy1", {-311, 596}, &C14), // 130
    Herb({6742, 509}), // 131
    Hostile("BossClass", "boss", Sheet_Boss, Actor::Boss, &C13, {6896, 211}), // 132
    Herb({6342, 509}), // 133
    Tile("platform", {5577, 1176.9f}, 0.0f), // 134
    Tile("platform", {5505, 1176}, 0.0f), // 135
    Totem({5547, 1259}), // 136
    SpriteRow{.className = "QuiverClass", .name = "quiver", .animations = {&Sheet_Quiver}, .actor = Actor::Quiver,
              .collision = &C8, .position = {3836, 1978}}, // 137
    Tile("platform", {3664, 577}, 0.0f), // 138
    Grass({770, 51}), // 139
    SpriteRow{.className = "GoldchunkClass", .name = "goldchunk", .animations = {&Sheet_CHUNKOFGOLD},
              .actor = Actor::GoldChunk, .collision = &C9, .physics = &P2, .position = {-233, 390}}, // 140
    SpriteRow{.className = "RedherbClass", .name = "redherb", .animations = {&Sheet_RedHerb}, .actor = Actor::RedHerb,
              .collision = &C8, .physics = &P2, .position = {-306, 406}}, // 141
    Hostile("AuraClass", "aurasphere", Sheet_AURASPHERE, Actor::AuraSphere, &C13, {-662, 252}), // 142
    Grass({820, 51}), // 143
    Grass({870, 51}), // 144
    Grass({920, 51}), // 145
    Grass({970, 51}), // 146
    Grass({1020, 51}), // 147
    Grass({1070, 51}), // 148
    Grass({1120, 51}), // 149
    Grass({1170, 51}), // 150
    Grass({1220, 51}), // 151
    Tile("platform", {5835, 539}, 0.0f), // 152
    Tile("platform", {5764, 539}, 0.0f), // 153
    Tile("platform", {5551, 539}, 0.0f), // 154
    Tile("platform", {5622, 539}, 0.0f), // 155
    Tile("platform", {5693, 539}, 0.0f), // 156
    Tile("platform", {1738, 266}, 0.0f), // 157
    Tile("platform", {1808, 266}, 0.0f), // 158
    Tile("platform", {1878, 266}, 0.0f), // 159
    Tile("platform", {1948, 266}, 0.0f), // 160
    SpriteRow{.className = "PrayerClass", .name = "prayer", .animations = {&Sheet_PRAYERTOTEM},
              .actor = Actor::PrayerTotem, .collision = &C9, .position = {2093, 1795}}, // 161
    Grass({1270, 51}), // 162
    Grass({1320, 51}), // 163
    Grass({1370, 51}), // 164
    SpriteRow{.className = "GoldClass", .name = "gold1", .animations = {&Sheet_Gold}, .actor = Actor::Gold,
              .collision = &C8, .physics = &P3, .position = {667, 726}}, // 165
    SpriteRow{.name = "deathscreen", .animations = {&Sheet_DEATHSCREEN}, .actor = Actor::DeathScreen, .collision = &C1,
              .position = {-749, 1684}}, // 166
    MovingPlatform("Platform3Class", {2493, 885}), // 167
    Grass({1420, 51}), // 168
    Grass({1465, 51}, "sprite4"), // 169
    SpriteRow{.className = "ArcherClass", .name = "archer",
              .animations = {&Sheet_Idle, &Sheet_Walk, &Sheet_Jump, &Sheet_Hit, &Sheet_shoot, &Sheet_shootwalk},
              .actor = Actor::Archer, .collision = &C11, .physics = &P1, .position = {150, 150}, .animation = 1}, // 170
    Grass({-318, 213}), // 171
    SpriteRow{.className = "ArrowClass", .name = "arrow", .animations = {&Sheet_arrow}, .actor = Actor::Arrow,
              .collision = &C12, .physics = &P1, .position = {-65, 183}}, // 172
    Travelator(PushRight, {4383, 1342}), // 173
    Travelator(PushRight, {4463, 1342}), // 174
    Travelator(PushRight, {4543, 1342}), // 175
    Travelator(PushLeft, {4699, 1206}), // 176
    Travelator(PushLeft, {4779, 1206}), // 177
    Travelator(PushLeft, {4859, 1206}), // 178
    Travelator(PushLeft, {5116, 1282}), // 179
    Travelator(PushLeft, {5036, 1282}), // 180
    Travelator(PushLeft, {5290, 1080}), // 181
    Travelator(PushLeft, {5370, 1080}), // 182
    Travelator(PushRight, {5113, 983}), // 183
    Travelator(PushRight, {5538, 881}), // 184
    Travelator(PushRight, {6976, 68}), // 185
    Travelator(PushRight, {7056, 68}), // 186
    Travelator(PushRight, {6896, 68}), // 187
    Travelator(PushRight, {6816, 68}), // 188
    Travelator(PushLeft, {6656, 68}), // 189
    Travelator(PushLeft, {6576, 68}), // 190
    Travelator(PushLeft, {6496, 68}), // 191
    Travelator(PushLeft, {6736, 68}), // 192
    Travelator(PushLeft, {6256, 68}), // 193
    Travelator(PushLeft, {6336, 68}), // 194
    Travelator(PushLeft, {6416, 68}), // 195
    Travelator(PushLeft, {6017, 68}), // 196
    Travelator(PushLeft, {5937, 68}), // 197
    Travelator(PushLeft, {6096, 68}), // 198
    Travelator(PushLeft, {6176, 68}), // 199
    Travelator(PushRight, {6012, 183}), // 200
    Travelator(PushRight, {6189, 282}), // 201
    Travelator(PushLeft, {6560, 281}), // 202
    Travelator(PushLeft, {6739, 183}), // 203
    Travelator(PushLeft, {6376, 183}), // 204
    Travelator(PushRight, {6937, 280}), // 205
    Herb({6540, 508}), // 206
    SpriteRow{.className = "PauseClass", .name = "pausescreen", .animations = {&Sheet_Pausescreen},
              .actor = Actor::PauseScreen, .opacity = 0.5f, .playing = false, .position = {-875, 4043},
              .z = 0.1f}, // 207
    PauseButton("Resumebutton", "resumesprite", Sheet_Resume, Actor::ResumeButton, {-1224, 2625}), // 208
    PauseButton("Mutebutton", "mutesprite", Sheet_Mute, Actor::MuteButton, {-1346, 2844}), // 209
    PauseButton("Menubutton", "mainmenusprite", Sheet_MAINMENU, Actor::MainMenuButton, {-945, 2894}), // 210
    PauseButton("Fullscreen", "toggleFS", Sheet_FullScreen, Actor::FullScreenButton, {-475, 2623}), // 211
    PauseButton("Optionbutton", "optionsprite", Sheet_Options, Actor::OptionsButton, {-540, 2883}), // 212
    SpriteRow{.className = "pausehowtoClass", .name = "howtoplay", .animations = {&Sheet_HOWTO},
              .actor = Actor::HowToButton, .collision = &C5, .playing = false, .position = {-773, 381},
              .z = 0.3f}, // 213
    SpriteRow{.className = "ReturnClass", .name = "Returnsprite", .animations = {&Sheet_Return},
              .actor = Actor::ReturnButton, .collision = &C3, .playing = false, .position = {-813, 2630},
              .z = 0.4f}, // 214
    SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = Actor::Cursor,
              .collision = &C4, .playing = false, .position = {-1112, 132412}, .z = 1.0f}, // 215
    Glow("AuraEffect", "aura", "aura.png", {-79, 347}), // 216
    Glow("PrayerEffect", "Prayer", "aura0.png", {-77, 291}), // 217
    Burst("ArrowEffect", "arrowdestroy", "arrow.png", 60, 256.0f, {67, 233}), // 218
    Burst("FireballEffect", "fireballdestroy", "Fireball.png", 60, 256.0f, {-151, 329}), // 219
    Explosion(), // 220
};
}

// The two numbers are the level index and the layer index, the same pair that FindLayerTable
// takes: the HUD table is declared with 0, 0 and MountHudTexts asks for (0, 0). They have to agree
// with the level's place in BREVONIA_LEVELS. The array is in an unnamed namespace, so each layer
// file can call its own array rows without a clash.
BREVONIA_LAYER_TABLE(level0, 0, 1, rows)
