/*
 * Gives each emitter shape its rule for placing a birth, and its record in a file.
 * GetPositionAndDirection draws random numbers and turns the shape's fields into a start point and
 * a direction; it calls neither the base version nor the script. Save and Load let ParticleEmitter
 * handle its part first and then add the shape's fields in a fixed order. A macro writes the
 * members that differ only in class name, and both rectangles share the side table and the corner
 * helpers.
 */
#include "Marrowgate_ParticleEmitterShapes.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Random.h"
#include "Math_Constants.h"

#include <cmath>

namespace Marrowgate
{
    namespace
    {
        // Each name must equal the one the macro below builds for GetClassName, "Marrowgate::"
        // followed by the class word.
        const Core::ClassRegistrar pointRegistrar("Marrowgate::PointEmitter", &PointEmitter::Create);
        const Core::ClassRegistrar lineEmitterRegistrar("Marrowgate::LineEmitter", &LineEmitter::Create);
        const Core::ClassRegistrar circleEmitterRegistrar("Marrowgate::CircleEmitter", &CircleEmitter::Create);
        const Core::ClassRegistrar diskRegistrar("Marrowgate::DiskEmitter", &DiskEmitter::Create);
        const Core::ClassRegistrar rectangleRegistrar("Marrowgate::RectangleEmitter", &RectangleEmitter::Create);
        const Core::ClassRegistrar filledRectangleRegistrar("Marrowgate::FilledRectangleEmitter",
                                                            &FilledRectangleEmitter::Create);

        // Two pi, as UnitAt takes radians.
        constexpr float kFullTurn = 6.2831855f;

        // Angle 0 gives (1, 0) and a quarter turn gives (0, 1): angles run from +x towards +y.
        Math::Vector2D UnitAt(float radians)
        {
            return Math::Vector2D(std::cos(radians), std::sin(radians));
        }

        // The four sides of a rectangle: from, to and the outward direction
        // (for a positive width and height).
        struct Side
        {
            // Indices into RectangleCorners, not coordinates, so one table serves rectangles of
            // every size.
            int from;
            int to;
            Math::Vector2D direction;
        };

        // Goes round in the order of MakeRectangleCorners: side 0 joins corners 0 and 1 and faces
        // -y, side 1 joins corners 1 and 2 and faces +x. A change of corner order needs a change
        // here.
        constexpr Side kSides[4] = {
            {0, 1, {0.0f, -1.0f}}, {1, 2, {1.0f, 0.0f}}, {2, 3, {0.0f, 1.0f}}, {3, 0, {-1.0f, 0.0f}}};

        // The mask keeps the two lowest bits, so the index stays within the four sides: 4 gives
        // side 0.
        const Side& SideAt(int index)
        {
            return kSides[index & 3];
        }

        // Four points with no count before them; ReadCorners expects exactly these.
        void WriteCorners(Core::File& file, const RectangleCorners& corners)
        {
            for (const Math::Point2D& corner : corners)
                Math::WriteVector2D(file, corner);
        }

        void ReadCorners(Core::File& file, RectangleCorners& corners)
        {
            for (Math::Point2D& corner : corners)
                Math::ReadVector2D(file, corner);
        }
    }

    // For (10, 20, 30, 40) the corners are (10, 20), (40, 20), (40, 60) and (10, 60). The side
    // table and the filled rectangle's draw both depend on this order.
    RectangleCorners MakeRectangleCorners(float x, float y, float width, float height)
    {
        return {Math::Point2D(x, y), Math::Point2D(x + width, y), Math::Point2D(x + width, y + height),
                Math::Point2D(x, y + height)};
    }

// Clone has to name the concrete class: a version inherited from the base would copy only the base
// part. FinishClone comes after the whole copy is built, so script code run there meets an object
// of the full class with its fields set. Word must be a string literal, because it is joined to
// "Marrowgate::" at compile time.
#define MARROW_EMITTER_BASICS(Class, Word)                                                                             \
    Core::Object* Class::Create() { return MARROW_NEW Class(); }                                                     \
    void Class::PushToScript(lua_State* state) { PushObjectToScript(state, this, Word); }                            \
    Class::~Class() = default;                                                                                         \
    Class* Class::Clone() const                                                                                        \
    {                                                                                                                  \
        auto* copy = MARROW_NEW Class(*this);                                                                          \
        FinishClone(*copy);                                                                                            \
        return copy;                                                                                                   \
    }                                                                                                                  \
    const char* Class::GetClassName() const { return "Marrowgate::" Word; }                                         \
    int Class::GetSize() const { return static_cast<int>(sizeof(Class)); }

    // A new shape needs a line here and a registrar above.
    MARROW_EMITTER_BASICS(PointEmitter, "PointEmitter")
    MARROW_EMITTER_BASICS(LineEmitter, "LineEmitter")
    MARROW_EMITTER_BASICS(CircleEmitter, "CircleEmitter")
    MARROW_EMITTER_BASICS(DiskEmitter, "DiskEmitter")
    MARROW_EMITTER_BASICS(RectangleEmitter, "RectangleEmitter")
    MARROW_EMITTER_BASICS(FilledRectangleEmitter, "FilledRectangleEmitter")

#undef MARROW_EMITTER_BASICS

    // Shapes --------------------------------------------------------------------

