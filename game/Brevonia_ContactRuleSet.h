#pragma once

// The contact rules of a playable level: from the names of two touching
// objects, or of one object and the level geometry, whether the contact is
// kept, kept one way (only object A responds, as against a fixed obstacle) or
// dropped, and the restitution and friction it is made with.
//
// A rule set is four ordered lists, evaluated for one question as follows.
// With an object B: every surface rule naming A and B (either order) writes
// its value, a later write replacing an earlier one; then the first pair
// filter of (A, B) decides: Drop answers false, OneWay sets the game's
// one-way flag and answers true; no filter answers true. The values written
// stay written whatever the answer. Against level geometry (B null): every
// geometry surface rule naming A writes its value; then a pass-through name
// equal to A's sets the one-way flag and answers false, else true.
//
// Names match only whole and exactly, byte for byte. The lists are compiled
// once into lookups by name that give every question the answer, flag and
// values of the ordered evaluation.

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Marrowgate
{
    class GameObject;
}

enum class ContactCoefficient : uint8_t
{
    Restitution,
    Friction
};

enum class ContactFilterAction : uint8_t
{
    Drop,     // no contact
    OneWay    // the contact acts on object A only
};

// Applies between objects carrying the two names, in either order.
struct SurfaceRule
{
    std::string_view first;
    std::string_view second;
    ContactCoefficient coefficient;
    float value;
};

// Applies to object A named a touching object B named b, in that order.
struct PairFilter
{
    std::string_view a;
    std::string_view b;
    ContactFilterAction action;
};

// Applies to object A carrying the name against the level geometry.
struct GeometrySurfaceRule
{
    std::string_view name;
    ContactCoefficient coefficient;
    float value;
};

class ContactRuleSet
{
public:
    // The lists must outlive the rule set (the levels keep them as constants).
    ContactRuleSet(std::span<const SurfaceRule> surfaceRules, std::span<const PairFilter> pairFilters,
                   std::span<const GeometrySurfaceRule> geometrySurfaceRules,
                   std::span<const std::string_view> geometryPassThrough);

    // One contact question of the game's contact hook: object A, object B or
    // null for level geometry, and the two values read and written in place.
    // True keeps the contact; may set Marrowgate::Game's one-way flag.
    bool Apply(const Marrowgate::GameObject& a, const Marrowgate::GameObject* b, float& restitution,
               float& friction) const;

    // The same question by names; b null stands for the level geometry.
    bool Apply(std::string_view a, const std::string_view* b, float& restitution, float& friction) const;

    std::span<const SurfaceRule> GetSurfaceRules() const { return surfaceRules; }
    std::span<const PairFilter> GetPairFilters() const { return pairFilters; }
    std::span<const GeometrySurfaceRule> GetGeometrySurfaceRules() const { return geometrySurfaceRules; }
    std::span<const std::string_view> GetGeometryPassThrough() const { return geometryPassThrough; }

private:
    // What the rules do to one question: the values they write and the answer.
    enum class Answer : uint8_t
    {
        Keep,
        Drop,
        OneWay,        // keep, with the one-way flag set
        PassThrough    // drop, with the one-way flag set
    };

    struct Outcome
    {
        bool writesRestitution = false;
        bool writesFriction = false;
        Answer answer = Answer::Keep;
        float restitution = 0.0f;
        float friction = 0.0f;
    };

    static constexpr int32_t Untested = -1;

    int32_t IndexOf(std::string_view name) const;
    void AddName(std::string_view name);
    std::size_t PairSlot(int32_t a, int32_t b) const { return static_cast<std::size_t>(a) * names + b; }
    static void Write(Outcome& outcome, ContactCoefficient coefficient, float value);
    static bool Conclude(const Outcome& outcome, float& restitution, float& friction);

    std::span<const SurfaceRule> surfaceRules;
    std::span<const PairFilter> pairFilters;
    std::span<const GeometrySurfaceRule> geometrySurfaceRules;
    std::span<const std::string_view> geometryPassThrough;

    // Every tested name to its index; outcomes by (index of A, index of B)
    // and by index of A against the level geometry.
    std::unordered_map<std::string_view, int32_t> nameIndex;
    std::size_t names = 0;
    std::vector<Outcome> pairOutcomes;
    std::vector<Outcome> geometryOutcomes;
};

// The rule sets of the three playable levels, one file each.
const ContactRuleSet& GetContactRules_firstlevel();
const ContactRuleSet& GetContactRules_level0();
const ContactRuleSet& GetContactRules_LastLevel();
