// The first playable level, "firstlevel": its three layer tables, what the
// recipes make of them, its static geometry, and pictures of it for a person
// to look at (build/screenshots/firstlevel_*.png).

#include "PlayTest.h"
#include "StaticCollisionFile.h"

#include "Brevonia_AnimationSheets_firstlevel.h"
#include "Brevonia_ContentClasses.h"
#include "Brevonia_LevelContent.h"
#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"
#include "Physics_ConstantForce.h"
#include "Physics_GravityForce.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Brevonia::Content;

namespace
{
    // The tables, the static collision files and the build check below all take this one index, so
    // what they compare belongs to the same level.
    constexpr uint32_t Firstlevel = MyGame::Level_firstlevel;

    Point RowPosition(const ContentRow& row)
    {
        // The generic lambda is compiled for each row type the variant can hold, so a new row type
        // without a position member stops this from compiling. Sounds and particle systems have a
        // position too.
        return std::visit([](const auto& r) { return r.position; }, row);
    }

    using PlayTest::Str;
    using PlayTest::LayerTableOf;

    // The rows of a layer named name, in build order.
    std::vector<const ContentRow*> RowsNamed(const LayerTable& table, const std::string& name)
    {
        // The pointers lead into table.rows and copy nothing, so the table must outlive the
        // result. A name nothing carries gives an empty vector. Rows of different kinds can share
        // a name: "fireball" finds a sound and a sprite.
        std::vector<const ContentRow*> rows;
        for (const ContentRow& row : table.rows)
        {
            if (name == GetRowName(row))
                rows.push_back(&row);
        }
        return rows;
    }

    // How often each distance occurs between neighbours (sorted by x) of the
    // rows named name at height y (any height when y is NaN).
    std::map<int, int> NeighbourSpacings(const LayerTable& table, const std::string& name, float y = NAN)
    {
        // Sorts the x positions and counts the differences between successive ones, cut to whole
        // numbers. Positions 26, 75 and 125 give {49: 1, 50: 1}. Two rows at the same x count as a
        // distance of 0, and fewer than two rows give an empty map.
        std::vector<float> xs;
        for (const ContentRow* row : RowsNamed(table, name))
        {
            // NaN compares unequal to everything, itself included, so "any height" needs its own
            // test. Otherwise the height must match exactly, with no tolerance.
            if (std::isnan(y) || RowPosition(*row).y == y)
                xs.push_back(RowPosition(*row).x);
        }
        std::sort(xs.begin(), xs.end());
        std::map<int, int> spacings;
        for (std::size_t i = 1; i < xs.size(); ++i)
            ++spacings[static_cast<int>(xs[i] - xs[i - 1])];
        return spacings;
    }

    using Segment = PlayTest::StaticSegment;

    // The segments of the generated static collision file of a layer.
    std::vector<Segment> StaticSegments(uint32_t layer, std::size_t* circles = nullptr)
    {
        // A file that does not open is reported with EXPECT, because an ASSERT can't be used in a
        // function that returns a value. The caller then goes on with whatever segments the reader
        // gave.
        const PlayTest::StaticCollisionFile file = PlayTest::ReadStaticCollisionFile(Firstlevel, layer);
        EXPECT_TRUE(file.opened) << "level7_layer" << layer;
        // Callers that want the segments alone leave the pointer null.
        if (circles != nullptr)
            *circles = file.circles;
        return file.segments;
    }
}

// ------------------------------------------------------------------ tables

