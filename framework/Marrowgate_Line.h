#pragma once

// A game object that draws one line segment, coloured by the object's
// modulation colour and opacity. The end points are local to the object.

#include "Engine_Lines.h"
#include "Marrowgate_GameObject.h"

namespace Marrowgate
{
    class Line : public GameObject
    {
    public:
        Line(const Math::Point2D& a, const Math::Point2D& b);
        Line(const Line& other);

        // The registry's creator: no segment until Load.
        static Core::Object* Create();

        ~Line() override;
        Line* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void UpdateRenderState(float dt) override;

        void SetPointA(const Math::Point2D& point);
        void SetPointB(const Math::Point2D& point);
        Math::Point2D GetPointA() const;
        Math::Point2D GetPointB() const;
        const Core::SmartPtr<Engine::Lines>& GetLinesNode() const { return engineLines; }

    protected:
        Line() = default;

        Core::SmartPtr<Engine::Lines> engineLines;
    };
}
