/*
 * Builds the list of resources once and hands out the same read-only list to every caller. Small
 * helper functions, one for each sort of entry, fill in the fields that sort uses and leave the
 * rest at the defaults of ResourceEntry, so a table row shows only values that matter to it. The
 * rows are gathered by BuildTable, which ResourceTable runs on its first call. FramePlace works on
 * a single entry and turns a frame number into the pixel position of its cell.
 */
#include "Resgen_Table.h"

namespace Resgen {

namespace {

// Common start of the other helpers: sets the three fields every entry has. Path and art are kept
// as views, not copies, so the text behind them must outlive the table. String literals do, as
// they last for the whole run; a std::string built on the spot would leave the entry pointing at
// freed memory.
ResourceEntry Entry(ResourceKind kind, std::string_view path, std::string_view art)
{
    // Fields not set here or by the calling helper keep their defaults: a grid of 1 x 1 cells,
    // sizes of 0, the Effect role and variant 0.
    ResourceEntry e;
    e.kind = kind;
    e.path = path;
    e.art = art;
    return e;
}

// The sizes are those of one cell, not of the whole picture: a button with 2 columns, 1 row and
// cells of 200 x 100 fills a sheet of 400 x 100, and the cursor's 5 x 5 cells of 64 fill 320 x
// 320. Columns and rows come before width and height, and since all four are plain ints the
// compiler won't notice a swap. The variant may be left out when an art key needs just one
// picture.
ResourceEntry Image(std::string_view path, std::string_view art, int columns, int rows, int cellWidth, int cellHeight,
                    int variant = 0)
{
    ResourceEntry e = Entry(ResourceKind::Image, path, art);
    e.columns = columns;
    e.rows = rows;
    e.cellWidth = cellWidth;
    e.cellHeight = cellHeight;
    e.variant = variant;
    return e;
}

// The three sizes are all ints, so their order matters: glyph size, cell size, line height. The
// face goes into the art field. Cell size also decides the sheet: 256 / 25 gives 10 cells a row
// and 100 in a square grid, enough for 96, while 256 / 26 gives 9 a row and just 81, which is why
// a cell of 26 needs the larger sheet.
ResourceEntry Font(std::string_view path, std::string_view face, int pixelSize, int cellSize, int lineHeight)
{
    ResourceEntry e = Entry(ResourceKind::Font, path, face);
    e.pixelSize = pixelSize;
    e.cellSize = cellSize;
    e.lineHeight = lineHeight;
    return e;
}

// The role tells effects, loops and music apart, and the variant tells apart files that share an
// art key, as the three "bow" sounds do. The length decides the file size: at 22050 frames a
// second and 4 bytes a frame, one second takes 88200 bytes. A music row therefore has to last
// about 3 seconds to pass 256 KiB; the shortest here, 12 seconds, comes to 1058400 bytes.
ResourceEntry Sound(std::string_view path, std::string_view art, SoundRole role, double seconds, int variant = 0)
{
    ResourceEntry e = Entry(ResourceKind::Sound, path, art);
    e.role = role;
    e.seconds = seconds;
    e.variant = variant;
    return e;
}

// For a layer without shapes. The key "empty" goes where LevelCollision puts the name of a
// geometry source, so that word can't serve as a geometry name: both helpers would make the same
// entry.
ResourceEntry Collision(std::string_view path)
{
    return Entry(ResourceKind::StaticCollision, path, "empty");
}

// A playable level's static collision, made from its geometry source
// (game/levels/geometry/<geometry>.geo).
ResourceEntry LevelCollision(std::string_view path, std::string_view geometry)
{
    // The geometry name is given without folder or extension and is stored in the art field, the
    // only thing that sets this entry apart from an empty layer.
    return Entry(ResourceKind::StaticCollision, path, geometry);
}

// States lie side by side in a single row of square cells, so the state count is stored as columns
// while rows stays 1. The form skin with 7 states of 32 makes a strip of 224 x 32, the radio skin
// with 10 of 13 one of 130 x 13. The path has no extension, because one entry stands for both a
// .gui and a .png file.
ResourceEntry Skin(std::string_view path, std::string_view art, int states, int side)
{
    ResourceEntry e = Entry(ResourceKind::Skin, path, art);
    e.columns = states;
    e.cellWidth = side;
    e.cellHeight = side;
    return e;
}

// The side is used for width and height, so icons are square. The art key is fixed, which means a
// second icon entry would differ in path and size but not in its picture.
ResourceEntry Icon(std::string_view path, int side)
{
    ResourceEntry e = Entry(ResourceKind::Icon, path, "icon");
    e.cellWidth = side;
    e.cellHeight = side;
    return e;
}

// Lists the entries in the order in which a caller walking the table meets them. To add a
// resource, add a row with the helper that matches its kind, so that the fields of that kind get
// filled in.
std::vector<ResourceEntry> BuildTable()
{
    using R = SoundRole;
    // File names are a poor guide to content, so read the art key and the variant instead.
    // Animation4.png is the BUY LIFE button, aura0.png belongs to the prayer particles and not to
    // the aura ones, and Fireball1.png is variant 2 of the flame. The folder is part of the
    // identity too: arrow.png exists under both Animations and ParticleSystems with different art.
    return {
        // Screens: full-screen panels are 1280 x 768; buttons are two 200 x 100
        // states side by side, the hover state in the second cell.
        Image("Animations/MENU.png", "menu", 1, 1, 1280, 768),
        Image("Animations/PLAY.png", "button:PLAY", 2, 1, 200, 100),
        Image("Animations/HOWTO.png", "button:HOW TO", 2, 1, 200, 100),
        Image("Animations/QUIT.png", "button:QUIT", 2, 1, 200, 100),
        Image("Animations/Return.png", "button:RETURN", 2, 1, 200, 100),
        Image("Animations/FullScreen.png", "button:FULL SCREEN", 2, 1, 200, 100),
        Image("Animations/Options.png", "button:OPTIONS", 2, 1, 200, 100),
        Image("Animations/Mute.png", "button:MUTE", 2, 1, 200, 100),
        Image("Animations/CreditsBut.png", "button:CREDITS", 2, 1, 200, 100),
        Image("Animations/Resume.png", "button:RESUME", 2, 1, 200, 100),
        Image("Animations/MAINMENU.png", "button:MAIN MENU", 2, 1, 200, 100),
        Image("Animations/Animation4.png", "button:BUY LIFE", 2, 1, 200, 100),
        Image("Animations/Animation5.png", "button:BUY QUIVER", 2, 1, 200, 100),
        Image("Animations/Animation6.png", "button:NEXT LEVEL", 2, 1, 200, 100),
        Image("Animations/keyboardIn.png", "keyboardIn", 1, 1, 64, 64),
        Image("Animations/cursor.png", "cursor", 5, 5, 64, 64),
        Image("Animations/GameoverBG.png", "gameover", 1, 1, 1280, 768),
        Image("Animations/LEVELCLEAR.png", "levelclear", 1, 1, 1280, 768),
        Image("Animations/Gameclear.png", "gameclear", 1, 1, 1280, 768),
        Image("Animations/Credits.png", "credits", 1, 1, 1280, 768),
        Image("Animations/Pausescreen.png", "pause", 1, 1, 1280, 768),
        Image("Animations/whitebg.png", "white", 1, 1, 1500, 1000),
        Image("Animations/Marrowgate.png", "logoMarrowgate", 1, 1, 800, 180),
        Image("Animations/Corvask.png", "logoCorvask", 1, 1, 1524, 444),

        // HUD and shop icons.
        Image("Animations/HUD.png", "hudBar", 1, 1, 1000, 100),
        Image("Animations/HP.png", "hp", 1, 1, 40, 30),
        Image("Animations/LIVES.png", "lives", 1, 1, 100, 100),
        Image("Animations/LIVESUP.png", "livesUp", 1, 1, 100, 100),
        Image("Animations/Gold.png", "gold", 1, 1, 38, 26),
        Image("Animations/Quiver.png", "quiver", 1, 1, 64, 64),
        Image("Animations/PRAYERTOTEM.png", "prayer", 1, 1, 100, 100),
        Image("Animations/d.png", "key:D", 1, 1, 50, 50),
        Image("Animations/w.png", "key:W", 1, 1, 50, 50),
        Image("Animations/a.png", "key:A", 1, 1, 50, 50),

        // The archer: six sheets of 130 x 130 cells.
        Image("Animations/Idle.png", "archer:idle", 1, 1, 130, 130),
        Image("Animations/Walk.png", "archer:walk", 2, 1, 130, 130),
        Image("Animations/Jump.png", "archer:jump", 1, 1, 130, 130),
        Image("Animations/Hit.png", "archer:hit", 1, 1, 130, 130),
        Image("Animations/shoot.png", "archer:shoot", 1, 1, 130, 130),
        Image("Animations/shootwalk.png", "archer:shootwalk", 2, 1, 130, 130),
        Image("Animations/arrow.png", "arrow", 1, 1, 100, 100),

        // Backdrops (tiles 1500 apart in x and 1200 in y) and scenery.
        Image("Animations/background.png", "forest", 1, 1, 1500, 1200),
        Image("Animations/SKYPAPER.png", "sky", 1, 1, 1500, 1200),
        Image("Animations/NIGHTSKY.png", "nightSky", 1, 1, 1500, 1200),
        Image("Animations/Junkyard.png", "junkyard", 1, 1, 1500, 1200),
        Image("Animations/DEATHSCREEN.png", "deathscreen", 1, 1, 1500, 1200),
        Image("Animations/Sign.png", "sign", 1, 1, 150, 150),
        Image("Animations/Danger.png", "danger", 1, 1, 150, 150),
        Image("Animations/platform.png", "platform", 1, 1, 72, 40),
        Image("Animations/Grass.png", "grass", 1, 1, 50, 50),
        Image("Animations/holder.png", "holder", 1, 1, 64, 64),
        Image("Animations/SCRAP.png", "scrap", 1, 1, 200, 200),
        Image("Animations/SCRAP2.png", "scrap2", 1, 1, 200, 200),
        Image("Animations/WALL.png", "wall", 1, 1, 200, 2000),

        // Platforms.
        Image("Animations/movingplatform.png", "movingPlatform", 1, 1, 108, 32),
        Image("Animations/IGNITION.png", "ignition", 2, 1, 108, 32),
        Image("Animations/TRAVELATOR.png", "travelator", 2, 2, 100, 100),

        // Enemies, bosses and their shots.
        Image("Animations/Enemy.png", "enemy", 2, 2, 200, 200),
        Image("Animations/FlyingEnemy.png", "flyingEnemy", 2, 2, 150, 150),
        Image("Animations/TOTEM.png", "totem", 1, 1, 150, 150),
        Image("Animations/Boss.png", "boss", 1, 1, 300, 300),
        Image("Animations/LEFTBOSS.png", "bossLeft", 1, 1, 280, 280),
        Image("Animations/RIGHTBOSS.png", "bossRight", 1, 1, 280, 280),
        Image("Animations/Fireball.png", "fireball", 1, 1, 130, 130),
        Image("Animations/AURASPHERE.png", "auraSphere", 2, 2, 130, 130),
        Image("Animations/SAW.png", "saw", 2, 2, 350, 350),

        // Pickups, markers and portals.
        Image("Animations/Herb.png", "herb", 1, 1, 64, 64),
        Image("Animations/RedHerb.png", "redHerb", 1, 1, 64, 64),
        Image("Animations/CHUNKOFGOLD.png", "goldChunk", 1, 1, 60, 50),
        Image("Animations/Checkpoint.png", "checkpoint", 2, 1, 150, 150),
        Image("Animations/FLAG.png", "flag", 2, 2, 250, 250),
        Image("Animations/TELEPORT.png", "teleport", 2, 2, 250, 250),

        // Particle textures: one small picture each.
        Image("ParticleSystems/aura.png", "particle:aura", 1, 1, 64, 64, 0),
        Image("ParticleSystems/aura1.png", "particle:aura", 1, 1, 64, 64, 1),
        Image("ParticleSystems/aura2.png", "particle:aura", 1, 1, 64, 64, 2),
        Image("ParticleSystems/aura0.png", "particle:prayer", 1, 1, 64, 64, 0),
        Image("ParticleSystems/aura00.png", "particle:prayer", 1, 1, 64, 64, 1),
        Image("ParticleSystems/aura01.png", "particle:prayer", 1, 1, 64, 64, 2),
        Image("ParticleSystems/arrow.png", "particle:splinter", 1, 1, 64, 64, 0),
        Image("ParticleSystems/arrow00.png", "particle:splinter", 1, 1, 64, 64, 1),
        Image("ParticleSystems/arrow1.png", "particle:splinter", 1, 1, 64, 64, 2),
        Image("ParticleSystems/Fireball.png", "particle:flame", 1, 1, 64, 64, 0),
        Image("ParticleSystems/Fireball0.png", "particle:flame", 1, 1, 64, 64, 1),
        Image("ParticleSystems/Fireball1.png", "particle:flame", 1, 1, 64, 64, 2),
        Image("ParticleSystems/EXPLOSION.png", "particle:explosion", 1, 1, 128, 128, 0),
        Image("ParticleSystems/EXPLOSION0.png", "particle:explosion", 1, 1, 128, 128, 1),
        Image("ParticleSystems/EXPLOSION1.png", "particle:explosion", 1, 1, 128, 128, 2),
        Image("ParticleSystems/AURASPHERE.png", "particle:spark", 1, 1, 64, 64),

        // The GUI toolkit's own pictures: painter texture, form picture,
        // combo arrows and the default pointer (hot spot at its top left).
        Image("Skins/White.png", "guiWhite", 1, 1, 8, 8),
        Image("Skins/Gray.png", "guiGray", 1, 1, 64, 64),
        Image("Skins/Overlays/ComboDown.png", "guiComboDown", 1, 1, 16, 16),
        Image("Skins/Overlays/ComboDownDisabled.png", "guiComboDownDisabled", 1, 1, 16, 16),
        Image("Cursors/Arrow.png", "guiArrow", 1, 1, 32, 32),
        // Default skins of forms (caption, left, right, bottom, then the close
        // button's normal, pressed and hover), buttons (normal, pressed, hover,
        // focused, disabled) and radio buttons (focused, normal, disabled,
        // hover, pressed; unchecked, then checked), drawn 13 pixels wide.
        Skin("Skins/DefaultFormSkin/DefaultFormSkin", "skin:form", 7, 32),
        Skin("Skins/DefaultButtonSkin/DefaultButtonSkin", "skin:button", 5, 32),
        Skin("Skins/DefaultRadioButtonSkin/DefaultRadioButtonSkin", "skin:radio", 10, 13),

        // Bitmap fonts: 96 cells of cellSize in a 256 x 256 sheet (512 x 512
        // above 25). A cell holds its glyphs with a clear border: Font3's
        // widest, W, needs 26.
        Font("Fonts/DefaultFont/DefaultFont", "plain", 13, 20, 16),
        Font("Fonts/Instruction/Instruction", "outlined", 16, 24, 20),
        Font("Fonts/Font2/Font2", "green", 18, 25, 22),
        Font("Fonts/Font3/Font3", "gold", 18, 26, 22),
        Font("Fonts/Font20/Font20", "outlined", 20, 25, 24),

        // Sound effects: one file per level, each a little different.
        Sound("Sounds/Gun_DrawSelect_Weapon14.wav", "bow", R::Effect, 0.45, 0),
        Sound("Sounds/Gun_DrawSelect_Weapon14_0.wav", "bow", R::Effect, 0.45, 1),
        Sound("Sounds/Gun_DrawSelect_Weapon14_1.wav", "bow", R::Effect, 0.45, 2),
        Sound("Sounds/archer hit.wav", "hit", R::Effect, 0.35, 0),
        Sound("Sounds/archer hit_0.wav", "hit", R::Effect, 0.35, 1),
        Sound("Sounds/archer hit_1.wav", "hit", R::Effect, 0.35, 2),
        Sound("Sounds/enemy destroy explosion.wav", "explosion", R::Effect, 0.9, 0),
        Sound("Sounds/enemy destroy explosion_0.wav", "explosion", R::Effect, 0.9, 1),
        Sound("Sounds/enemy destroy explosion_1.wav", "explosion", R::Effect, 0.9, 2),
        Sound("Sounds/boss destroy EXPLOSION.wav", "bigExplosion", R::Effect, 2.2, 0),
        Sound("Sounds/boss destroy EXPLOSION_0.wav", "bigExplosion", R::Effect, 2.2, 1),
        Sound("Sounds/boss destroy EXPLOSION_1.wav", "bigExplosion", R::Effect, 2.2, 2),
        Sound("Sounds/FIRE.wav", "fire", R::Effect, 0.8, 0),
        Sound("Sounds/FIRE_0.wav", "fire", R::Effect, 0.8, 1),
        Sound("Sounds/FIRE_1.wav", "fire", R::Effect, 0.8, 2),
        Sound("Sounds/saw67 - SAW, CIRCULAR SAW CIRCULAR SAW - CUT 2 X 4 TWICE, GUARD KICK BACK, CONSTRUCTION.wav",
              "saw", R::Loop, 2.0),
        Sound("Sounds/Amb_Birds_ForestPark.wav", "birds", R::Loop, 8.0, 0),
        Sound("Sounds/Amb_Birds_ForestPark_0.wav", "birds", R::Loop, 8.0, 1),

        // Music loops, each above 256 KiB of samples so that the engine streams them.
        Sound("Sounds/menu music.wav", "music:menu", R::Music, 12.0),
        Sound("Sounds/menu music_0.wav", "music:howto", R::Music, 12.0),
        Sound("Sounds/menu music_1.wav", "music:shop", R::Music, 12.0),
        Sound("Sounds/lvl1 music.wav", "music:forest", R::Music, 16.0),
        Sound("Sounds/lvl2 music.wav", "music:adventure", R::Music, 16.0),
        Sound("Sounds/factorylevel.wav", "music:factory", R::Music, 16.0),

        // Static collision of the eight screens: no segments and no circles.
        Collision("Layers Collisions/level1_layer0.txt"),
        Collision("Layers Collisions/level1_layer1.txt"),
        Collision("Layers Collisions/level1_layer2.txt"),
        Collision("Layers Collisions/level2_layer0.txt"),
        Collision("Layers Collisions/level2_layer1.txt"),
        Collision("Layers Collisions/level2_layer2.txt"),
        Collision("Layers Collisions/level3_layer0.txt"),
        Collision("Layers Collisions/level3_layer1.txt"),
        Collision("Layers Collisions/level3_layer2.txt"),
        Collision("Layers Collisions/level4_layer0.txt"),
        Collision("Layers Collisions/level4_layer1.txt"),
        Collision("Layers Collisions/level4_layer2.txt"),
        Collision("Layers Collisions/level6_layer0.txt"),
        Collision("Layers Collisions/level6_layer1.txt"),
        Collision("Layers Collisions/level6_layer2.txt"),
        Collision("Layers Collisions/level8_layer0.txt"),
        Collision("Layers Collisions/level8_layer1.txt"),
        Collision("Layers Collisions/level8_layer2.txt"),
        Collision("Layers Collisions/level9_layer0.txt"),
        Collision("Layers Collisions/level9_layer1.txt"),
        Collision("Layers Collisions/level9_layer2.txt"),
        Collision("Layers Collisions/level10_layer0.txt"),
        Collision("Layers Collisions/level10_layer1.txt"),
        Collision("Layers Collisions/level10_layer2.txt"),
        // The playable levels: the play field from its geometry source, the
        // HUD and camera layers without shapes.
        Collision("Layers Collisions/level0_layer0.txt"),
        LevelCollision("Layers Collisions/level0_layer1.txt", "level0_layer1"),
        Collision("Layers Collisions/level0_layer2.txt"),
        Collision("Layers Collisions/level5_layer0.txt"),
        LevelCollision("Layers Collisions/level5_layer1.txt", "level5_layer1"),
        Collision("Layers Collisions/level5_layer2.txt"),
        Collision("Layers Collisions/level7_layer0.txt"),
        LevelCollision("Layers Collisions/level7_layer1.txt", "level7_layer1"),
        Collision("Layers Collisions/level7_layer2.txt"),

        Icon("GameIcon/GameIcon.ico", 48),
    };
}

}  // namespace

// Callers get a reference to one shared table, which stays valid until the program shuts down, so
// they may keep pointers to its entries. Being const, it can't be changed or resized under them.
const std::vector<ResourceEntry>& ResourceTable()
{
    // A function-local static is built on the first call and not before, so the table can be used
    // during the start-up of other globals too, whatever their order. The language makes this
    // first build happen once even when threads race for it.
    static const std::vector<ResourceEntry> table = BuildTable();
    return table;
}

// Expects a frame from 0 to columns * rows - 1 and an entry with at least one column, since it
// divides by that count. Nothing is checked: for a 2 x 2 sheet of 200-pixel cells, frame 4 would
// give y = -200, above the picture.
CellPlace FramePlace(const ResourceEntry& entry, int frame)
{
    // The remainder is the place along the row and the quotient the number of full rows already
    // played. In the 5 x 5 cursor sheet, frame 7 is column 2 of row 1.
    const int column = frame % entry.columns, rowFromBottom = frame / entry.columns;
    // Frames count rows upwards but pixels count them downwards, so the row is flipped. For that
    // frame 7, with 64-pixel cells, x is 2 * 64 = 128 and y is (5 - 1 - 1) * 64 = 192. With a
    // single row, y is 0 for each valid frame.
    return {column * entry.cellWidth, (entry.rows - 1 - rowFromBottom) * entry.cellHeight};
}

}  // namespace Resgen