TEST(FirstlevelTables, LayersHoldTheirRowsInBuildOrder)
{
    const LayerTable& hud = LayerTableOf(Firstlevel, 0);
    const std::vector<std::pair<std::string, std::string>> hudRows = {
        {"Lives", "Lives"},           {"HP", "HPClass"},
        {"rapidfire", "RapidfireClass"}, {"prayers", "Prayer"},
        {"Gold", "GoldValue"},        {"HUD_Bar", "Marrowgate::Sprite"},
        {"Lives", "Marrowgate::Sprite"}, {"Gold", "Marrowgate::Sprite"},
        {"quiver", "Marrowgate::Sprite"}, {"Hp", "Marrowgate::Sprite"},
        {"prayericon", "Marrowgate::Sprite"}};
    // The loop indexes hud.rows by the positions of the expected list, so a different size has to
    // end the test first.
    ASSERT_EQ(hud.rows.size(), hudRows.size());
    for (std::size_t i = 0; i < hudRows.size(); ++i)
    {
        EXPECT_EQ(GetRowName(hud.rows[i]), hudRows[i].first) << i;
        EXPECT_EQ(GetRowClass(hud.rows[i]), hudRows[i].second) << i;
        // Rows 0 to 4 are the texts, the rest sprites. "Lives" and "Gold" occur once in each
        // group, which is why name, class and kind are checked together at a fixed index.
        EXPECT_EQ(std::holds_alternative<TextRow>(hud.rows[i]), i < 5) << i;
    }
    EXPECT_TRUE(LayerTableOf(Firstlevel, 2).rows.empty());

    const LayerTable& play = LayerTableOf(Firstlevel, 1);
    // The key objects below are read by index up to 338, so a shorter table must stop the test
    // here.
    ASSERT_EQ(play.rows.size(), 339u);
    // Texts first, then the sounds; the particle systems last.
    for (std::size_t i = 0; i < play.rows.size(); ++i)
    {
        // The three checks split the table by index: texts at 0 to 9, sounds at 10 to 16, particle
        // systems from 334 to 338. Each compares in both directions, so a text among the sprites
        // fails just as a missing one does.
        EXPECT_EQ(std::holds_alternative<TextRow>(play.rows[i]), i < 10) << i;
        EXPECT_EQ(std::holds_alternative<SoundRow>(play.rows[i]), i >= 10 && i < 17) << i;
        EXPECT_EQ(std::holds_alternative<ParticleRow>(play.rows[i]), i >= 334) << i;
    }
    // The counts go by name alone, across kinds and classes. The two "fireball" rows are the sound
    // at 16 and the sprite at 224, and one of the five "enemy1" rows, 312, is an Enemy3Class.
    const std::map<std::string, std::size_t> counts = {
        {"ground", 196}, {"platform", 75}, {"plat", 2}, {"sky", 7},    {"background", 7},
        {"gold", 3},     {"enemy1", 5},    {"fireball", 2}, {"archer", 1}, {"checkpoint", 1}};
    for (const auto& [name, count] : counts)
        EXPECT_EQ(RowsNamed(play, name).size(), count) << name;

    // Key objects: where they stand in the build order, their class and place.
    struct Key
    {
        // Place in play.rows. Names repeat, so the index is what tells one "gold" or "enemy1" from
        // the next; adding or removing a row shifts the index of each key after it.
        std::size_t index;
        const char* name;
        const char* className;
        float x, y;
    };
    const Key keys[] = {
        {0, "text0", "Marrowgate::Text", 421, 438},
        {9, "Instructions", "lvl1texthowtoClass", -1315, -1660},
        {10, "shot", "SEclass", -326, 392},
        {16, "fireball", "SEclass", -93, -8},
        {31, "checkpoint", "checkpointClass", 6586, 464},
        {218, "D", "Marrowgate::Sprite", 385, 461},
        {221, "gold", "GoldClass", -321, 205},
        {222, "herb1", "HerbClass", 5205, 549},
        {223, "arrow", "ArrowClass", -45, 31},
        {224, "fireball", "FireballClass", -490, 66},
        {245, "enemy1", "Enemy1Class", 3764, 140},
        {254, "plat", "Marrowgate::Sprite", 4259, 392},
        {255, "gold", "GoldClass", 4259, 415},
        {267, "flag", "Portal2Class", -155, 195},
        {279, "enemy1", "Enemy1Class", 7049, 355},
        {298, "enemy1", "Enemy1Class", 9921, 143},
        {300, "gold", "GoldClass", 6798, 633},
        {310, "enemy1", "Enemy1Class", 9087, 598},
        {312, "enemy1", "Enemy3Class", 9119, 144},
        {320, "flyingenemyb", "feclass", 10294, 387},
        {321, "totem", "TotemClass", 5557, 471},
        {322, "deathscreen", "Marrowgate::Sprite", -749, 1684},
        {323, "quiver", "QuiverClass", 9799, 497},
        {324, "pausescreen", "lvl1PauseClass", 665, -817},
        {325, "archer", "ArcherClass", 154, 201},
        {326, "mainmenusprite", "lvl1Menubutton", 595, -1966},
        {332, "howtoplay", "lvl1pausehowtoClass", -757, -133487},
        {333, "cursor", "CursorClass", -127, -84},
        {334, "aura", "AuraEffect", -176, 49},
        {337, "explosion", "explosionEffect", -305, 70},
        {338, "fireballdestroy", "FireballEffect", -354, -26},
    };
    for (const Key& key : keys)
    {
        SCOPED_TRACE(key.name);
        const ContentRow& row = play.rows[key.index];
        EXPECT_STREQ(GetRowName(row), key.name);
        EXPECT_STREQ(GetRowClass(row), key.className);
        // Exact comparison works because the expected coordinates are whole numbers small enough
        // for a float to hold without rounding, even -133487.
        EXPECT_EQ(RowPosition(row).x, key.x);
        EXPECT_EQ(RowPosition(row).y, key.y);
    }
}

