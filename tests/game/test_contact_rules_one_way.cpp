// The direction of every one-way contact, asked of the rules in both orders:
// the object stopped, as object A, keeps the contact with the one-way flag
// set (it alone responds); the other, as object A, drops it.

#include "test_contact_rules_one_way.h"

#include "Marrowgate_Game.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace
{
    struct OneWayAnswer
    {
        bool keep;
        bool oneWay;
        bool operator==(const OneWayAnswer&) const = default;
    };

    std::ostream& operator<<(std::ostream& out, const OneWayAnswer& answer)
    {
        return out << (answer.keep ? "kept" : "dropped") << (answer.oneWay ? ", one way" : "");
    }

    OneWayAnswer AskInOrder(const ContactRuleSet& rules, std::string_view a, std::string_view b)
    {
        float restitution = 0.3f;
        float friction = 0.5f;
        Marrowgate::Game::SetOneWayCollision(false);
        const bool keep = rules.Apply(a, &b, restitution, friction);
        const OneWayAnswer answer{keep, Marrowgate::Game::GetOneWayCollision()};
        Marrowgate::Game::SetOneWayCollision(false);
        return answer;
    }

    TEST(ContactRules, EveryOneWayPairStopsOnlyItsFirstObject)
    {
        for (const OneWayContacts::Level& level : OneWayContacts::levels)
        {
            SCOPED_TRACE(level.name);
            const ContactRuleSet& rules = level.rules();
            std::set<std::pair<std::string_view, std::string_view>> pairs;
            OneWayContacts::ForEachPair(level, [&](std::string_view stopped, std::string_view by) {
                // Streamed, not concatenated: g++ 12 at -O3 warns falsely inside
                // an inlined concatenation of string views.
                const std::string pair = (testing::Message() << '"' << stopped << "\" stopped by \"" << by << '"').GetString();
                EXPECT_TRUE(pairs.insert({stopped, by}).second) << pair << " listed twice";
                EXPECT_EQ(AskInOrder(rules, stopped, by), (OneWayAnswer{true, true})) << pair;
                EXPECT_EQ(AskInOrder(rules, by, stopped), (OneWayAnswer{false, false})) << pair;
            });
            // And the rules know no other one-way pair.
            std::size_t oneWayFilters = 0;
            for (const PairFilter& filter : rules.GetPairFilters())
                oneWayFilters += filter.action == ContactFilterAction::OneWay ? 1 : 0;
            EXPECT_EQ(pairs.size(), oneWayFilters);
        }
    }
}
