// The contact rules of the first playable level, "firstlevel".

#include "Brevonia_ContactRuleSet.h"
#include "Brevonia_MyGame.h"

namespace firstlevelRules
{
    using enum ContactCoefficient;
    using enum ContactFilterAction;

    // Rows by the name of object A.
    constexpr PairFilter pairFilters[] = {
        {"archer", "arrow", Drop},
        {"archer", "checkpoint", Drop},
        {"archer", "enemy1", Drop},
        {"archer", "fireball", Drop},
        {"archer", "flyingenemyb", Drop},
        {"archer", "gold", Drop},
        {"archer", "herb1", Drop},
        {"archer", "totem", Drop},
        {"arrow", "archer", Drop},
        {"arrow", "fireball", OneWay},
        {"arrow", "flyingenemyb", OneWay},
        {"arrow", "totem", OneWay},
        {"checkpoint", "archer", OneWay},
        {"checkpoint", "gold", OneWay},
        {"enemy1", "archer", Drop},
        {"enemy1", "enemy1", Drop},
        {"enemy1", "fireball", Drop},
        {"enemy1", "flag", Drop},
        {"enemy1", "flyingenemyb", Drop},
        {"enemy1", "gold", Drop},
        {"enemy1", "herb1", Drop},
        {"enemy1", "totem", Drop},
        {"enemy1", "quiver", OneWay},
        {"fireball", "arrow", Drop},
        {"fireball", "enemy1", Drop},
        {"fireball", "flag", Drop},
        {"fireball", "flyingenemyb", Drop},
        {"fireball", "gold", Drop},
        {"fireball", "herb1", Drop},
        {"fireball", "archer", OneWay},
        {"fireball", "quiver", OneWay},
        {"fireball", "totem", OneWay},
        {"flag", "enemy1", OneWay},
        {"flag", "fireball", OneWay},
        {"flag", "totem", OneWay},
        {"flyingenemyb", "archer", Drop},
        {"flyingenemyb", "arrow", Drop},
        {"flyingenemyb", "enemy1", Drop},
        {"flyingenemyb", "fireball", Drop},
        {"flyingenemyb", "gold", Drop},
        {"flyingenemyb", "totem", Drop},
        {"flyingenemyb", "quiver", OneWay},
        {"gold", "archer", Drop},
        {"gold", "checkpoint", Drop},
        {"gold", "enemy1", Drop},
        {"gold", "fireball", Drop},
        {"gold", "flyingenemyb", Drop},
        {"gold", "herb1", Drop},
        {"gold", "totem", Drop},
        {"gold", "quiver", OneWay},
        {"herb1", "archer", OneWay},
        {"herb1", "enemy1", OneWay},
        {"herb1", "fireball", OneWay},
        {"herb1", "gold", OneWay},
        {"herb1", "totem", OneWay},
        {"quiver", "enemy1", Drop},
        {"quiver", "fireball", Drop},
        {"quiver", "flyingenemyb", Drop},
        {"quiver", "gold", Drop},
        {"totem", "archer", Drop},
        {"totem", "arrow", Drop},
        {"totem", "enemy1", Drop},
        {"totem", "fireball", Drop},
        {"totem", "flag", Drop},
        {"totem", "flyingenemyb", Drop},
        {"totem", "herb1", Drop},
        {"totem", "gold", OneWay},
    };

    // She meets level geometry without friction, as in the other two levels:
    // her walking push would press her against a wall or a platform's end
    // hard enough for friction to bear her weight, and she would hang there.
    constexpr GeometrySurfaceRule geometrySurfaceRules[] = {
        {"archer", Restitution, 0.0f},
        {"archer", Friction, 0.0f},
    };

    // Against level geometry these names drop the contact and set the one-way flag. The names
    // missing here, such as "arrow" or "gold", keep theirs with unchanged values, and "archer"
    // keeps hers with the two zeros written above. The pair filters have no say in this, since
    // they are consulted only when there is an object B.
    constexpr std::string_view geometryPassThrough[] = {
        "enemy1",
        "fireball",
        "flyingenemyb",
        "totem",
    };
}

// Hands out the level's one rule set. The order of the two names counts: "enemy1" touching
// "quiver" is kept one way, while "quiver" touching "enemy1" is dropped. A pair without a row,
// such as "archer" and "flag", is kept as it came.
const ContactRuleSet& GetContactRules_firstlevel()
{
    using namespace firstlevelRules;
    // Built at the first call and shared by later ones; the arrays it refers to are constants that
    // live as long as the program. The empty first list means that no contact between two objects
    // has its restitution or friction changed. The lists hold 11 different names, which makes 121
    // pair slots and 11 for the geometry.
    static const ContactRuleSet rules({}, pairFilters, geometrySurfaceRules, geometryPassThrough);
    return rules;
}

// Object A is dereferenced and must not be null, whereas a null b is passed on and stands for the
// level geometry. For the archer on the ground both values come back as 0 and the answer is true.
bool MyGame::ApplyContactRules_firstlevel(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                                          float& friction)
{
    return GetContactRules_firstlevel().Apply(*a, b, restitution, friction);
}
