/*
 * Keeps a radius and an engine outline built from it, which hangs under the object's node. The
 * radius is what gets saved; Load builds the outline anew from it. An object fresh from Create has
 * no outline yet, so the other methods test for one first.
 */
#include "Marrowgate_Circle.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"

namespace Marrowgate
{
    namespace
    {
        const Core::ClassRegistrar circleRegistrar("Marrowgate::Circle", &Circle::Create);
    }

    Circle::Circle(float value) : engineCircle(MARROW_NEW Engine::Circle(value, StepDegrees)), radius(value)
    {
        node->AddChild(engineCircle);
    }

    Circle::Circle(const Circle& other) : GameObject(other), radius(other.radius)
    {
        if (other.engineCircle)
        {
            engineCircle = other.engineCircle->Clone();
            node->AddChild(engineCircle);
        }
    }

    Circle::~Circle() = default;

    Core::Object* Circle::Create()
    {
        return MARROW_NEW Circle();
    }

    Circle* Circle::Clone() const
    {
        return MARROW_NEW Circle(*this);
    }

    const char* Circle::GetClassName() const
    {
        return "Marrowgate::Circle";
    }

    int Circle::GetSize() const
    {
        return static_cast<int>(sizeof(Circle));
    }

    void Circle::SetRadius(float value)
    {
        radius = value;
        // Rebuilds the existing node in place, so it stays attached; with no outline yet, the
        // radius is just stored.
        if (engineCircle)
            engineCircle->Rebuild(value, StepDegrees);
    }

    void Circle::UpdateRenderState(float dt)
    {
        (void)dt;
        if (!engineCircle)
            return;
        engineCircle->SetColor(modulationColor);
        engineCircle->SetOpacity(opacity);
    }

    void Circle::Save(Core::File& file)
    {
        GameObject::Save(file);
        file.WriteValue(radius);
    }

    void Circle::Load(Core::File& file)
    {
        GameObject::Load(file);
        if (!file.ReadValue(radius))
            return;
        // An object that already has an outline would otherwise show the old one beside the new.
        if (engineCircle)
            node->RemoveChild(engineCircle);
        engineCircle = MARROW_NEW Engine::Circle(radius, StepDegrees);
        node->AddChild(engineCircle);
        // The base Load ran before this node existed, so the object's visibility has to be applied
        // to it now.
        ReapplyVisibility();
    }
}