// The terrain as its layout describes it: tiles 47 to 50 apart along the
// strip with one gap, and platform ledges of touching tiles.
TEST(FirstlevelTables, TerrainFollowsItsLayout)
{
    const LayerTable& play = LayerTableOf(Firstlevel, 1);
    std::map<int, int> ground;
    std::vector<float> xs;
    for (const ContentRow* row : RowsNamed(play, "ground"))
    {
        // One of the 196 "ground" rows lies lower than 54 and is not part of the strip. It has to
        // be left out, or it would split a distance between two tiles and upset the counts; 195
        // remain.
        if (RowPosition(*row).y >= 54)
            xs.push_back(RowPosition(*row).x);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 195u);
    EXPECT_EQ(xs.front(), 26.0f);
    EXPECT_EQ(xs.back(), 10323.0f);
    for (std::size_t i = 1; i < xs.size(); ++i)
        ++ground[static_cast<int>(xs[i] - xs[i - 1])];
    // The counts agree with the ends checked above: 24 + 30 + 98 + 41 + 1 = 194 distances for 195
    // tiles, and 24*47 + 30*48 + 98*49 + 41*50 + 877 = 10297 = 10323 - 26. The 877 is the gap,
    // from the tile at 5591 to the one at 6468. Moving one inner tile changes two distances.
    EXPECT_EQ(ground, (std::map<int, int>{{47, 24}, {48, 30}, {49, 98}, {50, 41}, {6468 - 5591, 1}}));

    // Ledges: neighbours in one row 71 to 74 apart.
    std::map<int, int> ledgeSpacings;
    // The distinct heights of the platform tiles. Distances are taken height by height, since
    // tiles of ledges above one another would otherwise mix when sorted by x.
    std::set<float> rows;
    for (const ContentRow* row : RowsNamed(play, "platform"))
        rows.insert(RowPosition(*row).y);
    for (float y : rows)
    {
        for (const auto& [spacing, count] : NeighbourSpacings(play, "platform", y))
        {
            // A larger distance is the step from one ledge to another at the same height and is
            // passed over. There is no lower bound here, so overlapping tiles show up as an
            // unexpected key. The 38 joints expected below leave the 75 tiles in 37 separate runs,
            // single tiles included.
            if (spacing <= 74)
                ledgeSpacings[spacing] += count;
        }
    }
    EXPECT_EQ(ledgeSpacings, (std::map<int, int>{{71, 20}, {72, 1}, {73, 16}, {74, 1}}));

    // The skies 1493 to 1500 apart, above forest tiles 1496 to 1500 apart.
    for (const auto& [name, low, high] : {std::tuple{"sky", 1493, 1500}, std::tuple{"background", 1496, 1500}})
    {
        // No height is given, so tiles at any height are neighbours by x. Seven rows of each name
        // make six distances, and since these are cut to whole numbers, 1500.5 would still count
        // as 1500.
        for (const auto& [spacing, count] : NeighbourSpacings(play, name))
        {
            EXPECT_GE(spacing, low) << name;
            EXPECT_LE(spacing, high) << name;
        }
    }
}

