// The three playable levels' contact rules, asked as the game's contact hook
// asks them: object A, object B (or the level geometry) and the two values in
// place. Presets other than the callback's 0.3 and 0.5 show which values a
// rule wrote and which it left.

#include "Brevonia_ContactRuleSet.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // Both presets differ from each other and from the values the cases expect (0, 0.1, 1 and 2),
    // so a write, a missing write or a mix-up of the two coefficients shows.
    constexpr float PresetRestitution = 0.77f;
    constexpr float PresetFriction = 0.66f;
    // Works as a marker because no case expects a negative coefficient.
    constexpr float Left = -1.0f;   // the rules leave the preset
    // Null stands for the level geometry, while an empty name is an object without a name. The
    // tests keep the two apart.
    const char* const Geometry = nullptr;

    // Names the four combinations of the rule's return value and the game's one-way flag, which
    // are independent: a contact can be refused with the flag set.
    enum class Expect
    {
        Keep,          // true, flag clear
        Drop,          // false, flag clear
        OneWay,        // true, flag set
        PassThrough    // false, flag set
    };

    // One question and its full answer. Coefficients left out of a case are expected to keep their
    // preset, so a case also fails when a rule writes a value it should leave.
    struct Case
    {
        const char* a;
        const char* b;   // Geometry: the level geometry
        Expect expect;
        float restitution = Left;
        float friction = Left;
    };

    // Collects the four outputs of one question. The flag is not returned by Apply but read from
    // the game, and the two coefficients are changed in place.
    struct Result
    {
        bool keep;
        bool oneWay;
        float restitution;
        float friction;
    };

    // The one-way flag is static in the game and so shared by all questions. It is cleared before
    // the call, read after it and cleared again; otherwise one OneWay answer would leak into the
    // next question or the next test.
    Result Ask(const ContactRuleSet& rules, const Marrowgate::GameObject& a, const Marrowgate::GameObject* b)
    {
        // The false for keep is a placeholder that the return value replaces. The presets are what
        // Apply finds in place, as the contact hook would hand them over.
        Result result{false, false, PresetRestitution, PresetFriction};
        Marrowgate::Game::SetOneWayCollision(false);
        result.keep = rules.Apply(a, b, result.restitution, result.friction);
        result.oneWay = Marrowgate::Game::GetOneWayCollision();
        Marrowgate::Game::SetOneWayCollision(false);
        return result;
    }

    // Builds two fresh objects that carry nothing but their names, so the answer can depend on
    // nothing else set here. A null nameB asks about the geometry; a pointer to an empty string
    // asks about an unnamed object.
    Result AskNames(const ContactRuleSet& rules, const Core::String& nameA, const Core::String* nameB)
    {
        Marrowgate::GameObject a;
        Marrowgate::GameObject b;
        a.SetName(nameA);
        if (nameB != nullptr)
            b.SetName(*nameB);
        // Object b exists in both cases, but for the geometry a null pointer is passed in its
        // place.
        return Ask(rules, a, nameB != nullptr ? &b : nullptr);
    }

    // Checks all four outputs of each case and goes on after a failure, so one run shows the whole
    // list of differences.
    void ExpectCases(const ContactRuleSet& rules, const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            // Puts the pair into the failure message, since the lines below are the same for all
            // cases.
            SCOPED_TRACE(std::string("A \"") + c.a + "\", B " + (c.b ? std::string("\"") + c.b + "\"" : "geometry"));
            const Core::String nameB(c.b);
            const Result result = AskNames(rules, c.a, c.b ? &nameB : nullptr);
            // Splits the expected outcome back into its two bits: OneWay means kept with the flag
            // set, PassThrough means refused with the flag set.
            EXPECT_EQ(result.keep, c.expect == Expect::Keep || c.expect == Expect::OneWay);
            EXPECT_EQ(result.oneWay, c.expect == Expect::OneWay || c.expect == Expect::PassThrough);
            // Exact comparison works because an untouched preset comes back bit for bit, and a
            // written value is compared with the same float literal.
            EXPECT_EQ(result.restitution, c.restitution == Left ? PresetRestitution : c.restitution);
            EXPECT_EQ(result.friction, c.friction == Left ? PresetFriction : c.friction);
        }
    }

    using enum Expect;

    // The order of A and B matters: herb1 on archer is one way, while archer on herb1 is dropped.
    // A pair the level has no rule for, such as archer and flag, is kept with both presets in
    // place.
    TEST(ContactRules, FirstLevel)
    {
        ExpectCases(GetContactRules_firstlevel(),
                    {
                        {"archer", "gold", Drop},
                        {"gold", "archer", Drop},
                        {"herb1", "archer", OneWay},
                        {"archer", "herb1", Drop},
                        {"fireball", "archer", OneWay},
                        {"archer", "fireball", Drop},
                        {"arrow", "totem", OneWay},
                        {"totem", "arrow", Drop},
                        {"checkpoint", "gold", OneWay},
                        {"gold", "checkpoint", Drop},
                        {"enemy1", "enemy1", Drop},
                        {"archer", "archer", Keep},
                        {"gold", "gold", Keep},
                        {"archer", "flag", Keep},
                        {"archer", "deathscreen", Keep},
                        {"archer", "moveplat", Keep},   // another level's name
                        {"archer", Geometry, Keep, 0.0f, 0.0f},
                        {"enemy1", Geometry, PassThrough},
                        {"fireball", Geometry, PassThrough},
                        {"flyingenemyb", Geometry, PassThrough},
                        {"totem", Geometry, PassThrough},
                        {"gold", Geometry, Keep},
                        {"herb1", Geometry, Keep},
                    });
    }

    // Surface values hold for a pair in either order, filters for one order only: gold on moveplat
    // and moveplat on gold both get 0.1 and 2, but the first is one way and the second is dropped.
    // Archer on moveplat writes the restitution alone, so the friction stays at its preset of
    // 0.66.
    TEST(ContactRules, Level0)
    {
        ExpectCases(GetContactRules_level0(),
                    {
                        // Surface values are written before the filter, also
                        // when it drops the contact.
                        {"gold", "moveplat", OneWay, 0.1f, 2.0f},
                        {"moveplat", "gold", Drop, 0.1f, 2.0f},
                        {"gold1", "moveplat", OneWay, 0.1f, 2.0f},
                        {"moveplat", "gold1", Drop, 0.1f, 2.0f},
                        {"archer", "moveplat", OneWay, 0.0f},
                        {"moveplat", "archer", Drop, 0.0f},
                        {"archer", "travelator", Keep, 0.0f},
                        {"travelator", "archer", Keep, 0.0f},
                        {"enemy1", "gold1", OneWay, 0.0f},
                        {"gold1", "enemy1", Drop, 0.0f},
                        {"enemy1", "gold", Drop, 0.0f},
                        {"gold", "enemy1", Drop, 0.0f},
                        {"enemy3", "gold", Drop, 0.0f},
                        {"archer", "platform", OneWay},
                        {"platform", "archer", Drop},
                        {"archer", "flag", OneWay},
                        {"flag", "archer", Drop},
                        {"herb1", "archer", OneWay},
                        {"archer", "herb1", Drop},
                        {"enemy1", "flyingenemy1", OneWay},
                        {"enemy2", "flyingenemy1", OneWay},
                        {"flyingenemy1", "enemy1", Drop},
                        {"flyingenemy1", "enemy2", Drop},
                        {"enemy3", "flyingenemy1", Drop},
                        {"flyingenemy1", "enemy3", Drop},
                        {"enemy1", "moveplat", OneWay},
                        {"moveplat", "enemy1", Drop},
                        {"enemy3", "moveplat", Keep},
                        {"moveplat", "enemy3", Keep},
                        {"gold", "checkpoint1", OneWay},
                        {"checkpoint1", "gold", Drop},
                        {"gold1", "checkpoint1", Keep},
                        {"checkpoint1", "gold1", Keep},
                        {"boss", "travelator", Drop},
                        {"travelator", "boss", OneWay},
                        {"moveplat", "moveplat", Drop},
                        {"archer", "archer", Keep},
                        {"archer", "prayer", Keep},
                        {"archer", Geometry, Keep, 0.0f, 0.0f},
                        {"gold", Geometry, Keep, 0.0f, 1.0f},
                        {"gold1", Geometry, Keep, 0.0f, 1.0f},
                        {"aurasphere", Geometry, PassThrough},
                        {"boss", Geometry, PassThrough},
                        {"enemy1", Geometry, PassThrough},
                        {"enemy2", Geometry, PassThrough},
                        {"enemy3", Geometry, PassThrough},
                        {"fireball", Geometry, PassThrough},
                        {"flyingenemy1", Geometry, PassThrough},
                        {"moveplat", Geometry, PassThrough},
                        {"platform", Geometry, PassThrough},
                        {"herb1", Geometry, Keep},
                        {"totem", Geometry, Keep},
                        {"arrow", Geometry, Keep},
                        {"prayer", Geometry, Keep},
                    });
    }

    // Names that look alike have their own rules here: rightsaw is filtered against gold, leftsaw
    // is not. IGNITION matches in capitals only, so the same pair in lower case is kept without
    // the flag.
    TEST(ContactRules, LastLevel)
    {
        ExpectCases(GetContactRules_LastLevel(),
                    {
                        {"archer", "travelator", Keep, 0.0f},
                        {"travelator", "archer", Keep, 0.0f},
                        {"archer", "moveplat", OneWay, 0.0f},
                        {"moveplat", "archer", Drop, 0.0f},
                        {"archer", "scrap", OneWay, 0.0f},
                        {"scrap", "archer", Drop, 0.0f},
                        {"gold", "archer", OneWay},
                        {"archer", "gold", Drop},
                        {"archer", "wall", OneWay},
                        {"wall", "archer", Drop},
                        {"arrow", "leftboss", OneWay},
                        {"leftboss", "arrow", Drop},
                        {"archer", "rightsaw", Drop},
                        {"rightsaw", "archer", Drop},
                        {"rightsaw", "gold", Drop},
                        {"gold", "rightsaw", OneWay},
                        {"leftsaw", "gold", Keep},
                        {"gold", "leftsaw", Keep},
                        {"leftboss", "gold", Keep},
                        {"gold", "leftboss", Keep},
                        {"rightboss", "gold", Drop},
                        {"gold", "rightboss", OneWay},
                        {"IGNITION", "teleport", OneWay},
                        {"teleport", "IGNITION", Drop},
                        {"ignition", "teleport", Keep},
                        {"moveplat", "moveplat", Drop},
                        {"totem", "totem", Drop},
                        {"flyingenemy", "flyingenemy", Drop},
                        {"archer", "archer", Keep},
                        {"scrap", "scrap", Keep},
                        {"archer", "quiver", Keep},
                        {"archer", Geometry, Keep, 0.0f, 0.0f},
                        // The closing wall slides through the level's
                        // geometry, as do the bosses, saws and scrap.
                        {"wall", Geometry, PassThrough},
                        {"boss", Geometry, PassThrough},
                        {"fireball", Geometry, PassThrough},
                        {"flyingenemy", Geometry, PassThrough},
                        {"leftboss", Geometry, PassThrough},
                        {"leftsaw", Geometry, PassThrough},
                        {"moveplat", Geometry, PassThrough},
                        {"rightboss", Geometry, PassThrough},
                        {"rightsaw", Geometry, PassThrough},
                        {"scrap", Geometry, PassThrough},
                        {"teleport", Geometry, PassThrough},
                        {"totem", Geometry, PassThrough},
                        {"IGNITION", Geometry, Keep},
                        {"travelator", Geometry, Keep},
                        {"arrow", Geometry, Keep},
                        {"gold", Geometry, Keep},
                        {"herb1", Geometry, Keep},
                    });
    }

    // The answer to a question no rule matches: contact kept, flag clear, both values as they
    // were.
    void ExpectUntouched(const Result& result)
    {
        EXPECT_TRUE(result.keep);
        EXPECT_FALSE(result.oneWay);
        EXPECT_EQ(result.restitution, PresetRestitution);
        EXPECT_EQ(result.friction, PresetFriction);
    }

    // "archer" on "moveplat" is one way with restitution 0 in level0, and
    // "archer" meets the geometry with both values 0; only the whole, exact
    // names match.
    TEST(ContactRules, NamesMatchOnlyWholeAndExactly)
    {
        const ContactRuleSet& rules = GetContactRules_level0();
        const Core::String archer("archer");
        const Core::String moveplat("moveplat");
        // The counter-check: the exact names do match. Without it, a rule set that matched nothing
        // at all would pass this test.
        ASSERT_TRUE(AskNames(rules, archer, &moveplat).oneWay);

        // Varies case, length and blanks. The seventh entry gives its length so that the null
        // character counts as part of the name; a comparison that stops at the null would take it
        // for archer.
        const Core::String nearArcher[] = {"Archer", "ARCHER", "arch", "archer1", "archer ", " archer",
                                           Core::String("archer\0", 7), ""};
        for (const Core::String& name : nearArcher)
        {
            SCOPED_TRACE("A \"" + std::string(name.View()) + "\"");
            // With the exact name this pair would be one way with restitution 0, so a near name
            // that matched would change the flag as well as a value.
            ExpectUntouched(AskNames(rules, name, &moveplat));
            // The same name against the geometry, where the exact archer sets both coefficients to
            // 0.
            ExpectUntouched(AskNames(rules, name, nullptr));
        }
        // Now the second name varies while the first stays exact, so a loose comparison on either
        // side is caught.
        const Core::String nearMoveplat[] = {"Moveplat", "move", "moveplat1", "moveplat\n", ""};
        for (const Core::String& name : nearMoveplat)
        {
            SCOPED_TRACE("B \"" + std::string(name.View()) + "\"");
            ExpectUntouched(AskNames(rules, archer, &name));
        }
    }

    // The ordered evaluation of the four lists, read straight off them.
    Result Evaluate(const ContactRuleSet& rules, std::string_view a, const std::string_view* b)
    {
        // Starts from the answer for no matching rule: keep the contact, flag clear, presets in
        // place.
        Result result{true, false, PresetRestitution, PresetFriction};
        // Picks the coefficient a rule names and overwrites it. When several rules fit, the last
        // one in the list wins.
        auto write = [&result](ContactCoefficient coefficient, float value) {
            (coefficient == ContactCoefficient::Restitution ? result.restitution : result.friction) = value;
        };
        // The geometry has its own two lists; the pair lists are not consulted for it.
        if (b == nullptr)
        {
            // Values are written before the pass-through list is read, so a refused contact still
            // carries them.
            for (const GeometrySurfaceRule& rule : rules.GetGeometrySurfaceRules())
                if (rule.name == a)
                    write(rule.coefficient, rule.value);
            // Passing through means refused with the flag set, and the values written so far go
            // along.
            for (std::string_view name : rules.GetGeometryPassThrough())
                if (name == a)
                    return {false, true, result.restitution, result.friction};
            return result;
        }
        // Compares both ways round, since surface values do not depend on which object is A. The
        // loop does not stop at a match: one rule may set the restitution and another the friction
        // of the same pair.
        for (const SurfaceRule& rule : rules.GetSurfaceRules())
            if ((rule.first == a && rule.second == *b) || (rule.first == *b && rule.second == a))
                write(rule.coefficient, rule.value);
        // Compares in the given order only, and the first match decides. A OneWay filter gives
        // true for both keep and flag, a Drop filter gives false for both.
        for (const PairFilter& filter : rules.GetPairFilters())
            if (filter.a == a && filter.b == *b)
                return {filter.action == ContactFilterAction::OneWay, filter.action == ContactFilterAction::OneWay,
                        result.restitution, result.friction};
        // No filter fits: the contact is kept, possibly with new surface values.
        return result;
    }

    // Gathers the names used in any of the four lists, once each. The set holds views into the
    // rule set's own data, so it must not outlive the rules.
    std::set<std::string_view> TestedNames(const ContactRuleSet& rules)
    {
        std::set<std::string_view> names;
        for (const SurfaceRule& rule : rules.GetSurfaceRules())
            names.insert({rule.first, rule.second});
        for (const PairFilter& filter : rules.GetPairFilters())
            names.insert({filter.a, filter.b});
        for (const GeometrySurfaceRule& rule : rules.GetGeometrySurfaceRules())
            names.insert(rule.name);
        for (std::string_view name : rules.GetGeometryPassThrough())
            names.insert(name);
        return names;
    }

    // Ties a rule set to the label used in failure messages. It holds a reference, so the rule set
    // has to live as long as the table below.
    struct Level
    {
        const char* name;
        const ContactRuleSet& rules;
    };

    // The expected counts at the end of this file are matched to these rows by position; keep both
    // in the same order.
    const Level levels[] = {{"firstlevel", GetContactRules_firstlevel()},
                            {"level0", GetContactRules_level0()},
                            {"LastLevel", GetContactRules_LastLevel()}};

    // Puts one question to the rule set and to the plain walk through its lists, and expects the
    // same four outputs. It asks by name and needs no objects, unlike Ask.
    void ExpectSameAsLists(const Level& level, std::string_view a, const std::string_view* b)
    {
        const Result wanted = Evaluate(level.rules, a, b);
        // Starts from the same presets as Evaluate. They must be equal, or values that no rule
        // writes would differ.
        Result got{false, false, PresetRestitution, PresetFriction};
        // Cleared before and after the call for the same reason as in Ask: the flag outlives the
        // question.
        Marrowgate::Game::SetOneWayCollision(false);
        got.keep = level.rules.Apply(a, b, got.restitution, got.friction);
        got.oneWay = Marrowgate::Game::GetOneWayCollision();
        Marrowgate::Game::SetOneWayCollision(false);
        const std::string partner = b ? std::string("\"").append(*b).append("\"") : std::string("geometry");
        // Names level and pair in the message, because thousands of questions share these four
        // checks.
        const std::string question = std::string(level.name) + ": \"" + std::string(a) + "\" on " + partner;
        EXPECT_EQ(got.keep, wanted.keep) << question;
        EXPECT_EQ(got.oneWay, wanted.oneWay) << question;
        EXPECT_EQ(got.restitution, wanted.restitution) << question;
        EXPECT_EQ(got.friction, wanted.friction) << question;
    }

    // The case lists above check chosen pairs against written answers; this test covers all pairs
    // of a level's names, but only against the lists themselves. A wrong entry in a list passes
    // here and has to be caught by those cases.
    TEST(ContactRules, LookupsAnswerEveryQuestionAsTheOrderedListsDo)
    {
        for (const Level& level : levels)
        {
            std::set<std::string_view> names = TestedNames(level.rules);
            // Adds names meant to find no rule, among them the empty one, so that misses are
            // compared as well as hits.
            names.insert({"", "Archer", "archer1", "prayer", "quiver"});
            for (std::string_view a : names)
            {
                ExpectSameAsLists(level, a, nullptr);
                // The inner loop runs over the full set again, so a pair is asked in both orders
                // and a name also with itself. With level0's 21 names and the five added ones that
                // makes up to 26 x 26 = 676 pairs.
                for (std::string_view b : names)
                    ExpectSameAsLists(level, a, &b);
            }
        }
    }

    // The counts depend on each other. Dropped counts ordered filters, so it equals droppedOneWay
    // + 2 x droppedBoth + droppedSelf; for the first level that is 20 + 2 x 13 + 1 = 47.
    struct Census
    {
        std::size_t names = 0;
        std::size_t filters = 0;
        std::size_t dropped = 0;
        std::size_t droppedOneWay = 0;    // pairs dropped in one order, one way in the other
        std::size_t droppedBoth = 0;      // pairs of two names dropped in both orders
        std::size_t droppedSelf = 0;      // a name with itself, dropped
    };

    // Checks the invariants of a rule set's lists and counts its filters.
    Census CheckInvariants(const ContactRuleSet& rules)
    {
        using Key = std::pair<std::string_view, std::string_view>;
        // Keyed by pair and coefficient together, since a pair may have one value for restitution
        // and another for friction.
        std::map<std::pair<Key, ContactCoefficient>, float> surfaceValues;
        for (const SurfaceRule& rule : rules.GetSurfaceRules())
        {
            // Sorts the two names, so a rule for gold and moveplat and one for moveplat and gold
            // share a key. The Key type also copies the views out of the references that minmax
            // returns.
            const Key key = std::minmax(rule.first, rule.second);
            // try_emplace keeps the value already there, so the check below compares a repeated
            // rule with the first one. Repeating the same value is allowed; a different value
            // would make the answer depend on the list's order.
            const auto [it, added] = surfaceValues.try_emplace({key, rule.coefficient}, rule.value);
            EXPECT_EQ(it->second, rule.value) << rule.first << "/" << rule.second << " has two values";
        }
        std::map<std::pair<std::string_view, ContactCoefficient>, float> geometryValues;
        for (const GeometrySurfaceRule& rule : rules.GetGeometrySurfaceRules())
        {
            // The same check for the geometry, where a single name takes the place of the pair.
            const auto [it, added] = geometryValues.try_emplace({rule.name, rule.coefficient}, rule.value);
            EXPECT_EQ(it->second, rule.value) << rule.name << " has two geometry values";
        }
        std::set<std::string_view> passThrough;
        // insert reports false for a name that is already in the set.
        for (std::string_view name : rules.GetGeometryPassThrough())
            EXPECT_TRUE(passThrough.insert(name).second) << name << " passes through twice";

        // Keyed by the names in their given order, unlike the surface values: the two orders of a
        // pair are two separate filters.
        std::map<Key, ContactFilterAction> filters;
        Census census;
        for (const PairFilter& filter : rules.GetPairFilters())
        {
            // A second filter for the same ordered pair could have no effect, since the first
            // match decides.
            EXPECT_TRUE(filters.try_emplace({filter.a, filter.b}, filter.action).second)
                << filter.a << "/" << filter.b << " has two filters";
            census.dropped += filter.action == ContactFilterAction::Drop ? 1 : 0;
        }
        // Taken from the list, not from the map, so a duplicate filter would raise this count as
        // well as fail the check above.
        census.filters = rules.GetPairFilters().size();
        census.names = TestedNames(rules).size();
        for (const auto& [key, action] : filters)
        {
            const auto [x, y] = key;
            // A name paired with itself has no second order, so it is counted apart and left out
            // of the reverse lookup, which would find the same entry.
            if (x == y)
            {
                // Between two objects of the same name nothing tells which side would be the
                // one-way one, so only Drop is accepted.
                EXPECT_EQ(action, ContactFilterAction::Drop) << x << " with itself";
                ++census.droppedSelf;
                continue;
            }
            const auto reverse = filters.find({y, x});
            // Both orders must be listed, because the game may hand over the two objects either
            // way round.
            EXPECT_NE(reverse, filters.end()) << x << "/" << y << " is filtered in one order only";
            // Stops before a missing reverse is dereferenced. The name comparison then lets only
            // the alphabetical order through, so a pair listed in both orders is counted once.
            if (reverse == filters.end() || x > y)
                continue;   // each unordered pair once
            // At most one order may be one way; the other has to drop the contact.
            EXPECT_FALSE(action == ContactFilterAction::OneWay && reverse->second == ContactFilterAction::OneWay)
                << x << "/" << y << " is one way in both orders";
            // With the check above holding, the else branch means exactly one order drops and the
            // other is one way.
            if (action == ContactFilterAction::Drop && reverse->second == ContactFilterAction::Drop)
                ++census.droppedBoth;
            else
                ++census.droppedOneWay;
        }
        return census;
    }

    // Guards against a filter lost or added by accident. A deliberate change to a level's rules
    // has to update its row.
    TEST(ContactRules, ListsKeepTheirInvariantsAndCounts)
    {
        // Columns follow the fields of Census: names, filters, dropped, droppedOneWay,
        // droppedBoth, droppedSelf. To check a row, filters equals 2 x (droppedOneWay +
        // droppedBoth) + droppedSelf: 2 x (20 + 13) + 1 = 67, 2 x (70 + 20) + 1 = 181 and 2 x (94
        // + 23) + 3 = 237.
        const Census expected[] = {
            {11, 67, 47, 20, 13, 1},
            {21, 181, 111, 70, 20, 1},
            {22, 237, 143, 94, 23, 3},
        };
        for (std::size_t i = 0; i < std::size(levels); ++i)
        {
            SCOPED_TRACE(levels[i].name);
            // Runs the invariant checks and returns the counts in one go. When an invariant fails,
            // the counts below may be off as a result, so look at the first failure first.
            const Census census = CheckInvariants(levels[i].rules);
            EXPECT_EQ(census.names, expected[i].names);
            EXPECT_EQ(census.filters, expected[i].filters);
            EXPECT_EQ(census.dropped, expected[i].dropped);
            EXPECT_EQ(census.droppedOneWay, expected[i].droppedOneWay);
            EXPECT_EQ(census.droppedBoth, expected[i].droppedBoth);
            EXPECT_EQ(census.droppedSelf, expected[i].droppedSelf);
        }
    }
}