    void PointEmitter::GetPositionAndDirection(float dt, Math::Point2D& outPosition, Math::Vector2D& direction)
    {
        (void)dt;
        // The parameter is called outPosition because position is this class's own field.
        outPosition = position;
        // The angle is drawn in degrees and converted here: a draw of 90 gives about (0, 1).
        direction = UnitAt(RandomFloat(minAngle, maxAngle) * Math::kDegreesToRadians);
    }

    void LineEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
    {
        (void)dt;
        // The share of the way from A to B: with A (0, 0), B (100, 0) and t 0.25 the birth is at
        // (25, 0).
        float t = RandomFloat(0.0f, 1.0f);
        Math::Vector2D d = pointB - pointA;
        position = pointA + d * t;
        // Turns d a quarter turn, so (100, 0) becomes (0, 100). It still has the segment's length,
        // hence the Normalize.
        direction = Math::Vector2D(-d.y, d.x);
        direction.Normalize();
    }

    void CircleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
    {
        (void)dt;
        // One vector serves as offset and direction, so particles leave straight away from the
        // centre. With radius 100 and angle 0 the birth is 100 to the right of it, heading (1, 0).
        Math::Vector2D u = UnitAt(RandomFloat(0.0f, kFullTurn));
        position = center + u * radius;
        direction = u;
    }

    void DiskEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
    {
        (void)dt;
        // Evenly drawn distances put about half the births within half the radius, which is only a
        // quarter of the area.
        float distance = RandomFloat(0.0f, radius);
        Math::Vector2D u = UnitAt(RandomFloat(0.0f, kFullTurn));
        position = center + u * distance;
        // Taken from the angle, not from the offset, so a birth at distance 0 still has a
        // direction of length 1.
        direction = u;
    }

    void RectangleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
    {
        (void)dt;
        // A side is drawn by index; its length plays no part, so a long side gets no larger share
        // for being long.
        const Side& side = SideAt(RandomInt(3));
        float t = RandomFloat(0.0f, 1.0f);
        const Math::Point2D& from = corners[static_cast<std::size_t>(side.from)];
        const Math::Point2D& to = corners[static_cast<std::size_t>(side.to)];
        // On the default square, side 1 with t 0.5 gives (100, 0) + (0, 100) * 0.5 = (100, 50),
        // heading (1, 0).
        position = from + (to - from) * t;
        direction = side.direction;
    }

    void FilledRectangleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
    {
        (void)dt;
        // Used for its direction alone. It is drawn apart from the point, so a birth beside the
        // left edge may head right, across the rectangle.
        const Side& side = SideAt(RandomInt(3));
        // Corners 0 and 1 bound x, corners 0 and 3 bound y. This takes the sides to be parallel to
        // the axes.
        float x = RandomFloat(corners[0].x, corners[1].x);
        float y = RandomFloat(corners[0].y, corners[3].y);
        position = Math::Point2D(x, y);
        direction = side.direction;
    }

    // Records -------------------------------------------------------------------

    void PointEmitter::Save(Core::File& file)
    {
        // The base part comes first here and in Load; the two orders must stay alike in every
        // shape.
        ParticleEmitter::Save(file);
        Math::WriteVector2D(file, position);
        file.WriteValue(minAngle);
        file.WriteValue(maxAngle);
    }

    void PointEmitter::Load(Core::File& file)
    {
        // The base load may start the script and run its hooks. The shape's fields are read after
        // that, so the saved values replace whatever the script set in them.
        ParticleEmitter::Load(file);
        Math::ReadVector2D(file, position);
        file.ReadValue(minAngle);
        file.ReadValue(maxAngle);
    }

    void LineEmitter::Save(Core::File& file)
    {
        ParticleEmitter::Save(file);
        // A before B: swapping them would turn the direction round after a load.
        Math::WriteVector2D(file, pointA);
        Math::WriteVector2D(file, pointB);
    }

    void LineEmitter::Load(Core::File& file)
    {
        ParticleEmitter::Load(file);
        Math::ReadVector2D(file, pointA);
        Math::ReadVector2D(file, pointB);
    }

    void CircleEmitter::Save(Core::File& file)
    {
        ParticleEmitter::Save(file);
        Math::WriteVector2D(file, center);
        file.WriteValue(radius);
    }

    void CircleEmitter::Load(Core::File& file)
    {
        ParticleEmitter::Load(file);
        Math::ReadVector2D(file, center);
        file.ReadValue(radius);
    }

    void DiskEmitter::Save(Core::File& file)
    {
        ParticleEmitter::Save(file);
        // The same layout as the circle's record.
        Math::WriteVector2D(file, center);
        file.WriteValue(radius);
    }

    void DiskEmitter::Load(Core::File& file)
    {
        ParticleEmitter::Load(file);
        Math::ReadVector2D(file, center);
        file.ReadValue(radius);
    }

    void RectangleEmitter::Save(Core::File& file)
    {
        ParticleEmitter::Save(file);
        // All four corners are stored, not a position and a size.
        WriteCorners(file, corners);
    }

    void RectangleEmitter::Load(Core::File& file)
    {
        ParticleEmitter::Load(file);
        ReadCorners(file, corners);
    }

    void FilledRectangleEmitter::Save(Core::File& file)
    {
        ParticleEmitter::Save(file);
        WriteCorners(file, corners);
    }

    void FilledRectangleEmitter::Load(Core::File& file)
    {
        ParticleEmitter::Load(file);
        // Reads what RectangleEmitter would read; the two classes share the layout but not the
        // code, so a change must be made in both.
        ReadCorners(file, corners);
    }
}