TEST(FirstlevelTables, TextsKeepTheirLines)
{
    // get_if gives null when the row is not a text, which the next line catches. front() needs at
    // least one row of that name.
    const auto* tutorial = std::get_if<TextRow>(RowsNamed(LayerTableOf(Firstlevel, 1), "text6").front());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_STREQ(tutorial->text, "Shoot the quiver for the rapidfire power up!\n (Press 1 to activate)");

    const auto* howTo = std::get_if<TextRow>(RowsNamed(LayerTableOf(Firstlevel, 1), "Instructions").front());
    ASSERT_NE(howTo, nullptr);
    std::vector<std::string> lines;
    std::istringstream text(howTo->text);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // getline drops the line ends, and a final newline would not add a line: 26 comes out with or
    // without one. That is why the last character is checked separately on the next line.
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_NE(std::string(howTo->text).back(), '\n');
    EXPECT_EQ(lines[0], "Controls:");
    EXPECT_EQ(lines[2], "A  : To move left");
    EXPECT_EQ(lines[3], "D  : To move right");
    EXPECT_EQ(lines[15], "Prayer Powerup. *You cannot buy Prayers with gold");
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[17], "Lore:");
    EXPECT_EQ(lines[21], "");
    for (int lore : {18, 19, 20, 22, 23, 24, 25})
        EXPECT_FALSE(lines[static_cast<std::size_t>(lore)].empty()) << lore;
}

// ---------------------------------------------------------------- geometry

TEST(FirstlevelGeometry, OnlyTheFirstLayerHasShapes)
{
    for (uint32_t layer : {0u, 2u})
    {
        // Starts at 1 so that the 0 expected below has to come from the file and can't be a value
        // left untouched.
        std::size_t circles = 1;
        EXPECT_TRUE(StaticSegments(layer, &circles).empty());
        EXPECT_EQ(circles, 0u);
    }
    const std::vector<Segment> segments = StaticSegments(1);
    // The lower bound also keeps the loop below from passing on an empty list.
    EXPECT_GT(segments.size(), 40u);
    for (const Segment& s : segments)
    {
        // Collision level 0: the archer, arrows and gold bars all meet it.
        EXPECT_EQ(s.z, 0u);
        // Three user ids may occur, and a segment with a new one fails here until it is added.
        EXPECT_TRUE(s.id == 0 || s.id == 1 || s.id == 25) << s.id;
        // User id 1, no ground to her, only for the ceiling that ends a climb
        // up the end walls: from the right wall to the left at the top of the
        // highest view.
        if (s.id == 1)
        {
            EXPECT_TRUE(s.x1 == 10348 && s.x2 == 1 && s.y1 == 2164 && s.y2 == 2164)
                << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2;
        }
    }
}

// The parked arrow template falls from (-45, 31) once its class gives it
// gravity; any touch would destroy it and leave the archer without arrows.
TEST(FirstlevelGeometry, NothingLiesUnderTheParkedArrow)
{
    // Its circle: centre 14 right of and 2 above it, radius 2, contact within 3.
    const float left = -45 + 14 - 2 - 3;
    // The strip to keep clear runs from x = -45 + 14 - 2 - 3 = -36 to x = -45 + 14 + 2 + 3 = -26,
    // the circle's width plus the contact distance on each side.
    const float right = -45 + 14 + 2 + 3;
    for (const Segment& s : StaticSegments(1))
    {
        // The lower end decides, so a slanted segment counts as below even if just one end is. The
        // limit of 40 leaves room above the circle, whose centre is at y = 33 and whose contact
        // reaches up to 38.
        const bool below = std::min(s.y1, s.y2) < 40.0f;
        // The ends are ordered with min and max because segments run in either direction. Two
        // ranges overlap when each begins before the other ends, touching included, so a long
        // floor with both ends outside the strip is caught too.
        const bool across = std::max(s.x1, s.x2) >= left && std::min(s.x1, s.x2) <= right;
        EXPECT_FALSE(below && across) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
    }
}

// -------------------------------------------------------------- the build

