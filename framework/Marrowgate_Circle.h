#pragma once

// A game object that draws one circle outline (5-degree steps), coloured by
// the object's modulation colour and opacity.

#include "Engine_Lines.h"
#include "Marrowgate_GameObject.h"

namespace Marrowgate
{
    class Circle : public GameObject
    {
    public:
        explicit Circle(float radius);
        Circle(const Circle& other);

        // The registry's creator: no outline until Load.
        static Core::Object* Create();

        ~Circle() override;
        Circle* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void UpdateRenderState(float dt) override;

        void SetRadius(float value);
        float GetRadius() const { return radius; }
        const Core::SmartPtr<Engine::Circle>& GetCircleNode() const { return engineCircle; }

        static constexpr int StepDegrees = 5;

    protected:
        Circle() = default;

        Core::SmartPtr<Engine::Circle> engineCircle;
        float radius = 0.0f;
    };
}
