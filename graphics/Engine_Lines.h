#pragma once

// Leaf nodes that draw line segments from a list of points: points 2i and
// 2i + 1 form segment i. The circle builds its outline once; the lines node
// collects segments one by one. Neither is culled.

#include "Engine_Node.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"

#include <vector>

namespace Engine
{
    class SegmentNode : public Node
    {
    public:
        void Update(float dt) override;
        void Render(const Math::Frustum& frustum) override { (void)frustum; Draw(); }
        void Draw() override;

        void SetColor(const Math::Color& value) { colour = value; }
        const Math::Color& GetColor() const { return colour; }
        void SetOpacity(float value) { opacity = value; }
        float GetOpacity() const { return opacity; }
        const std::vector<Math::Vector3D>& GetPoints() const { return points; }

        std::vector<Math::Vector3D> points;
        Math::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
        float opacity = 1.0f;
    };

    class Circle : public SegmentNode
    {
    public:
        // A step of 0 or below draws no outline.
        Circle(float radius, int stepDegrees);
        Circle(const Circle& other) = default;
        ~Circle() override;

        Circle* Clone() const override;
        int GetSize() const override { return static_cast<int>(sizeof(Circle)); }

        // The outline from angle 0 in steps while the angle is below 361.
        void Rebuild(float radius, int stepDegrees);
    };

    class Lines : public SegmentNode
    {
    public:
        Lines() = default;
        // Copies the points; colour and opacity start white and opaque again.
        Lines(const Lines& other);
        ~Lines() override;

        Lines* Clone() const override;
        int GetSize() const override { return static_cast<int>(sizeof(Lines)); }

        void AddLine(const Math::Vector3D& a, const Math::Vector3D& b);
        // Writes are ignored and reads give null for a segment that does not exist.
        void SetLineStart(std::size_t i, const Math::Vector3D& v);
        void SetLineEnd(std::size_t i, const Math::Vector3D& v);
        const Math::Vector3D* GetLineStart(std::size_t i) const;
        const Math::Vector3D* GetLineEnd(std::size_t i) const;
    };
}