namespace
{
    // The game's factory, with a look at each level right after its build,
    // before any of its objects has started.
    class InspectingFactory : public MyLevelFactory
    {
    public:
        // Called from within CreateLevel with the factory, through which the test reaches the new
        // layers and the collision actors. It may stay empty.
        std::function<void(MyLevelFactory& factory)> inspect;

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            Marrowgate::Level* level = MyLevelFactory::CreateLevel(index);
            // The session also builds the level it starts in, so the index is compared. Calling an
            // empty std::function would throw, hence the second condition.
            if (index == Firstlevel && inspect)
                inspect(*this);
            return level;
        }
    };

    Marrowgate::Layer::ObjectList Pending(const Marrowgate::Layer& layer)
    {
        // Right after a build the objects are still queued in their layer, so they are read from
        // the pending list. The build test relies on its order matching the order of the table's
        // rows.
        Marrowgate::Layer::ObjectList list;
        layer.ListPendingAdditions(list);
        return list;
    }

    // The static segments in the layer's collision layer.
    std::size_t StaticSegmentsIn(const Marrowgate::Layer& layer)
    {
        const Collision2D::CollisionLayer* shapes =
            MyGame::GetInstance()->GetCollisionEngine()->GetLayer(layer.GetCollisionId());
        std::size_t count = 0;
        // Slots are counted from 1 and empty ones are skipped, so the result is the number of
        // segments and not of slots. A layer without a collision layer gives 0, as the loop ends
        // at once.
        for (int32_t slot = 1; shapes != nullptr && slot < shapes->GetStaticLineSegmentsNumber(); ++slot)
            count += shapes->GetStaticLineSegment(slot) != nullptr ? 1 : 0;
        return count;
    }

    bool IsHud(const Marrowgate::GameObject& object)
    {
        // Sprites and texts are asked separately, each through its own type. An object that is
        // neither, such as a sound, counts as not HUD.
        if (const auto* sprite = dynamic_cast<const Marrowgate::Sprite*>(&object))
            return sprite->IsHUDObject();
        if (const auto* text = dynamic_cast<const Marrowgate::Text*>(&object))
            return text->IsHUDObject();
        return false;
    }

    // A collision block as the level's objects are to carry it.
    struct Block
    {
        // 1 for the things of the play itself, such as the archer, pickups and enemies; 0 for the
        // death screen, the menu pieces and the cursor.
        int type;
        float thickness;
        int tileMapByRectangle;
        // The buttons, the how-to page and the cursor sit at 5 and list group 5 alone, while no
        // other block lists 5. That keeps the menu apart from the play.
        int z;
        // The groups for which GetCanCollid must answer 1; for each one not listed it must answer
        // 0.
        std::set<int> groups;
        int updateOnIdle;
    };

    const Block* ExpectedBlock(const std::string& name)
    {
        // The values stand in the order of Block's fields: type, thickness, tileMapByRectangle, z,
        // groups, updateOnIdle. Names that behave alike share a block, so changing pickup, for
        // example, changes what is expected of both "gold" and "quiver".
        static const Block archer{1, 10, 1, 0, {0, 2, 4, 25}, 1};
        static const Block arrow{1, 3, 1, 1, {0, 2, 4}, 1};
        static const Block pickup{1, 4, 1, 0, {0, 1}, 1};
        static const Block herb{1, 10, 1, 4, {0, 1}, 1};
        static const Block checkpoint{1, 4, 1, 0, {0}, 1};
        static const Block flag{1, 4, 0, 0, {0, 1}, 1};
        static const Block walker{1, 4, 1, 2, {0, 1, 2}, 1};
        static const Block flyer{1, 4, 0, 2, {0, 1}, 1};
        static const Block deathscreen{0, 4, 1, 0, {0}, 0};
        static const Block button{0, 4, 1, 5, {5}, 1};
        static const Block howto{0, 4, 0, 5, {5}, 1};
        static const Block cursor{0, 4, 1, 5, {5}, 0};
        static const std::map<std::string, const Block*> blocks = {
            {"archer", &archer},         {"arrow", &arrow},
            {"gold", &pickup},           {"quiver", &pickup},
            {"herb1", &herb},            {"checkpoint", &checkpoint},
            {"flag", &flag},             {"enemy1", &walker},
            {"totem", &flyer},           {"flyingenemyb", &flyer},
            {"fireball", &flyer},        {"deathscreen", &deathscreen},
            {"mainmenusprite", &button}, {"toggleFS", &button},
            {"Returnsprite", &button},   {"optionsprite", &button},
            {"resumesprite", &button},   {"mutesprite", &button},
            {"howtoplay", &howto},       {"cursor", &cursor}};
        // Null means that a sprite of this name must have no collision object, which the build
        // test checks as well. The blocks are static, so the pointer stays valid.
        const auto found = blocks.find(name);
        return found != blocks.end() ? found->second : nullptr;
    }

    void CheckBlock(const Marrowgate::Sprite& sprite, const Block& block, MyLevelFactory& factory)
    {
        // A failed ASSERT leaves CheckBlock but not its caller, so the remaining rows are still
        // checked.
        const Collision2D::DynamicObject* object = sprite.GetCollisionObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetCollisionType(), block.type);
        EXPECT_EQ(object->GetCollisionThickness(), block.thickness);
        EXPECT_EQ(object->GetBoundingRectangleCheckingTileMap(), block.tileMapByRectangle);
        EXPECT_EQ(object->GetZCollision(), block.z);
        EXPECT_EQ(object->GetUpdateOnIdle(), block.updateOnIdle);
        // count() is 0 or 1 for a set, so this one comparison finds missing groups as well as
        // surplus ones.
        for (int group = 0; group < 255; ++group)
            EXPECT_EQ(object->GetCanCollid(group), block.groups.count(group)) << group;
        // Attached to its actor at animation 0, frame 0; the actor has at least
        // the sprite's animations and frames (nothing checks them at run time).
        const Collision2D::CollisionActor* actor = factory.collisionActors[sprite.GetCollisionActorIndex()];
        ASSERT_NE(actor, nullptr);
        // Compares pointers: the object must hold the very frame of its actor, not an equal one.
        EXPECT_EQ(object->GetCurrentCollisionFrame(), actor->GetFrame(0, 0));
        const Engine::Sprite& drawn = *sprite.GetEngineSprite();
        for (uint32_t a = 0; a < drawn.GetAnimationsCount(); ++a)
        {
            const auto index = static_cast<int32_t>(a);
            // Frames are numbered from 0, so an animation of four frames asks the actor for frame
            // 3. The cast comes before the subtraction, which keeps the arithmetic signed.
            const auto lastFrame = static_cast<int32_t>(drawn.GetAnimation(a)->GetFramesCount()) - 1;
            EXPECT_NE(actor->GetFrame(index, lastFrame), nullptr) << a;
        }
    }
}

