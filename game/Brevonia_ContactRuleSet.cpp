/*
 * Compiles the four rule lists into tables once and answers contact questions by lookup. The
 * constructor numbers every name in the lists, sizes the tables by that count and then fills them.
 * Apply turns names into numbers, and Conclude carries the outcome found there into the caller's
 * values, the one-way flag and the return value. After construction the tables are only read.
 */
#include "Brevonia_ContactRuleSet.h"

#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"

ContactRuleSet::ContactRuleSet(std::span<const SurfaceRule> surfaceRules, std::span<const PairFilter> pairFilters,
                               std::span<const GeometrySurfaceRule> geometrySurfaceRules,
                               std::span<const std::string_view> geometryPassThrough)
    : surfaceRules(surfaceRules),
      pairFilters(pairFilters),
      geometrySurfaceRules(geometrySurfaceRules),
      geometryPassThrough(geometryPassThrough)
{
    for (const SurfaceRule& rule : surfaceRules)
    {
        AddName(rule.first);
        AddName(rule.second);
    }
    for (const PairFilter& filter : pairFilters)
    {
        AddName(filter.a);
        AddName(filter.b);
    }
    for (const GeometrySurfaceRule& rule : geometrySurfaceRules)
        AddName(rule.name);
    for (std::string_view name : geometryPassThrough)
        AddName(name);
    // All names must be in before this count is taken, because PairSlot multiplies by it. With 3
    // names, the pair (1, 2) lands in slot 1 * 3 + 2 = 5 of 9.
    names = nameIndex.size();
    pairOutcomes.resize(names * names);
    geometryOutcomes.resize(names);

    // Values: in list order, so that the last write stands.
    for (const SurfaceRule& rule : surfaceRules)
    {
        const int32_t first = IndexOf(rule.first);
        const int32_t second = IndexOf(rule.second);
        // Written for both orders, because a surface rule does not say which object is A; for two
        // equal names both writes meet in one slot.
        Write(pairOutcomes[PairSlot(first, second)], rule.coefficient, rule.value);
        Write(pairOutcomes[PairSlot(second, first)], rule.coefficient, rule.value);
    }
    for (const GeometrySurfaceRule& rule : geometrySurfaceRules)
        Write(geometryOutcomes[IndexOf(rule.name)], rule.coefficient, rule.value);

    // Decisions: in reverse list order, so that the first match stands.
    for (auto filter = pairFilters.rbegin(); filter != pairFilters.rend(); ++filter)
        pairOutcomes[PairSlot(IndexOf(filter->a), IndexOf(filter->b))].answer =
            filter->action == ContactFilterAction::Drop ? Answer::Drop : Answer::OneWay;
    for (std::string_view name : geometryPassThrough)
        geometryOutcomes[IndexOf(name)].answer = Answer::PassThrough;
}

bool ContactRuleSet::Apply(const Marrowgate::GameObject& a, const Marrowgate::GameObject* b, float& restitution,
                           float& friction) const
{
    if (b == nullptr)
        return Apply(a.GetName().View(), nullptr, restitution, friction);
    const std::string_view nameB = b->GetName().View();
    return Apply(a.GetName().View(), &nameB, restitution, friction);
}

bool ContactRuleSet::Apply(std::string_view a, const std::string_view* b, float& restitution, float& friction) const
{
    const int32_t indexA = IndexOf(a);
    // A name that no list mentions has no slot in the tables, so the contact is kept and both
    // values stay as they came.
    if (indexA == Untested)
        return true;
    if (b == nullptr)
        return Conclude(geometryOutcomes[indexA], restitution, friction);
    const int32_t indexB = IndexOf(*b);
    if (indexB == Untested)
        return true;
    return Conclude(pairOutcomes[PairSlot(indexA, indexB)], restitution, friction);
}

int32_t ContactRuleSet::IndexOf(std::string_view name) const
{
    const auto found = nameIndex.find(name);
    return found == nameIndex.end() ? Untested : found->second;
}

void ContactRuleSet::AddName(std::string_view name)
{
    // A repeated name keeps its first index. The size is read before the insertion, so indices run
    // from 0 without gaps and fit the tables.
    nameIndex.try_emplace(name, static_cast<int32_t>(nameIndex.size()));
}

void ContactRuleSet::Write(Outcome& outcome, ContactCoefficient coefficient, float value)
{
    if (coefficient == ContactCoefficient::Restitution)
    {
        outcome.writesRestitution = true;
        outcome.restitution = value;
    }
    else
    {
        outcome.writesFriction = true;
        outcome.friction = value;
    }
}

bool ContactRuleSet::Conclude(const Outcome& outcome, float& restitution, float& friction)
{
    // The flags tell "no rule" from a rule that writes 0: without one the caller's value stays.
    if (outcome.writesRestitution)
        restitution = outcome.restitution;
    if (outcome.writesFriction)
        friction = outcome.friction;
    switch (outcome.answer)
    {
    case Answer::Keep:
        return true;
    case Answer::Drop:
        return false;
    case Answer::OneWay:
        Marrowgate::Game::SetOneWayCollision(true);
        return true;
    case Answer::PassThrough:
        Marrowgate::Game::SetOneWayCollision(true);
        return false;
    }
    return true;
}
