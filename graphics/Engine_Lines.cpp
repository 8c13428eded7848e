/*
 * Keeps line segments as pairs of points and hands them to the render queue as one item per node.
 * Update only takes over the parent's world matrix; it runs no controllers and merges no bounds.
 * Rebuild and AddLine add points two at a time, which keeps the pairing that the indexed accessors
 * and the line primitive rely on.
 */
#include "Engine_Lines.h"

#include "Internal_RenderQueue.h"

#include <utility>

namespace Engine
{
    void SegmentNode::Update(float dt)
    {
        (void)dt;
        worldMatrix = GetParentWorldMatrix();
    }

    void SegmentNode::Draw()
    {
        if (!visible || points.empty())
            return;
        RenderQueue* queue = GetRenderQueue();
        if (queue == nullptr)
            return;
        RenderItem item;
        item.worldMatrix = worldMatrix;
        // The node's opacity replaces the alpha of its colour; the two are not multiplied.
        item.colour = Math::Color(colour.r, colour.g, colour.b, opacity);
        item.primitive = Renderer::PRIMITIVE_LINES;
        // The item carries a pointer into points, so the list must not be changed while the queue
        // still reads through it.
        item.vertices = points.data();
        item.vertexCount = static_cast<int>(points.size());
        item.screenSpace = hudObject;
        queue->AddItem(std::move(item));
    }

    Circle::Circle(float radius, int stepDegrees) { Rebuild(radius, stepDegrees); }

    Circle::~Circle() = default;

    Circle* Circle::Clone() const { return MARROW_NEW Circle(*this); }

    void Circle::Rebuild(float radius, int stepDegrees)
    {
        points.clear();
        // A step that does not move would never reach 361.
        if (stepDegrees <= 0)
            return;
        const Math::Vector3D start(radius, 0.0f, 0.0f);
        Math::Vector3D previous = start;
        // Each point is turned from start, so rounding does not build up. A step of 90 visits 0,
        // 90, 180, 270 and 360: five segments, the first of zero length. The outline closes only
        // if the step divides 360; a step of 7 ends at 357.
        for (int angle = 0; angle < 361; angle += stepDegrees)
        {
            const Math::Vector3D current =
                Math::Matrix4x4::MakeRotationZ(static_cast<float>(angle)).TransformPoint(start);
            points.push_back(previous);
            points.push_back(current);
            previous = current;
        }
    }

    Lines::Lines(const Lines& other) : SegmentNode(other)
    {
        colour = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
        opacity = 1.0f;
    }

    Lines::~Lines() = default;

    Lines* Lines::Clone() const { return MARROW_NEW Lines(*this); }

    void Lines::AddLine(const Math::Vector3D& a, const Math::Vector3D& b)
    {
        points.push_back(a);
        points.push_back(b);
    }

    void Lines::SetLineStart(std::size_t i, const Math::Vector3D& v)
    {
        // With four points, segment 1 starts at index 2, while segment 2 would need index 4 and is
        // ignored.
        if (2 * i < points.size())
            points[2 * i] = v;
    }

    void Lines::SetLineEnd(std::size_t i, const Math::Vector3D& v)
    {
        if (2 * i + 1 < points.size())
            points[2 * i + 1] = v;
    }

    // The pointer leads into points, so a later AddLine may invalidate it.
    const Math::Vector3D* Lines::GetLineStart(std::size_t i) const
    {
        return 2 * i < points.size() ? &points[2 * i] : nullptr;
    }

    const Math::Vector3D* Lines::GetLineEnd(std::size_t i) const
    {
        return 2 * i + 1 < points.size() ? &points[2 * i + 1] : nullptr;
    }
}