TEST_F(PlayTestFixture, FirstlevelBuildsEveryRowIntoItsLayer)
{
    auto* factory = MARROW_NEW InspectingFactory();
    bool inspected = false;
    factory->inspect = [&](MyLevelFactory& built) {
        // Set before the first ASSERT, since a failing one returns from this lambda alone. The
        // flag says that the lambda ran, not that it passed.
        inspected = true;
        const Marrowgate::Layer::ObjectList hud = Pending(*built.hudLayer);
        const Marrowgate::Layer::ObjectList play = Pending(*built.layer1);
        const Marrowgate::Layer::ObjectList front = Pending(*built.layer2);
        // Objects and table rows are paired by index below, so the sizes must agree first. The
        // third layer's table is empty, which leaves it the camera alone.
        ASSERT_EQ(hud.size(), 11u);
        ASSERT_EQ(play.size(), 339u);
        ASSERT_EQ(front.size(), 1u);
        EXPECT_EQ(Str(front[0]->GetName()), "camera0");

        // Ids count from the camera (0) through the HUD into the play field.
        uint32_t id = 1;
        // Names and gravities are gathered over both layers and compared after the loops, where
        // the totals can be checked as well as each object.
        std::vector<std::string> bodies;
        std::vector<float> gravities;
        std::size_t blocks = 0;
        for (const auto& [layer, objects] : {std::pair{0u, hud}, std::pair{1u, play}})
        {
            const LayerTable& table = LayerTableOf(Firstlevel, layer);
            // id goes up in the loop header, so the continue for objects without a body can't skip
            // it, and it is not reset between layers. The HUD takes ids 1 to 11 and the play field
            // 12 to 350.
            for (std::size_t i = 0; i < objects.size(); ++i, ++id)
            {
                const Marrowgate::GameObject& object = *objects[i];
                const std::string name = GetRowName(table.rows[i]);
                SCOPED_TRACE(name + " (row " + std::to_string(i) + ")");
                EXPECT_EQ(object.GetID(), id);
                EXPECT_EQ(Str(object.GetName()), name);
                // The class name is compared for the game's own classes only; rows of other
                // classes are left to the remaining checks.
                if (Brevonia::IsContentClass(GetRowClass(table.rows[i])))
                {
                    EXPECT_STREQ(object.GetClassName(), GetRowClass(table.rows[i]));
                }
                EXPECT_EQ(IsHud(object), layer == 0);

                const auto* sprite = dynamic_cast<const Marrowgate::Sprite*>(&object);
                const Block* block = ExpectedBlock(name);
                // The name alone does not decide. The sound "fireball" shares its name with a
                // sprite that has a block, and the HUD has a "quiver" too, so the layer and the
                // type are part of the condition.
                EXPECT_EQ(object.GetCollisionObject() != nullptr, layer == 1 && sprite != nullptr && block != nullptr);
                if (sprite != nullptr && object.GetCollisionObject() != nullptr && block != nullptr)
                {
                    ++blocks;
                    CheckBlock(*sprite, *block, built);
                }
                // An id of 0 stands for no body, so the checks on mass, velocity and forces are
                // skipped.
                if (object.GetPhysicsId() == 0)
                    continue;
                bodies.push_back(name);
                Physics2D::MassProperties mass;
                ASSERT_TRUE(object.GetMassProperties(mass));
                EXPECT_EQ(mass.GetMass(), 1.0f);
                // With an inverse inertia of 0 no torque can turn the body.
                EXPECT_EQ(mass.GetInverseInertia(), 0.0f);
                Math::Vector2D velocity;
                ASSERT_TRUE(object.GetVelocity(velocity));
                EXPECT_EQ(velocity.x, 0.0f);
                EXPECT_EQ(velocity.y, 0.0f);
                const Core::SmartPtr<Physics2D::RigidBody> body =
                    MyGame::GetInstance()->GetPhysicsEngine()->GetRigidBody(object.GetPhysicsId());
                ASSERT_TRUE(body);
                for (uint32_t f = 0; f < body->GetForces().GetSlotCount(); ++f)
                {
                    const auto* gravity = dynamic_cast<const Physics2D::GravityForce*>(body->GetForces().GetForce(f));
                    // Each force slot must hold gravity at this point. Another kind of force, or
                    // an empty slot, makes the cast give null and ends the inspection.
                    ASSERT_NE(gravity, nullptr);
                    EXPECT_EQ(gravity->GetDirection().y, -1.0f);
                    // Collected in build order over all the bodies, so the list compared below
                    // fixes the order and the number of forces as well as their strength: three
                    // among 14 bodies.
                    gravities.push_back(gravity->GetMagnitude());
                }
            }
        }
        // ExpectedBlock knows 20 names. "gold" stands in the level three times and "enemy1" five
        // times, which adds 2 + 4 and makes 26.
        EXPECT_EQ(blocks, 26u);
        // A multiset ignores the order but keeps repeats, so a missing third "gold" or fifth
        // "enemy1" is noticed.
        std::multiset<std::string> bodyNames(bodies.begin(), bodies.end());
        EXPECT_EQ(bodyNames, (std::multiset<std::string>{"herb1", "gold", "gold", "gold", "arrow", "fireball",
                                                         "enemy1", "enemy1", "enemy1", "enemy1", "enemy1",
                                                         "flyingenemyb", "totem", "archer"}));
        // The parked bar first, then the two on holders.
        EXPECT_EQ(gravities, (std::vector<float>{20.0f, 9.8f, 9.8f}));

        // The play field's geometry is loaded with its objects.
        EXPECT_EQ(StaticSegmentsIn(*built.layer1), StaticSegments(1).size());
        EXPECT_EQ(StaticSegmentsIn(*built.hudLayer), 0u);
        EXPECT_EQ(StaticSegmentsIn(*built.layer2), 0u);
    };
    // Entered from another level, as the game does: the switch numbers the
    // new objects from 0.
    PlayTest::Session play(factory, MyGame::Level_opening);
    // The switch runs the lambda above through CreateLevel, while the locals it captured by
    // reference are still alive.
    play.GoToLevel(Firstlevel);
    // Without this the test would pass if the level were never built through the factory, as the
    // checks sit inside the lambda.
    EXPECT_TRUE(inspected);
    EXPECT_EQ(play.Level()->GetName(), Core::String("firstlevel"));
}
