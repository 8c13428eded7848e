// Every entry of every script class the master state registers, found in the
// state's registry rather than listed here, called on a live object of its
// class with NaN, both infinities, -1 and 1e308 in each argument place, the
// other places holding a number, a point, a string, true, or, first, another
// object of every class; and every property of the property
// classes set to each of those numbers. The sanitizer build checks every
// conversion of a float to an integer and ends the test at a plain cast of a
// number no integer can hold.

#include "script_game_fixture.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_DynamicShapes.h"
#include "Collision_ScriptTables.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Gui_Rectangle.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"
#include "Network_MarrowNet.h"
#include "Network_MarrowPlayer.h"
#include "Physics_ConstantForce.h"
#include "Physics_JointNail.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;

    const double walkUnfitNumbers[] = {std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(), -1.0, 1e308};
    constexpr int WalkMostArguments = 7;
    // Places after an object argument that still take the unfit number.
    constexpr int WalkPlacesAfterObject = 3;

    // Entries that reach past the process (the window's mode, the quit
    // message, files, sockets); none takes a number.
    const struct
    {
        const char* word;
        const char* entry;
    } walkOutsideEntries[] = {
        {"Game", "Exit"},        {"Game", "ToggleFullScreen"}, {"Game", "AutoToggleFullScreen"},
        {"Game", "Save"},        {"Game", "Load"},             {"Game", "ReplayRecordingStart"},
        {"Game", "ReplayStart"}, {"Game", "NetworkStart"},     {"Game", "JoinNetworkGame"},
    };

    bool IsOutsideEntry(const std::string& word, const std::string& entry)
    {
        return std::any_of(std::begin(walkOutsideEntries), std::end(walkOutsideEntries),
                           [&](const auto& outside) { return word == outside.word && entry == outside.entry; });
    }

    template <class T>
    std::vector<std::string> WalkPropertyNames(const LuaBinding::Table<T>& table)
    {
        std::vector<std::string> names;
        for (const LuaBinding::PropertyRow<T>* row = table.properties; row != nullptr && row->name != nullptr; ++row)
        {
            if (row->set != nullptr)
                names.emplace_back(row->name);
        }
        return names;
    }

    // The property rows of the classes that have them, by script word.
    std::map<std::string, std::vector<std::string>> WalkKnownProperties()
    {
        using namespace Collision2D::Script;
        return {
            {"MarrowRect", WalkPropertyNames(kMarrowRectBinding)},
            {"DynamicCollisionLineSegment", WalkPropertyNames(kDynamicCollisionLineSegmentBinding)},
            {"DynamicCollisionCircle", WalkPropertyNames(kDynamicCollisionCircleBinding)},
            {"StaticCollisionCircle", WalkPropertyNames(kStaticCollisionCircleBinding)},
            {"StaticCollisionLineSegment", WalkPropertyNames(kStaticCollisionLineSegmentBinding)},
            {"Tile", WalkPropertyNames(kTileBinding)},
            {"Cell", WalkPropertyNames(kCellBinding)},
        };
    }

    // What fills the argument places that do not hold the unfit number.
    enum class WalkFiller
    {
        Number,
        Point,
        Text,
        True,
    };
    const WalkFiller walkFillers[] = {WalkFiller::Number, WalkFiller::Point, WalkFiller::Text, WalkFiller::True};

    class ScriptNumberWalk : public ScriptGameFixture
    {
    protected:
        // What the test holds lets go before the game ends: the walk may
        // have handed it the game.
        void TearDown() override
        {
            made.clear();
            animations.clear();
            jukebox = nullptr;
            form = nullptr;
            player = nullptr;
            group = nullptr;
            force = nullptr;
            nail = nullptr;
            ScriptGameFixture::TearDown();
        }

        struct Word
        {
            std::string name;
            std::vector<std::string> entries;
            std::vector<std::string> properties;
        };

        // Every word of the registry whose metatable serves entries or
        // properties, each with its entries' names.
        std::vector<Word> RegisteredWords()
        {
            const std::map<std::string, std::vector<std::string>> known = WalkKnownProperties();
            std::vector<Word> words;
            lua_pushnil(state);
            while (lua_next(state, LUA_REGISTRYINDEX) != 0)
            {
                if (lua_type(state, -2) == LUA_TSTRING && lua_istable(state, -1))
                {
                    Word word{lua_tostring(state, -2), EntriesOf(lua_gettop(state)), {}};
                    lua_getfield(state, -1, "__newindex");
                    const bool hasProperties = !lua_isnil(state, -1);
                    lua_pop(state, 1);
                    if (hasProperties)
                    {
                        const auto found = known.find(word.name);
                        if (found == known.end())
                            ADD_FAILURE() << word.name << " has properties this walk does not know";
                        else
                            word.properties = found->second;
                    }
                    if (!word.entries.empty() || hasProperties)
                        words.push_back(word);
                }
                lua_pop(state, 1);
            }
            std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.name < b.name; });
            return words;
        }

        // The names of the entries of the metatable at index: its __index
        // table, or the entry table a property class's __index closes over.
        std::vector<std::string> EntriesOf(int metatable)
        {
            std::vector<std::string> names;
            lua_getfield(state, metatable, "__index");
            if (lua_iscfunction(state, -1) && lua_getupvalue(state, -1, 3) != nullptr)
                lua_remove(state, -2);
            if (lua_istable(state, -1))
            {
                lua_pushnil(state);
                while (lua_next(state, -2) != 0)
                {
                    if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1))
                        names.emplace_back(lua_tostring(state, -2));
                    lua_pop(state, 1);
                }
            }
            lua_pop(state, 1);
            std::sort(names.begin(), names.end());
            return names;
        }

        // The word whose metatable the userdata on top of the stack has, or "".
        std::string WordOfTop()
        {
            std::string word;
            if (!lua_getmetatable(state, -1))
                return word;
            lua_pushnil(state);
            while (lua_next(state, LUA_REGISTRYINDEX) != 0)
            {
                if (lua_type(state, -2) == LUA_TSTRING && lua_rawequal(state, -1, -3))
                    word = lua_tostring(state, -2);
                lua_pop(state, 1);
            }
            lua_pop(state, 1);
            return word;
        }

        // Takes the value on top of the stack as the object of its word in
        // the global table, unless the word has one there already.
        void OfferTop(const char* table = "selves")
        {
            const std::string word = WordOfTop();
            lua_getglobal(state, table);
            lua_getfield(state, -1, word.c_str());
            const bool taken = !lua_isnil(state, -1);
            lua_pop(state, 1);
            if (!word.empty() && !taken)
            {
                lua_pushvalue(state, -2);
                lua_setfield(state, -2, word.c_str());
            }
            lua_pop(state, 2);
        }

        template <class T>
        void Offer(T& object)
        {
            object.PushToScript(state);
            OfferTop();
        }

        template <class T>
        void OfferAs(T* object, const char* word)
        {
            LuaBinding::PushObject(state, object, word);
            OfferTop();
        }

        // A value of the test's own, which the script reaches by address.
        void OfferAddress(void* value, const char* word)
        {
            LuaBinding::PushAddress(state, value, word);
            OfferTop();
        }

        // A live object of every class, the game's own where it has one.
        void MakeObjects()
        {
            lua_newtable(state);
            lua_setglobal(state, "selves");
            lua_newtable(state);
            lua_setglobal(state, "arguments");
            Marrowgate::Level& level = *game->GetCurrentLevel();
            Marrowgate::Layer& middle = *level.GetLayer(1);
            middle.SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
            Collision2D::CollisionActor* actor = AddOneFrameActor(*game, 10.0f);
            const Core::String sheet = Marrowgate::Game::GetDirectory() + "\\Resources\\Animations\\Boss.png";
            animations = {MARROW_NEW Marrowgate::SpriteAnimation(sheet, 4, 1, {0.1f, 0.2f}),
                          MARROW_NEW Marrowgate::SpriteAnimation(sheet, 2, 2, {0.3f})};
            auto* sprite = new Marrowgate::Sprite(animations);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            ASSERT_NE(sprite->AddCollision(shape, middle.GetCollisionId()), 0u);
            ASSERT_TRUE(sprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            middle.AddGameObject(sprite);
            auto* particles = new Marrowgate::ParticleSystem(
                Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 16, 8.0f,
                Math::Vector2D(0.0f, -1.0f));
            middle.AddGameObject(particles);
            level.SetJukeBox(jukebox.Get());
            jukebox->SetTracks({Marrowgate::Game::GetDirectory() + "\\Resources\\Sounds\\Gun_DrawSelect_Weapon14.wav"});
            jukebox->PlayMusic(0);
            form->SetSize(200.0f, 100.0f);
            ASSERT_TRUE(game->GetHUD()->AddForm(form.Get()));
            tiles.columns = 3;
            tiles.rows = 2;
            tiles.cells.resize(6);
            game->Step();

            Offer(*game);
            Offer(level);
            Offer(middle);
            Offer(*level.GetViewport(0));
            Offer(*Find(*game, "camera"));
            Offer(*sprite);
            OfferAs(static_cast<Marrowgate::GameObject*>(sprite), "GameObject");
            Offer(*animations.front());
            Offer(*particles);
            Offer(*particles->GetEmitter());
            Offer(*jukebox);
            Offer(*form);
            Offer(*game->GetHUD());
            Offer(*game->GetKeyboard());
            Offer(*game->GetMouse());
            Offer(*game->GetNetworkEngine());
            Offer(*player);
            Offer(*group);
            Offer(session);
            Physics2D::PhysicsEngine& physics = *game->GetPhysicsEngine();
            Offer(physics);
            Physics2D::RigidBody& body = *physics.GetRigidBody(sprite->GetPhysicsId());
            Offer(body);
            body.AddForce(force);
            Offer(body.GetForces());
            Offer(*force);
            OfferAs(force.Get(), "Force");
            OfferAs(nail.Get(), "Joint");
            Offer(mass);
            Collision2D::CollisionEngine& collision = *game->GetCollisionEngine();
            Offer(collision);
            Offer(*collision.GetLayer(middle.GetCollisionId()));
            Offer(*shape);
            Offer(*actor);
            Offer(*actor->animations.front());
            Offer(*actor->animations.front()->frames.front());
            Offer(tiles);
            Offer(staticCircle);
            Offer(staticSegment);
            Offer(tiles.cells.front());
            Offer(tile);
            Offer(dynamicSegment);
            Offer(dynamicCircle);
            Offer(hotSpot);
            OfferAddress(&rectangle, "MarrowRect");
            OfferAddress(&guiRectangle, "NRectangle");
            Offer(ray);
            Offer(line);
            Offer(circle);
            Offer(segment);

            // Every class the registry makes, for the words left, and one
            // more of each as the objects handed to entries.
            for (const char* table : {"selves", "arguments"})
            {
                for (const auto& [name, registrar] : Core::ClassRegistrar::GetRegistry())
                {
                    Core::Object* object = registrar.create != nullptr ? registrar.create() : nullptr;
                    if (object == nullptr)
                        continue;
                    made.emplace_back(object);
                    object->PushToScript(state);
                    OfferTop(table);
                }
            }
            ShareTheRest();
        }

        // An argument of every word the registry cannot make is that word's
        // object itself: one that holds nothing, or that its owner lets go of
        // at shut-down.
        void ShareTheRest()
        {
            lua_getglobal(state, "arguments");
            lua_getglobal(state, "selves");
            lua_pushnil(state);
            while (lua_next(state, -2) != 0)
            {
                lua_pushvalue(state, -2);
                lua_rawget(state, -5);
                const bool missing = lua_isnil(state, -1);
                lua_pop(state, 1);
                if (missing)
                {
                    lua_pushvalue(state, -2);
                    lua_insert(state, -2);
                    lua_rawset(state, -5);
                }
                else
                    lua_pop(state, 1);
            }
            lua_pop(state, 2);
        }

        // Calls entry of word on its object with unfit in place (1-based) of
        // count arguments; the other places hold filler, or, for first, the
        // argument object of that word in place 1 and numbers after it.
        void Call(const std::string& word, const std::string& entry, int place, double unfit, int count, WalkFiller filler,
                  const std::string* first = nullptr)
        {
            lua_settop(state, 0);
            lua_getglobal(state, "arguments");
            lua_getglobal(state, "selves");
            lua_getfield(state, 2, word.c_str());
            lua_remove(state, 2);
            lua_getfield(state, -1, entry.c_str());
            lua_insert(state, -2);
            for (int i = 1; i <= count; ++i)
            {
                if (i == place)
                    lua_pushnumber(state, unfit);
                else if (first != nullptr && i == 1)
                    lua_getfield(state, 1, first->c_str());
                else
                    PushFiller(first != nullptr ? WalkFiller::Number : filler);
            }
            if (lua_pcall(state, count + 1, LUA_MULTRET, 0) == 0)
                TakeWhatIsMade(2);
            lua_settop(state, 0);
        }

        void PushFiller(WalkFiller filler)
        {
            switch (filler)
            {
            case WalkFiller::Number:
                lua_pushnumber(state, 1.0);
                break;
            case WalkFiller::Point:
                LuaScript::PushPoint2D(state, 1.0f, 1.0f);
                break;
            case WalkFiller::Text:
                lua_pushliteral(state, "walk");
                break;
            case WalkFiller::True:
                lua_pushboolean(state, 1);
                break;
            }
        }

        // An object an entry made (a copy) belongs to no one until it is
        // added somewhere: the game keeps each one to its shut-down.
        void TakeWhatIsMade(int from)
        {
            for (int index = from; index <= lua_gettop(state); ++index)
            {
                Core::Object* object = LuaBinding::ToEngineObject(state, index);
                if (object != nullptr && object->GetReferenceCount() == 0 && !object->IsHeldUncounted())
                    game->AddManagedObject(object, "made");
            }
        }

        void Walk(const Word& word, const std::vector<Word>& words)
        {
            for (const std::string& entry : word.entries)
            {
                if (IsOutsideEntry(word.name, entry))
                    continue;
                for (const double unfit : walkUnfitNumbers)
                {
                    for (int place = 1; place <= WalkMostArguments; ++place)
                    {
                        for (const WalkFiller filler : walkFillers)
                        {
                            Call(word.name, entry, place, unfit, place, filler);
                            Call(word.name, entry, place, unfit, WalkMostArguments, filler);
                        }
                        if (place == 1 || place > 1 + WalkPlacesAfterObject)
                            continue;
                        for (const Word& other : words)
                            Call(word.name, entry, place, unfit, place, WalkFiller::Number, &other.name);
                    }
                }
            }
            for (const std::string& property : word.properties)
            {
                for (const double unfit : walkUnfitNumbers)
                {
                    lua_settop(state, 0);
                    ASSERT_EQ(luaL_loadstring(state, "local self, key, value = ... self[key] = value"), 0);
                    lua_getglobal(state, "selves");
                    lua_getfield(state, -1, word.name.c_str());
                    lua_remove(state, -2);
                    lua_pushstring(state, property.c_str());
                    lua_pushnumber(state, unfit);
                    lua_pcall(state, 3, 0, 0);
                }
            }
            lua_settop(state, 0);
        }

        Core::SmartPtr<Marrowgate::JukeBox> jukebox = MARROW_NEW Marrowgate::JukeBox();
        Core::SmartPtr<GUI::Form> form = MARROW_NEW GUI::Form();
        Core::SmartPtr<Marrowgate::MarrowPlayer> player = MARROW_NEW Marrowgate::MarrowPlayer("walker", 3);
        Core::SmartPtr<Marrowgate::MarrowGroup> group = MARROW_NEW Marrowgate::MarrowGroup("walkers", 4);
        Core::SmartPtr<Physics2D::ConstantForce> force =
            MARROW_NEW Physics2D::ConstantForce(Math::Vector2D(1.0f, 0.0f), 1.0f);
        Core::SmartPtr<Physics2D::JointNail> nail = MARROW_NEW Physics2D::JointNail();
        Marrowgate::Sprite::AnimationList animations;
        std::vector<Core::SmartPtr<Core::Object>> made;
        Marrowgate::MarrowBroadcast session;
        Physics2D::MassProperties mass{2.0f, 3.0f, Math::Point2D()};
        Collision2D::TileMap tiles;
        Collision2D::Tile tile;
        Collision2D::StaticCollisionCircle staticCircle;
        Collision2D::StaticCollisionLineSegment staticSegment;
        Collision2D::DynamicCollisionLineSegment dynamicSegment;
        Collision2D::DynamicCollisionCircle dynamicCircle;
        Collision2D::DynamicCollisionHotSpot hotSpot;
        Collision2D::MarrowRect rectangle;
        GUI::NRectangle guiRectangle{1.0f, 2.0f, 30.0f, 40.0f};
        Math::Ray2D ray;
        Math::Line2D line;
        Math::Circle2D circle;
        Math::LineSegment2D segment;
    };

    TEST_F(ScriptNumberWalk, EveryEntryTakesNumbersNoIntegerHolds)
    {
        MakeObjects();
        const std::vector<Word> words = RegisteredWords();
        ASSERT_GT(words.size(), 50u);
        for (const auto& outside : walkOutsideEntries)
        {
            const auto word = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.name == outside.word; });
            ASSERT_NE(word, words.end()) << outside.word;
            EXPECT_TRUE(std::count(word->entries.begin(), word->entries.end(), outside.entry)) << outside.entry;
        }
        std::vector<std::string> withoutObject;
        lua_getglobal(state, "selves");
        for (const Word& word : words)
        {
            lua_getfield(state, -1, word.name.c_str());
            if (lua_isnil(state, -1))
                withoutObject.push_back(word.name);
            lua_pop(state, 1);
        }
        lua_settop(state, 0);
        EXPECT_TRUE(withoutObject.empty()) << "no object of " << ::testing::PrintToString(withoutObject);

        for (const Word& word : words)
        {
            SCOPED_TRACE(word.name);
            Walk(word, words);
        }
        // The objects the walk left behind still run.
        game->Step();
        game->Step();
    }
}
