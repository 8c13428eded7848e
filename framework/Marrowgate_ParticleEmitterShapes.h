/*
 * Declares the ready-made shapes as direct subclasses of ParticleEmitter, each adding a few public
 * fields that are read anew at every birth. Starting a script, updating it and managing its
 * objects all come from the base. Because each shape overrides GetPositionAndDirection without
 * calling the base, a script on a shape still gets its Update and other hooks but is not asked
 * where a particle starts.
 */
#pragma once

// The emitter shapes: a point with a range of angles, a line segment, a circle
// outline, a disk, a rectangle outline and a filled rectangle. Directions
// have length 1 (the line's is the left-hand normal of A to B).

#include "Marrowgate_ParticleEmitter.h"

#include <array>

namespace Marrowgate
{
    class PointEmitter : public ParticleEmitter
    {
    public:
        PointEmitter() = default;
        // At point, every direction (0 to 360 degrees).
        explicit PointEmitter(const Math::Point2D& point) : position(point) {}
        // Goes through the base copy constructor, so a plain copy has the script fields but no
        // script of its own. Use Clone for a copy whose script is set up.
        PointEmitter(const PointEmitter& other) = default;
        // Returns a default-built emitter; this is the function handed to the class registrar.
        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        ~PointEmitter() override;
        // The narrower return type spares callers a cast. A subclass needs its own override, or
        // its clones would be plain PointEmitters.
        PointEmitter* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        // Overridden in every shape because sizeof counts the fields of the class it names.
        int GetSize() const override;
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

        // The two angles bound the draw, with 0 along +x and 90 along +y. For a fan 30 degrees
        // wide around +y, set 75 and 105. Equal values give a single direction.
        float minAngle = 0.0f;      // degrees
        float maxAngle = 360.0f;    // degrees
        Math::Point2D position;
    };

    // The particles start anywhere on the segment and all leave in the same direction, at a right
    // angle to it.
    class LineEmitter : public ParticleEmitter
    {
    public:
        LineEmitter() = default;
        LineEmitter(const LineEmitter& other) = default;
        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        ~LineEmitter() override;
        LineEmitter* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

        // The order of the ends picks the side: from (0, 0) to (100, 0) particles head along +y,
        // and with the ends swapped along -y.
        Math::Point2D pointA;
        Math::Point2D pointB;
    };

    // Births lie on the outline only, at an angle drawn from the full turn.
    class CircleEmitter : public ParticleEmitter
    {
    public:
        CircleEmitter() = default;
        CircleEmitter(const CircleEmitter& other) = default;
        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        ~CircleEmitter() override;
        CircleEmitter* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

        Math::Point2D center;
        // With 0 all births are at the centre but still leave in every direction. A negative
        // radius puts each birth on the far side, heading for the centre.
        float radius = 100.0f;
    };

    // Births spread evenly over the distance from the centre, so they crowd
    // towards it.
    class DiskEmitter : public ParticleEmitter
    {
    public:
        DiskEmitter() = default;
        DiskEmitter(const DiskEmitter& other) = default;
        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        ~DiskEmitter() override;
        DiskEmitter* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

        Math::Point2D center;
        // The upper end of the drawn distance; the outline itself is the limit of the births.
        float radius = 100.0f;
    };

    // Corners P0 (x, y), P1 (x + w, y), P2 (x + w, y + h), P3 (x, y + h).
    using RectangleCorners = std::array<Math::Point2D, 4>;
    // A negative width puts P1 to the left of P0, while the side directions stay those of a
    // positive size and so point inwards on the left and right sides.
    RectangleCorners MakeRectangleCorners(float x, float y, float width, float height);

    // Births lie on the four sides, each leaving at a right angle to its side.
    class RectangleEmitter : public ParticleEmitter
    {
    public:
        // Without arguments, a square of 100 by 100 with P0 at the origin.
        RectangleEmitter() : corners(MakeRectangleCorners(0.0f, 0.0f, 100.0f, 100.0f)) {}
        RectangleEmitter(float x, float y, float width, float height)
            : corners(MakeRectangleCorners(x, y, width, height)) {}
        RectangleEmitter(const RectangleEmitter& other) = default;
        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        ~RectangleEmitter() override;
        RectangleEmitter* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

        // The size is not kept apart from the corners. To move or resize the rectangle, set all
        // four again with MakeRectangleCorners, so that the sides stay parallel to the axes and
        // fit the fixed directions.
        RectangleCorners corners;
    };

    // Holds the same data as RectangleEmitter but is not derived from it, so a cast to that class
    // does not find this one. Births lie anywhere inside and leave in one of the four side
    // directions.
    class FilledRectangleEmitter : public ParticleEmitter
    {
    public:
        FilledRectangleEmitter() : corners(MakeRectangleCorners(0.0f, 0.0f, 100.0f, 100.0f)) {}
        FilledRectangleEmitter(float x, float y, float width, float height)
            : corners(MakeRectangleCorners(x, y, width, height)) {}
        FilledRectangleEmitter(const FilledRectangleEmitter& other) = default;
        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        ~FilledRectangleEmitter() override;
        FilledRectangleEmitter* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

        // Births use corners 0, 1 and 3; corner 2 is only saved and loaded with them.
        RectangleCorners corners;
    };
}
