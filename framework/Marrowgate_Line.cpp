#include "Marrowgate_Line.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"

namespace Marrowgate
{
    namespace
    {
        const Core::ClassRegistrar lineRegistrar("Marrowgate::Line", &Line::Create);

        // Lifts both ends to z = 0, so (3, 4) is stored as (3, 4, 0).
        Core::SmartPtr<Engine::Lines> MakeSegment(const Math::Point2D& a, const Math::Point2D& b)
        {
            Core::SmartPtr<Engine::Lines> lines = MARROW_NEW Engine::Lines();
            lines->AddLine(Math::Vector3D(a.x, a.y, 0.0f), Math::Vector3D(b.x, b.y, 0.0f));
            return lines;
        }
    }

    Line::Line(const Math::Point2D& a, const Math::Point2D& b) : engineLines(MakeSegment(a, b))
    {
        node->AddChild(engineLines);
    }

    Line::Line(const Line& other) : GameObject(other)
    {
        if (other.engineLines)
        {
            // Sharing the node would let a setter on one object move the other's segment.
            engineLines = other.engineLines->Clone();
            node->AddChild(engineLines);
        }
    }

    Line::~Line() = default;

    Core::Object* Line::Create()
    {
        return MARROW_NEW Line();
    }

    Line* Line::Clone() const
    {
        return MARROW_NEW Line(*this);
    }

    const char* Line::GetClassName() const
    {
        return "Marrowgate::Line";
    }

    int Line::GetSize() const
    {
        return static_cast<int>(sizeof(Line));
    }

    void Line::SetPointA(const Math::Point2D& point)
    {
        if (engineLines)
            engineLines->SetLineStart(0, Math::Vector3D(point.x, point.y, 0.0f));
    }

    void Line::SetPointB(const Math::Point2D& point)
    {
        if (engineLines)
            engineLines->SetLineEnd(0, Math::Vector3D(point.x, point.y, 0.0f));
    }

    Math::Point2D Line::GetPointA() const
    {
        const Math::Vector3D* start = engineLines ? engineLines->GetLineStart(0) : nullptr;
        return start != nullptr ? Math::Point2D(start->x, start->y) : Math::Point2D();
    }

    Math::Point2D Line::GetPointB() const
    {
        const Math::Vector3D* end = engineLines ? engineLines->GetLineEnd(0) : nullptr;
        return end != nullptr ? Math::Point2D(end->x, end->y) : Math::Point2D();
    }

    void Line::UpdateRenderState(float dt)
    {
        (void)dt;
        if (!engineLines)
            return;
        engineLines->SetColor(modulationColor);
        engineLines->SetOpacity(opacity);
    }

    void Line::Save(Core::File& file)
    {
        GameObject::Save(file);
        // Load must read in this order: base record, A, B. Without a segment, two default points
        // are written, and Load builds a segment from them.
        Math::WriteVector2D(file, GetPointA());
        Math::WriteVector2D(file, GetPointB());
    }

    void Line::Load(Core::File& file)
    {
        GameObject::Load(file);
        Math::Point2D a;
        Math::Point2D b;
        Math::ReadVector2D(file, a);
        Math::ReadVector2D(file, b);
        // Leaving here keeps the old segment, though the base part has already been read.
        if (file.HasReadError())
            return;
        // Otherwise the old segment would stay in the scene beside the new one.
        if (engineLines)
            node->RemoveChild(engineLines);
        engineLines = MakeSegment(a, b);
        node->AddChild(engineLines);
        // The node just made has missed any visibility set earlier.
        ReapplyVisibility();
    }
}
