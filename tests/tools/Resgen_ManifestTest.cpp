// The generator's manifest holds every resource the game's content names,
// with the grid the content cuts it into.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Resgen_Table.h"

namespace {

using Resgen::ResourceEntry;
using Resgen::ResourceKind;

// A resource path as the content writes it, with the grid (columns x rows)
// and, where the sprite kind's collision rectangle fixes it, the cell size.
struct Named {
    // Spelled with backslashes and the leading \Resources folder; Find turns it into the table's
    // form before comparing.
    const char* path;
    // An entry that gives only a path still has its grid checked, as 1 x 1.
    int columns = 1, rows = 1;
    // Zero means that no size is fixed here, and the size then goes unchecked.
    int cellWidth = 0, cellHeight = 0;
};

// Columns come before rows, and the size is that of one cell, not of the sheet: cursor.png with 5,
// 5, 64, 64 stands for a sheet of 320 x 320 pixels. Apart from the separators and the leading
// folder, a name must match the table letter for letter, case included, since Find compares
// exactly.
const Named kNamedImages[] = {
    // Menu, how-to, result and shop screens, opening and credits.
    {"\\Resources\\Animations\\MENU.png", 1, 1, 1280, 768},
    {"\\Resources\\Animations\\PLAY.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\HOWTO.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\QUIT.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\Return.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\FullScreen.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\Options.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\Mute.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\CreditsBut.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\keyboardIn.png", 1, 1, 64, 64},
    {"\\Resources\\Animations\\cursor.png", 5, 5, 64, 64},
    {"\\Resources\\Animations\\GameoverBG.png", 1, 1, 1280, 768},
    {"\\Resources\\Animations\\LEVELCLEAR.png", 1, 1, 1280, 768},
    {"\\Resources\\Animations\\Gameclear.png", 1, 1, 1280, 768},
    {"\\Resources\\Animations\\Credits.png", 1, 1, 1280, 768},
    {"\\Resources\\Animations\\whitebg.png", 1, 1, 1500, 1000},
    {"\\Resources\\Animations\\Marrowgate.png", 1, 1, 800, 180},
    {"\\Resources\\Animations\\Corvask.png", 1, 1, 1524, 444},
    {"\\Resources\\Animations\\Animation4.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\Animation5.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\Animation6.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\LIVESUP.png", 1, 1, 100, 100},
    // HUD layers.
    {"\\Resources\\Animations\\HUD.png", 1, 1, 1000, 100},
    {"\\Resources\\Animations\\HP.png", 1, 1, 40, 30},
    {"\\Resources\\Animations\\LIVES.png", 1, 1, 100, 100},
    {"\\Resources\\Animations\\Gold.png", 1, 1, 38, 26},
    {"\\Resources\\Animations\\Quiver.png", 1, 1, 64, 64},
    {"\\Resources\\Animations\\PRAYERTOTEM.png", 1, 1, 100, 100},
    // level0 and firstlevel scenery.
    {"\\Resources\\Animations\\platform.png"},
    {"\\Resources\\Animations\\background.png", 1, 1, 1500, 1200},
    {"\\Resources\\Animations\\SKYPAPER.png", 1, 1, 1500, 1200},
    {"\\Resources\\Animations\\Sign.png", 1, 1, 150, 150},
    {"\\Resources\\Animations\\Danger.png", 1, 1, 150, 150},
    {"\\Resources\\Animations\\Grass.png", 1, 1, 50, 50},
    {"\\Resources\\Animations\\holder.png", 1, 1, 64, 64},
    {"\\Resources\\Animations\\DEATHSCREEN.png", 1, 1, 1500, 1200},
    {"\\Resources\\Animations\\movingplatform.png", 1, 1, 108, 32},
    {"\\Resources\\Animations\\TRAVELATOR.png", 2, 2, 100, 100},
    {"\\Resources\\Animations\\d.png", 1, 1, 50, 50},
    {"\\Resources\\Animations\\w.png", 1, 1, 50, 50},
    {"\\Resources\\Animations\\a.png", 1, 1, 50, 50},
    // The archer and her arrow.
    {"\\Resources\\Animations\\Idle.png", 1, 1, 130, 130},
    {"\\Resources\\Animations\\Walk.png", 2, 1, 130, 130},
    {"\\Resources\\Animations\\Jump.png", 1, 1, 130, 130},
    {"\\Resources\\Animations\\Hit.png", 1, 1, 130, 130},
    {"\\Resources\\Animations\\shoot.png", 1, 1, 130, 130},
    {"\\Resources\\Animations\\shootwalk.png", 2, 1, 130, 130},
    {"\\Resources\\Animations\\arrow.png", 1, 1, 100, 100},
    // Enemies, bosses, hazards.
    {"\\Resources\\Animations\\Enemy.png", 2, 2, 200, 200},
    {"\\Resources\\Animations\\FlyingEnemy.png", 2, 2, 150, 150},
    {"\\Resources\\Animations\\TOTEM.png", 1, 1, 150, 150},
    {"\\Resources\\Animations\\Boss.png", 1, 1, 300, 300},
    {"\\Resources\\Animations\\Fireball.png", 1, 1, 130, 130},
    {"\\Resources\\Animations\\AURASPHERE.png", 2, 2, 130, 130},
    {"\\Resources\\Animations\\RIGHTBOSS.png", 1, 1, 280, 280},
    {"\\Resources\\Animations\\LEFTBOSS.png", 1, 1, 280, 280},
    {"\\Resources\\Animations\\SAW.png", 2, 2, 350, 350},
    // Pickups, checkpoints, portals.
    {"\\Resources\\Animations\\FLAG.png", 2, 2, 250, 250},
    {"\\Resources\\Animations\\Checkpoint.png", 2, 1, 150, 150},
    {"\\Resources\\Animations\\Herb.png", 1, 1, 64, 64},
    {"\\Resources\\Animations\\RedHerb.png", 1, 1, 64, 64},
    {"\\Resources\\Animations\\CHUNKOFGOLD.png", 1, 1, 60, 50},
    {"\\Resources\\Animations\\TELEPORT.png", 2, 2, 250, 250},
    // Pause sets.
    {"\\Resources\\Animations\\Pausescreen.png", 1, 1, 1280, 768},
    {"\\Resources\\Animations\\Resume.png", 2, 1, 200, 100},
    {"\\Resources\\Animations\\MAINMENU.png", 2, 1, 200, 100},
    // LastLevel.
    {"\\Resources\\Animations\\NIGHTSKY.png", 1, 1, 1500, 1200},
    {"\\Resources\\Animations\\Junkyard.png", 1, 1, 1500, 1200},
    {"\\Resources\\Animations\\SCRAP.png", 1, 1, 200, 200},
    {"\\Resources\\Animations\\SCRAP2.png", 1, 1, 200, 200},
    {"\\Resources\\Animations\\WALL.png", 1, 1, 200, 2000},
    {"\\Resources\\Animations\\IGNITION.png", 2, 1, 108, 32},
    // Particle textures of the three levels.
    {"\\Resources\\ParticleSystems\\aura.png"},
    {"\\Resources\\ParticleSystems\\aura0.png"},
    {"\\Resources\\ParticleSystems\\arrow.png"},
    {"\\Resources\\ParticleSystems\\Fireball.png"},
    {"\\Resources\\ParticleSystems\\EXPLOSION0.png"},
    {"\\Resources\\ParticleSystems\\aura1.png"},
    {"\\Resources\\ParticleSystems\\aura01.png"},
    {"\\Resources\\ParticleSystems\\arrow00.png"},
    {"\\Resources\\ParticleSystems\\Fireball1.png"},
    {"\\Resources\\ParticleSystems\\AURASPHERE.png"},
    {"\\Resources\\ParticleSystems\\EXPLOSION1.png"},
    {"\\Resources\\ParticleSystems\\aura2.png"},
    {"\\Resources\\ParticleSystems\\aura00.png"},
    {"\\Resources\\ParticleSystems\\arrow1.png"},
    {"\\Resources\\ParticleSystems\\EXPLOSION.png"},
    {"\\Resources\\ParticleSystems\\Fireball0.png"},
};

// Fonts are named without an extension, and the table has to list them the same way: one entry
// stands for a pair of files, the .fbf metrics and the .png glyph sheet, which the tree test opens
// by adding the endings.
const char* const kNamedFonts[] = {
    "\\Resources\\Fonts\\DefaultFont\\DefaultFont", "\\Resources\\Fonts\\Instruction\\Instruction",
    "\\Resources\\Fonts\\Font2\\Font2", "\\Resources\\Fonts\\Font3\\Font3", "\\Resources\\Fonts\\Font20\\Font20",
};

// Names that differ only in an ending such as _0 or _1 are separate resources, and each needs its
// own entry in the table. Spaces and commas belong to the names.
const char* const kNamedSounds[] = {
    "\\Resources\\Sounds\\menu music.wav",
    "\\Resources\\Sounds\\menu music_0.wav",
    "\\Resources\\Sounds\\menu music_1.wav",
    "\\Resources\\Sounds\\Gun_DrawSelect_Weapon14.wav",
    "\\Resources\\Sounds\\Amb_Birds_ForestPark.wav",
    "\\Resources\\Sounds\\lvl2 music.wav",
    "\\Resources\\Sounds\\archer hit.wav",
    "\\Resources\\Sounds\\enemy destroy explosion.wav",
    "\\Resources\\Sounds\\boss destroy EXPLOSION.wav",
    "\\Resources\\Sounds\\FIRE_0.wav",
    "\\Resources\\Sounds\\Gun_DrawSelect_Weapon14_1.wav",
    "\\Resources\\Sounds\\factorylevel.wav",
    "\\Resources\\Sounds\\archer hit_1.wav",
    "\\Resources\\Sounds\\enemy destroy explosion_1.wav",
    "\\Resources\\Sounds\\boss destroy EXPLOSION_1.wav",
    "\\Resources\\Sounds\\FIRE_1.wav",
    "\\Resources\\Sounds\\saw67 - SAW, CIRCULAR SAW CIRCULAR SAW - CUT 2 X 4 TWICE, GUARD KICK BACK, CONSTRUCTION.wav",
    "\\Resources\\Sounds\\Gun_DrawSelect_Weapon14_0.wav",
    "\\Resources\\Sounds\\Amb_Birds_ForestPark_0.wav",
    "\\Resources\\Sounds\\lvl1 music.wav",
    "\\Resources\\Sounds\\archer hit_0.wav",
    "\\Resources\\Sounds\\enemy destroy explosion_0.wav",
    "\\Resources\\Sounds\\boss destroy EXPLOSION_0.wav",
    "\\Resources\\Sounds\\FIRE.wav",
};

// The music the level content plays: long enough to be streamed.
const char* const kLevelMusic[] = {
    "\\Resources\\Sounds\\lvl1 music.wav",
    "\\Resources\\Sounds\\lvl2 music.wav",
    "\\Resources\\Sounds\\factorylevel.wav",
};

// The eight screens' static collision (levels 1, 2, 3, 4, 6, 8, 9, 10). The
// playable levels 0, 5 and 7 bring their own files with their content.
const int kScreenLevels[] = {1, 2, 3, 4, 6, 8, 9, 10};

// Turns a content path into the table's form, relative to the resource folder and with forward
// slashes: \Resources\Sounds\FIRE.wav becomes /Resources/Sounds/FIRE.wav and then Sounds/FIRE.wav.
// A path without the leading folder only has its separators changed.
std::string HostPath(std::string_view contentPath)
{
    std::string p(contentPath);
    std::replace(p.begin(), p.end(), '\\', '/');
    // Compared after the separators are replaced, because this prefix is spelled with forward
    // slashes and would not match the content's backslashes.
    const std::string prefix = "/Resources/";
    // rfind with position 0 can match only at the very start, so a folder called Resources deeper
    // in a path is left alone.
    return p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p;
}

// Looks a content path up by scanning the generator's table from the start. Path and kind must
// both match, so a file listed under the wrong kind counts as missing. The result points at the
// table's own entry, and is null when nothing matches, so a caller has to check it before reading
// a field.
const ResourceEntry* Find(std::string_view contentPath, ResourceKind kind)
{
    const std::string path = HostPath(contentPath);
    for (const ResourceEntry& e : Resgen::ResourceTable())
        if (e.path == path && e.kind == kind)
            return &e;
    return nullptr;
}

// Checks the helper by itself, since Find sends each content path through it: a mistake there
// would show up in the other tests as entries missing from the table. Spaces and underscores have
// to come through unchanged.
TEST(ResourceManifest, HostPathsKeepNamesAndMapSeparators)
{
    EXPECT_EQ(HostPath("\\Resources\\Layers Collisions\\level0_layer1.txt"), "Layers Collisions/level0_layer1.txt");
    EXPECT_EQ(HostPath("\\Resources\\Sounds\\menu music_0.wav"), "Sounds/menu music_0.wav");
}

TEST(ResourceManifest, ListsEveryImageTheContentNamesWithItsGrid)
{
    for (const Named& n : kNamedImages) {
        // Adds the path to the failure messages of this round, as the comparisons below print only
        // numbers.
        SCOPED_TRACE(n.path);
        const ResourceEntry* e = Find(n.path, ResourceKind::Image);
        // Fatal, because the lines after it read through e. The first image missing from the table
        // ends the test, and those after it are not looked at.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->columns, n.columns);
        EXPECT_EQ(e->rows, n.rows);
        // The width alone tells whether a cell size was given; when it is above zero, the height
        // is compared too.
        if (n.cellWidth > 0) {
            EXPECT_EQ(e->cellWidth, n.cellWidth);
            EXPECT_EQ(e->cellHeight, n.cellHeight);
        }
    }
}

TEST(ResourceManifest, ListsEveryFontSoundAndScreenCollisionFile)
{
    // Nothing is read from the entries found in this test, so a missing one need not stop it, and
    // a single run names all that are absent.
    for (const char* f : kNamedFonts)
        EXPECT_NE(Find(f, ResourceKind::Font), nullptr) << f;
    for (const char* s : kNamedSounds)
        EXPECT_NE(Find(s, ResourceKind::Sound), nullptr) << s;
    // Eight levels with three layers each make 24 files; level 10 with layer 2, for example, is
    // looked up as Layers Collisions/level10_layer2.txt.
    for (int level : kScreenLevels)
        for (int layer = 0; layer < 3; ++layer) {
            const std::string path = "\\Resources\\Layers Collisions\\level" + std::to_string(level) + "_layer" +
                                     std::to_string(layer) + ".txt";
            EXPECT_NE(Find(path, ResourceKind::StaticCollision), nullptr) << path;
        }
    EXPECT_NE(Find("\\Resources\\GameIcon\\GameIcon.ico", ResourceKind::Icon), nullptr);
}

TEST(ResourceManifest, LevelMusicIsLongEnoughToStream)
{
    constexpr double kStreamedBytes = 262144;
    // Samples per second times channels times the two bytes of a 16-bit sample. At 22050 samples a
    // second on one channel, for instance, that would be 44100 bytes, and a track would need just
    // under 6 seconds to reach the limit.
    constexpr double kBytesPerSecond = Resgen::kSampleRate * Resgen::kChannels * 2;
    for (const char* m : kLevelMusic) {
        const ResourceEntry* e = Find(m, ResourceKind::Sound);
        ASSERT_NE(e, nullptr) << m;
        // The role counts beyond this test: the tree test demands the same 262144 bytes from the
        // written file of each entry marked as music.
        EXPECT_EQ(e->role, Resgen::SoundRole::Music) << m;
        // Works from the length the table states, without opening the sound file.
        EXPECT_GE(e->seconds * kBytesPerSecond, kStreamedBytes) << m;
    }
}

TEST(ResourceManifest, PathsAreUniqueAndRelative)
{
    std::set<std::string> seen;
    for (const ResourceEntry& e : Resgen::ResourceTable()) {
        const std::string path(e.path);
        // insert gives false in second when the path is already in the set. The kind plays no
        // part, so two entries of different kinds may not share a path either.
        EXPECT_TRUE(seen.insert(path).second) << "listed twice: " << path;
        // HostPath yields forward slashes only, so an entry holding a backslash could not be found
        // by Find.
        EXPECT_EQ(path.find('\\'), std::string::npos) << path;
        EXPECT_NE(path.front(), '/') << path;
        // Refuses two dots in a row wherever they stand, which keeps entries from climbing out of
        // the resource folder; a name such as a..b is refused as well.
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
    }
}

}  // namespace
