// The saved records that no other test reads back field by field. Each kind
// is filled with a value of its own in every field it saves (flags alternate),
// saved, loaded into a fresh object and compared with the original field by
// field: two fields read in each other's place, or one not read at all, show
// as a difference of that field. A second record kind sharing a base lists
// the base's fields too, so every record is checked whole.

#include "Collision_CollisionActor.h"
#include "Collision_CollisionLayer.h"
#include "Collision_CollisionResults.h"
#include "Collision_DynamicShapes.h"
#include "Collision_MarrowRect.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Core_File.h"
#include "Core_RecordFields.h"
#include "Engine_BitmapFont.h"
#include "Engine_Group.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Engine_Text.h"
#include "GLTestContext.h"
#include "Gui_Button.h"
#include "Gui_Cursor.h"
#include "Gui_Form.h"
#include "Gui_Folders.h"
#include "Gui_GuiImage.h"
#include "Gui_HUD.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Marrowgate_Text.h"
#include "Marrowgate_Viewport.h"
#include "Physics_ConstraintSolver.h"
#include "Physics_Contact.h"
#include "Physics_DragForce.h"
#include "Physics_Forces.h"
#include "Physics_GravityForce.h"
#include "Physics_JointAngularMotor.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"
#include "Physics_MassProperties.h"
#include "Physics_ODESolverHeun.h"
#include "Physics_PhysicsEngine.h"
#include "TestImageFiles.h"
#include "game_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace RecordRoundTrips
{
    std::string Index(const std::string& name, std::size_t i)
    {
        return name + "[" + std::to_string(i) + "]";
    }

    // Walks a record's fields; Fill and List below are its two uses. A field
    // reached through a getter and a setter is read, visited and set back.
    template <class Derived>
    class Walker
    {
    public:
        void operator()(const std::string& name, Math::Vector2D& v)
        {
            Self()(name + ".x", v.x);
            Self()(name + ".y", v.y);
        }
        void operator()(const std::string& name, Math::Vector3D& v)
        {
            Self()(name + ".x", v.x);
            Self()(name + ".y", v.y);
            Self()(name + ".z", v.z);
        }
        void operator()(const std::string& name, Math::Color& c)
        {
            Self()(name + ".r", c.r);
            Self()(name + ".g", c.g);
            Self()(name + ".b", c.b);
            Self()(name + ".a", c.a);
        }
        void operator()(const std::string& name, Math::Matrix4x4& m)
        {
            for (std::size_t i = 0; i < 16; ++i)
                Self()(Index(name, i), m.m[i]);
        }
        void operator()(const std::string& name, GUI::NRectangle& r)
        {
            Self()(name + ".left", r.left);
            Self()(name + ".bottom", r.bottom);
            Self()(name + ".width", r.width);
            Self()(name + ".height", r.height);
        }
        void operator()(const std::string& name, Collision2D::MarrowRect& r)
        {
            Self()(name + ".top", r.top);
            Self()(name + ".left", r.left);
            Self()(name + ".right", r.right);
            Self()(name + ".bottom", r.bottom);
        }
        template <class T, std::size_t N>
        void operator()(const std::string& name, T (&values)[N])
        {
            for (std::size_t i = 0; i < N; ++i)
                Self()(Index(name, i), values[i]);
        }
        template <class T, class A>
        void operator()(const std::string& name, std::vector<T, A>& values)
        {
            Self().Fixed(name + ".size", values.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                Self()(Index(name, i), values[i]);
        }

        template <class Get, class Set>
        void Via(const std::string& name, Get get, Set set)
        {
            auto value = get();
            Self()(name, value);
            set(value);
        }

    private:
        Derived& Self() { return static_cast<Derived&>(*this); }
    };

    // Gives each number a value no other field of the record has (counting
    // from start) and each flag the opposite of the flag before.
    class Filler : public Walker<Filler>
    {
    public:
        using Walker<Filler>::operator();
        explicit Filler(int start = 1) : next(start) {}

        void operator()(const std::string&, float& x) { x = static_cast<float>(next++) + 0.25f; }
        void operator()(const std::string&, double& x) { x = next++ + 0.25; }
        void operator()(const std::string&, int32_t& x) { x = next++; }
        void operator()(const std::string&, uint32_t& x) { x = static_cast<uint32_t>(next++); }
        void operator()(const std::string&, uint8_t& x) { x = static_cast<uint8_t>(next++ % 255 + 1); }
        void operator()(const std::string&, bool& x) { x = (flags++ % 2) == 0; }
        void operator()(const std::string&, Core::String& x) { x = ("text" + std::to_string(next++)).c_str(); }
        template <class T>
        void Fixed(const std::string&, const T&)
        {
        }

    private:
        int next;
        int flags = 0;
    };

    struct Field
    {
        std::string name;
        std::string value;
        bool distinct = false;  // a filled number, which no other field of its size may share
        std::size_t size = 0;
    };
    using Fields = std::vector<Field>;

    class Lister : public Walker<Lister>
    {
    public:
        using Walker<Lister>::operator();

        template <class T>
        std::enable_if_t<std::is_arithmetic_v<T>> operator()(const std::string& name, T& x)
        {
            Add(name, x, !std::is_same_v<T, bool>);
        }
        void operator()(const std::string& name, Core::String& x)
        {
            fields.push_back({name, Quoted(x.data(), x.size()), false});
        }
        template <class T>
        void Fixed(const std::string& name, const T& x)
        {
            Add(name, x, false);
        }
        void Fixed(const std::string& name, const std::string& x) { fields.push_back({name, Quoted(x.data(), x.size()), false}); }

        Fields fields;

    private:
        static std::string Quoted(const char* text, std::size_t size)
        {
            std::string quoted(1, '"');
            quoted.append(text, size);
            quoted.push_back('"');
            return quoted;
        }

        template <class T>
        void Add(const std::string& name, T x, bool distinct)
        {
            char text[64];
            if constexpr (std::is_floating_point_v<T>)
                std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(x));
            else if constexpr (std::is_signed_v<T>)
                std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(x));
            else
                std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(x));
            fields.push_back({name, text, distinct, sizeof(T)});
        }
    };
}

namespace Core
{
    using RecordRoundTrips::Index;

    // The fields each record saves, in any order; those the engine checks on
    // load (counts, indices into what the record holds) keep the values they
    // were built with.
    struct RecordFields
    {
        // Setting up what the visits keep.
        static void SetRows(Physics2D::Joint& j, uint32_t rows)
        {
            j.rowCount = rows;
            j.rowsThisPass = rows + 1;
        }

        static void AddParticles(Marrowgate::ParticleSystem& s, std::size_t count, int source, int destination)
        {
            s.particles.resize(count);
            s.engineSystem->SetBlendFactors(source, destination);
        }

        static void SetLevelIndices(Marrowgate::Game& game, uint32_t current, uint32_t starting, uint32_t pending)
        {
            game.currentLevelIndex = current;
            game.startingLevelIndex = starting;
            game.pendingLevelIndex = pending;
        }

        // ---------------------------------------------------------- physics

        template <class V>
        static void Visit(V& v, Physics2D::Joint& j)
        {
            v("type", j.type);
            v.Fixed("rowCount", j.rowCount);
            v.Fixed("rowsThisPass", j.rowsThisPass);
            v("active", j.active);
            v("errorReduction", j.errorReduction);
            v("flag", j.flag);
        }

        template <class V>
        static void Visit(V& v, Physics2D::Contact& c)
        {
            Visit(v, static_cast<Physics2D::Joint&>(c));
            v("contactPoint", c.contactPoint);
            v("normal", c.normal);
            v("tangent", c.tangent);
            v("positionA", c.positionA);
            v("positionB", c.positionB);
            v("displacement1", c.displacement1);
            v("displacement2", c.displacement2);
            v("separationThen", c.separationThen);
            v("separationNow", c.separationNow);
            v("spareVector", c.spareVector);
            v("spareValues", c.spareValues);
            v("localPoint1", c.localPoint1);
            v("localPoint2", c.localPoint2);
            v("worldPoint1", c.worldPoint1);
            v("worldPoint2", c.worldPoint2);
            v("currentPoint1", c.currentPoint1);
            v("currentPoint2", c.currentPoint2);
            v("leverArm1", c.leverArm1);
            v("leverArm2", c.leverArm2);
            v("penetration", c.penetration);
            v("restitution", c.restitution);
            v("friction", c.friction);
            v("contactFlag", c.contactFlag);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointNail& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            v("axis", j.axis);
            v("normal", j.normal);
            v("localAxis", j.localAxis);
            v("worldAxis", j.worldAxis);
            v("stiffness", j.stiffness);
            v("damping", j.damping);
            v("angleLimit", j.angleLimit);
            v("localAnchor1", j.localAnchor1);
            v("localAnchor2", j.localAnchor2);
            v("worldAnchor1", j.worldAnchor1);
            v("worldAnchor2", j.worldAnchor2);
            v("leverArm1", j.leverArm1);
            v("leverArm2", j.leverArm2);
            v("referenceAngle", j.referenceAngle);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointFixed& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            v("localOffset", j.localOffset);
            v("centerOffset", j.centerOffset);
            v("rotatedOffset", j.rotatedOffset);
            v("referenceAngle", j.referenceAngle);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointSlider& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            v("localAxis", j.localAxis);
            v("worldAxis", j.worldAxis);
            v("localOffset", j.localOffset);
            v("centerOffset", j.centerOffset);
            v("error", j.error);
            v("referenceAngle", j.referenceAngle);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointAngularMotor& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            v("targetAngularVelocity", j.targetAngularVelocity);
            v("maximumTorque", j.maximumTorque);
        }

        template <class V>
        static void Visit(V& v, Physics2D::Force& f)
        {
            v("position", f.position);
            v("vector", f.vector);
            v("localPoint", f.localPoint);
            v("leverArm", f.leverArm);
            v("time", f.time);
            v("timeToLive", f.timeToLive);
            v("evaluatedForce", f.evaluatedForce);
            v("evaluatedTorque", f.evaluatedTorque);
        }

        template <class V>
        static void Visit(V& v, Physics2D::DragForce& f)
        {
            Visit(v, static_cast<Physics2D::Force&>(f));
            v("linearCoefficient", f.linearCoefficient);
            v("angularCoefficient", f.angularCoefficient);
        }

        template <class V>
        static void Visit(V& v, Physics2D::GravityForce& f)
        {
            Visit(v, static_cast<Physics2D::Force&>(f));
            v("direction", f.direction);
            v("magnitude", f.magnitude);
        }

        template <class V>
        static void Visit(V& v, Physics2D::Forces& list)
        {
            v.Fixed("slots", list.slots.size());
            for (std::size_t i = 0; i < list.slots.size(); ++i)
            {
                Physics2D::Force* force = list.slots[i].Get();
                v.Fixed(Index("slot", i) + ".kind", std::string(force != nullptr ? force->GetClassName() : "none"));
                if (auto* gravity = dynamic_cast<Physics2D::GravityForce*>(force))
                    Visit(v, *gravity);
                else if (auto* drag = dynamic_cast<Physics2D::DragForce*>(force))
                    Visit(v, *drag);
            }
            v.Fixed("free", list.freeSlots.size());
            for (std::size_t i = 0; i < list.freeSlots.size(); ++i)
                v.Fixed(Index("free", i), list.freeSlots[i]);
        }

        template <class V>
        static void Visit(V& v, Physics2D::MassProperties& m)
        {
            v("mass", m.mass);
            v("inverseMass", m.inverseMass);
            v("inertia", m.inertia);
            v("inverseInertia", m.inverseInertia);
            v("centerOfMass", m.centerOfMass);
        }

        template <class V>
        static void Visit(V& v, Physics2D::ODESolverHeun& s)
        {
            v("state", s.state);
            v("work", s.work);
            v("time", s.time);
            v("predictor", s.predictor);
        }

        template <class V>
        static void Visit(V& v, Physics2D::ConstraintSolver& s)
        {
            v("iterations", s.iterations);
            v.Via("warmStart", [&] { return s.GetWarmStart(); }, [&](bool on) { s.SetWarmStart(on); });
            v("relaxation", s.relaxation);
        }

        template <class V>
        static void Visit(V& v, Physics2D::PhysicsEngine& e)
        {
            Visit(v, e.solver);
            v("contactLimit", e.contactLimit);
            v("contactsPerNewContact", e.contactsPerNewContact);
            v.Fixed("bodies", e.bodies.size());
            v.Fixed("joints", e.joints.size());
            // Values the engines share: saved from and loaded into the same place.
            v.Fixed("plusInfinity", Physics2D::PhysicsEngine::GetPlusInfinity());
            v.Fixed("simulationStep", Physics2D::PhysicsEngine::GetSimulationStep());
            v.Fixed("inverseSimulationStep", Physics2D::PhysicsEngine::GetSimulationInverseStep());
            v.Fixed("maximumSimulationStep", Physics2D::PhysicsEngine::GetMaximumSimulationStep());
            v.Fixed("scale", Physics2D::PhysicsEngine::GetScale());
            v.Fixed("epsilon", Physics2D::PhysicsEngine::GetEpsilon());
        }

        // -------------------------------------------------------- collision

        template <class V>
        static void Visit(V& v, Collision2D::MarrowRect& r)
        {
            v("rectangle", r);
        }

        template <class V>
        static void Visit(V& v, Collision2D::COLLISION_C& c)
        {
            v("id", c.id);
            v("contactPosition", c.contactPosition);
            v("contactOrientation", c.contactOrientation);
            v("penetrationDistance", c.penetrationDistance);
        }

        template <class V>
        static void Visit(V& v, Collision2D::SHAPE_C& s)
        {
            Visit(v, static_cast<Collision2D::COLLISION_C&>(s));
            v("contactPoint", s.contactPoint);
            v("normal", s.normal);
            v.Fixed("numberOfIntersectedPoints", s.numberOfIntersectedPoints);
            v("userId", s.userId);
            v("myCircleUserId", s.myCircleUserId);
            v("myLineSegmentUserId", s.myLineSegmentUserId);
        }

        template <class V>
        static void Visit(V& v, Collision2D::DGEO_C& d)
        {
            Visit(v, static_cast<Collision2D::COLLISION_C&>(d));
            v.Fixed("lineSegments", d.currentLineSegmentsNumber);
            v.Fixed("lineSegmentsBuffer", d.buffer_LineSegments);
            for (int32_t i = 0; i < d.currentLineSegmentsNumber; ++i)
                Visit(v, static_cast<Collision2D::SHAPE_C&>(d.lineSegments[static_cast<std::size_t>(i)]));
            v.Fixed("circles", d.currentCirclesNumber);
            v.Fixed("circlesBuffer", d.buffer_Circles);
            for (int32_t i = 0; i < d.currentCirclesNumber; ++i)
                Visit(v, static_cast<Collision2D::SHAPE_C&>(d.circles[static_cast<std::size_t>(i)]));
            v.Fixed("deltaBuffer", d.deltaBuffer);
        }

        template <class V>
        static void Visit(V& v, Collision2D::TMAP_DATA_BASE& e)
        {
            v("id", e.id);
            v("cellX", e.cellX);
            v("cellY", e.cellY);
            v("collisionSide", e.collisionSide);
            v("hotSpotIndex", e.hotSpotIndex);
        }

        template <class V>
        static void Visit(V& v, Collision2D::TMAP_C& t)
        {
            Visit(v, static_cast<Collision2D::COLLISION_C&>(t));
            v.Fixed("deltaBuffer", t.deltaBuffer);
            v.Fixed("newIds", t.currentNewIdsNumber);
            v.Fixed("staticIds", t.currentStaticIdsNumber);
            v.Fixed("newIdsBuffer", t.buffer_NewIds);
            v.Fixed("staticIdsBuffer", t.buffer_StaticIds);
            for (uint32_t i = 0; i < t.currentNewIdsNumber; ++i)
            {
                Collision2D::TMAP_DATA& entry = t.newEntries[i];
                Visit(v, static_cast<Collision2D::TMAP_DATA_BASE&>(entry));
                v("position", entry.position);
                v("normal", entry.normal);
                v("zAngle", entry.zAngle);
            }
            for (uint32_t i = 0; i < t.currentStaticIdsNumber; ++i)
                Visit(v, t.staticEntries[i]);
        }

        template <class V>
        static void Visit(V& v, Collision2D::BRECT_C& b)
        {
            v("id", b.id);
            v("rectangleIntersection", b.rectangleIntersection);
            v("contactPosition", b.contactPosition);
            v("contactOrientation", b.contactOrientation);
        }

        template <class V>
        static void Visit(V& v, Collision2D::CollisionActor& actor)
        {
            v.Fixed("animations", actor.animations.size());
            for (Collision2D::CollisionAnimation* animation : actor.animations)
            {
                v.Fixed("frames", animation->frames.size());
                for (Collision2D::CollisionFrame* frame : animation->frames)
                    Visit(v, *frame);
            }
        }

        template <class V>
        static void Visit(V& v, Collision2D::CollisionFrame& frame)
        {
            v("boundingRectangles", frame.boundingRectangles);
            v.Fixed("lineSegments", frame.lineSegments.size());
            for (Collision2D::DynamicCollisionLineSegment* s : frame.lineSegments)
            {
                for (Math::LineSegment2D* variant : {s->lineSegmentNoFlip.get(), s->lineSegmentHVFlip.get(),
                                                     s->lineSegmentHFlip.get(), s->lineSegmentVFlip.get()})
                {
                    v("pointA", variant->pointA);
                    v("pointB", variant->pointB);
                }
                v("userId", s->userId);
            }
            v.Fixed("circles", frame.circles.size());
            for (Collision2D::DynamicCollisionCircle* c : frame.circles)
            {
                for (Math::Circle2D* variant :
                     {c->circleNoFlip.get(), c->circleHVFlip.get(), c->circleHFlip.get(), c->circleVFlip.get()})
                {
                    v("center", variant->center);
                    v("radius", variant->radius);
                }
                v("userId", c->userId);
            }
            v.Fixed("hotSpots", frame.hotSpots.size());
            for (Collision2D::DynamicCollisionHotSpot* h : frame.hotSpots)
            {
                for (Math::Point2D* variant :
                     {h->hotSpotNoFlip.get(), h->hotSpotHVFlip.get(), h->hotSpotHFlip.get(), h->hotSpotVFlip.get()})
                    v("point", *variant);
            }
        }

        template <class V>
        static void Visit(V& v, Collision2D::StaticCollisionLineSegment& s)
        {
            v("type", s.type);
            v("pointA", s.lineSegment->pointA);
            v("pointB", s.lineSegment->pointB);
            v.Fixed("idCounter", Collision2D::StaticCollisionLineSegment::GetIdCounter());
            v("id", s.id);
            v("userId", s.userId);
            v("z", s.z);
            v("tested", s.tested);
        }

        template <class V>
        static void Visit(V& v, Collision2D::TileMap& map)
        {
            v("type", map.type);
            v.Fixed("idCounter", Collision2D::TileMap::GetIdCounter());
            v("id", map.id);
            v("localBoundingRectangle", map.localBoundingRectangle);
            v("origin", map.origin);
            v("z", map.z);
            v("dimension", map.dimension);
            v("width", map.width);
            v("height", map.height);
            v.Fixed("rows", map.rows);
            v.Fixed("columns", map.columns);
            v.Fixed("tileCount", map.tileCount);
            for (Collision2D::Tile& tile : map.tiles)
            {
                v.Fixed("frameCount", tile.frameCount);
                v("images", tile.images);
                v("durations", tile.durations);
                v("ids", tile.ids);
                v.Fixed("currentFrame", tile.currentFrame);
                v("elapsed", tile.elapsed);
                v("isActivated", tile.isActivated);
            }
            for (Collision2D::Cell& cell : map.cells)
            {
                v.Fixed("myTileIndex", cell.myTileIndex);
                v("isUsed", cell.isUsed);
            }
        }

        template <class V>
        static void Visit(V& v, Collision2D::CollisionLayer& layer)
        {
            for (auto* list : {&layer.freeDynamicObjects, &layer.freeStaticCircles, &layer.freeStaticLineSegments,
                               &layer.freeTileMaps})
            {
                v.Fixed("free", list->size());
                for (std::size_t i = 0; i < list->size(); ++i)
                    v.Fixed(Index("free", i), (*list)[i]);
            }
            v.Fixed("dynamicCapacity", layer.dynamicCapacity);
            v.Fixed("nextDynamicObject", layer.nextDynamicObject);
            v.Fixed("staticLineSegmentCapacity", layer.staticLineSegmentCapacity);
            v.Fixed("nextStaticLineSegment", layer.nextStaticLineSegment);
            v.Fixed("layerCounter", Collision2D::CollisionLayer::GetLayerCounter());
            v("layerIndex", layer.layerIndex);
            v("spareRectangle", layer.spareRectangle);
            v("sparePoint", layer.sparePoint);
            v("grid.origin", layer.grid.origin);
            v("grid.width", layer.grid.width);
            v("grid.height", layer.grid.height);
            v.Fixed("grid.rows", layer.grid.rows);
            v.Fixed("grid.columns", layer.grid.columns);
            v("grid.cellSize", layer.grid.cellSize);
        }

        // --------------------------------------------------------- graphics

        template <class V>
        static void Visit(V& v, Engine::Node& n)
        {
            v("worldMatrix", n.worldMatrix);
            v("spareFlag", n.spareFlag);
            v("mergeBoundsIntoParent", n.mergeBoundsIntoParent);
            v("showBoundingVolume", n.showBoundingVolume);
            v("visible", n.visible);
            v("hudObject", n.hudObject);
            v("name", n.name);
        }

        template <class V>
        static void Visit(V& v, Engine::Group& g)
        {
            Visit(v, static_cast<Engine::Node&>(g));
            v.Fixed("children", g.children.size());
            for (const Core::SmartPtr<Engine::Node>& child : g.children)
                Visit(v, *child);
        }

        template <class V>
        static void Visit(V& v, Engine::SpriteAnimation& a)
        {
            v.Fixed("frames", a.frames.size());
            for (Engine::SpriteFrame& frame : a.frames)
            {
                v("column", frame.column);
                v("row", frame.row);
                v("delay", frame.delay);
            }
            v("name", a.name);
            v("loopStart", a.loopStart);
            v("loopEnd", a.loopEnd);
            v("cellWidth", a.cellWidth);
            v("cellHeight", a.cellHeight);
        }

        template <class V>
        static void Visit(V& v, Engine::Sprite& s)
        {
            Visit(v, static_cast<Engine::Node&>(s));
            v.Fixed("animations", s.animations.size());
            for (const Core::SmartPtr<Engine::SpriteAnimation>& animation : s.animations)
                Visit(v, *animation);
            v("colour", s.colour);
            v("opacity", s.opacity);
            v("frameTime", s.frameTime);
            v("speed", s.speed);
            v.Fixed("currentFrame", s.currentFrame);
            v.Fixed("currentAnimation", s.currentAnimation);
            v("endOfAnimation", s.endOfAnimation);
            v("loop", s.loop);
            v("playing", s.playing);
            v("paused", s.paused);
            v("flipHorizontal", s.flipHorizontal);
            v("flipVertical", s.flipVertical);
        }

        template <class V>
        static void Visit(V& v, Engine::Text& t)
        {
            Visit(v, static_cast<Engine::Node&>(t));
            v("text", t.text);
            v("colour", t.colour);
            v("opacity", t.opacity);
            v("spareVector", t.spareVector);
            v("noCulling", t.noCulling);
            v("spareValue1", t.spareValue1);
            v("spareValue2", t.spareValue2);
            v("spareScale", t.spareScale);
            v("spareValue3", t.spareValue3);
        }

        // -------------------------------------------------------- framework

        // A script that never started: a load starts none.
        template <class V, class T>
        static void VisitScript(V& v, T& o)
        {
            v("hasScript", o.hasScript);
            v("scriptName", o.scriptName);
            v("scriptCloned", o.scriptCloned);
            v.Fixed("scriptStarted", o.scriptStarted);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::GameObject& o)
        {
            v("position", o.position);
            v("center", o.center);
            v("rotationAngle", o.rotationAngle);
            v("name", o.name);
            v("scaleX", o.scaleX);
            v("scaleY", o.scaleY);
            v("opacity", o.opacity);
            v("modulationColor", o.modulationColor);
            v.Via("visible", [&] { return o.GetVisible(); }, [&](bool on) { o.SetVisible(on); });
            v("lifeTime", o.lifeTime);
            v("age", o.age);
            v("zOrder", o.zOrder);
            v("id", o.id);
            v("collisionId", o.collisionId);
            v("physicsId", o.physicsId);
            v("destroyed", o.destroyed);
            v("destroyRequested", o.destroyRequested);
            v("transformEnabled", o.transformEnabled);
            v("released", o.released);
            VisitScript(v, o);
        }

        // What a network copy of an object receives.
        template <class V>
        static void VisitNetwork(V& v, Marrowgate::GameObject& o)
        {
            v("name", o.name);
            v("position", o.position);
            v("center", o.center);
            v("rotationAngle", o.rotationAngle);
            v("scaleX", o.scaleX);
            v("scaleY", o.scaleY);
            v.Via("visible", [&] { return o.GetVisible(); }, [&](bool on) { o.SetVisible(on); });
            v("lifeTime", o.lifeTime);
            v("age", o.age);
            v("zOrder", o.zOrder);
            v("modulationColor", o.modulationColor);
            VisitScript(v, o);
        }

        template <class V>
        static void VisitNetwork(V& v, Marrowgate::Text& t)
        {
            VisitNetwork(v, static_cast<Marrowgate::GameObject&>(t));
            v.Via("text", [&] { return t.GetText(); }, [&](const Core::String& text) { t.SetText(text); });
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Camera& c)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(c));
            v("cameraReleased", c.cameraReleased);
            v("fieldOfView", c.fieldOfView);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::PointEmitter& e)
        {
            VisitScript(v, e);
            v("position", e.position);
            v("minAngle", e.minAngle);
            v("maxAngle", e.maxAngle);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::LineEmitter& e)
        {
            VisitScript(v, e);
            v("pointA", e.pointA);
            v("pointB", e.pointB);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::CircleEmitter& e)
        {
            VisitScript(v, e);
            v("center", e.center);
            v("radius", e.radius);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::RectangleEmitter& e)
        {
            VisitScript(v, e);
            for (std::size_t i = 0; i < e.corners.size(); ++i)
                v(Index("corner", i), e.corners[i]);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::FilledRectangleEmitter& e)
        {
            VisitScript(v, e);
            for (std::size_t i = 0; i < e.corners.size(); ++i)
                v(Index("corner", i), e.corners[i]);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::ParticleSystem& s)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(s));
            v.Fixed("engineParticles", s.particleCount);
            for (uint32_t i = 0; i < s.particleCount; ++i)
            {
                Engine::Particle& p = s.engineParticles[i];
                v("position", p.position);
                v("sizeX", p.sizeX);
                v("sizeY", p.sizeY);
                v("rotation", p.rotation);
                v("colour", p.colour);
            }
            v("boundingSize", s.boundingSize);
            v.Fixed("sourceBlend", s.engineSystem->sourceBlend);
            v.Fixed("destinationBlend", s.engineSystem->destinationBlend);
            v.Via("hud", [&] { return s.engineSystem->IsHudObject(); }, [&](bool on) { s.engineSystem->SetHudObject(on); });
            v("useLocalCoordinates", s.useLocalCoordinates);
            v.Fixed("particles", s.particles.size());
            for (Marrowgate::ParticleState& p : s.particles)
            {
                v("startingColor", p.startingColor);
                v("endingColor", p.endingColor);
                v("position", p.position);
                v("origin", p.origin);
                v("velocity", p.velocity);
                v("startingScale", p.startingScale);
                v("endingScale", p.endingScale);
                v("rotation", p.rotation);
                v("rotationSpeed", p.rotationSpeed);
                v("lifeTime", p.lifeTime);
                v("age", p.age);
                v("alive", p.alive);
            }
            v("gravity", s.gravity);
            v("previousPosition", s.previousPosition);
            v("startingColorMin", s.startingColorMin);
            v("startingColorMax", s.startingColorMax);
            v("endingColorMin", s.endingColorMin);
            v("endingColorMax", s.endingColorMax);
            v("startingScaleMin", s.startingScaleMin);
            v("startingScaleMax", s.startingScaleMax);
            v("endingScaleMin", s.endingScaleMin);
            v("endingScaleMax", s.endingScaleMax);
            Visit(v, dynamic_cast<Marrowgate::PointEmitter&>(*s.emitter));
            v("particleDirection", s.particleDirection);
            v("deadCount", s.deadCount);
            v("emittedCount", s.emittedCount);
            v("lifeTimeMin", s.lifeTimeMin);
            v("lifeTimeMax", s.lifeTimeMax);
            v("rotationSpeedMin", s.rotationSpeedMin);
            v("rotationSpeedMax", s.rotationSpeedMax);
            v("speedMin", s.speedMin);
            v("speedMax", s.speedMax);
            v("emissionRateMin", s.emissionRateMin);
            v("emissionRateMax", s.emissionRateMax);
            v("emissionCarry", s.emissionCarry);
            v("recycleParticles", s.recycleParticles);
            v("destroyIfNotRecycling", s.destroyIfNotRecycling);
            v("firstUpdate", s.firstUpdate);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Sprite& s)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(s));
            Engine::Sprite& engine = *s.engineSprite;
            v.Fixed("animations", engine.animations.size());
            for (const Core::SmartPtr<Engine::SpriteAnimation>& animation : engine.animations)
                Visit(v, *animation);
            v("flipHorizontal", engine.flipHorizontal);
            v("flipVertical", engine.flipVertical);
            v("loop", engine.loop);
            v("speed", engine.speed);
            v.Fixed("paused", engine.paused);
            v.Fixed("playing", engine.playing);
            v.Fixed("currentAnimation", engine.currentAnimation);
            v.Fixed("currentFrame", engine.currentFrame);
            v("hud", engine.hudObject);
            v("collisionActorIndex", s.collisionActorIndex);
            v("visibleCollisionData", s.visibleCollisionData);
            v("visibleBoundingRectangle", s.visibleBoundingRectangle);
            v("collisionLineCount", s.collisionLineCount);
            v("collisionCircleCount", s.collisionCircleCount);
            v("collisionDataColor", s.collisionDataColor);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Layer& layer)
        {
            v("name", layer.name);
            v("zOrder", layer.zOrder);
            v("scaleX", layer.scaleX);
            v("scaleY", layer.scaleY);
            v("rotation", layer.rotation);
            v("index", layer.index);
            v.Fixed("released", layer.released);
            v("collisionId", layer.collisionId);
            v.Fixed("names", layer.objectsByName.size());
            for (auto& [objectName, list] : layer.objectsByName)
            {
                v.Fixed("name", std::string(objectName.data(), objectName.size()));
                v.Fixed("objects", list.size());
            }
            v.Fixed("pendingAdditions", layer.pendingAdditions.size());
            for (const Core::SmartPtr<Marrowgate::GameObject>& object : layer.pendingAdditions)
                v.Fixed("pending", std::string(object->GetName().data(), object->GetName().size()));
            v("collisionDataVisible", layer.collisionDataVisible);
            v("layerPartitionVisible", layer.layerPartitionVisible);
            v("collisionDataColor", layer.collisionDataColor);
            v("layerPartitionColor", layer.layerPartitionColor);
            v("gridOrigin", layer.gridOrigin);
            v("gridWidth", layer.gridWidth);
            v("gridHeight", layer.gridHeight);
            v("gridCellSize", layer.gridCellSize);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Level& level)
        {
            v.Fixed("layers", level.layers.size());
            for (const Core::SmartPtr<Marrowgate::Layer>& layer : level.layers)
                v.Fixed("layer", std::string(layer->GetName().data(), layer->GetName().size()));
            v.Fixed("viewports", level.viewports.size());
            v("clearColor", level.clearColor);
            v("name", level.name);
            v("released", level.released);
            v("clearBackBuffer", level.clearBackBuffer);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Game& game)
        {
            v("lastFrameDuration", game.lastFrameDuration);
            v("resolutionWidth", game.resolutionWidth);
            v("resolutionHeight", game.resolutionHeight);
            v.Fixed("currentLevelIndex", game.currentLevelIndex);
            v.Fixed("startingLevelIndex", game.startingLevelIndex);
            v.Fixed("pendingLevelIndex", game.pendingLevelIndex);
            v.Fixed("levelSwitchPending", game.levelSwitchPending);
            v("oneWayCollision", game.oneWayCollision);
            v.Fixed("recording", game.recording);
            v.Via("title", [&] { return Core::String(game.GetWindow().GetTitle()); },
                  [&](const Core::String& title) { game.GetWindow().SetTitle(title.c_str()); });
            v.Via("idCounter", [] { return Marrowgate::GameObject::GetIdCounter(); },
                  [](uint32_t value) { Marrowgate::GameObject::SetIdCounter(value); });
            v.Fixed("contactCallbackIsGame", game.contactCallbackIsGame);
        }

        // ------------------------------------------------------------ audio

        template <class V>
        static void Visit(V& v, Marrowgate::JukeBox& box)
        {
            v.Fixed("playlists", box.playlists.size());
            for (const Core::SmartPtr<Marrowgate::Playlist>& playlist : box.playlists)
            {
                v("playlist", playlist->name);
                v.Fixed("current", playlist.Get() == box.currentPlaylist);
            }
            v("currentTrack", box.currentTrack);
            v("repeatCounter", box.repeatCounter);
            v("playing", box.playing);
            v("repeat", box.repeat);
            v("shuffle", box.shuffle);
            v("volume", box.volume);
            v("fadeTime", box.fadeTime);
            v("volumeRamp", box.volumeRamp);
            v("fadeRate", box.fadeRate);
            v("elapsed", box.elapsed);
        }

        // -------------------------------------------------------------- GUI

        template <class V>
        static void Visit(V& v, GUI::Control& c)
        {
            v("position", c.position);
            v("rectangle", c.rectangle);
            v("clientRectangle", c.clientRectangle);
            v("visibleRectangle", c.visibleRectangle);
            v("visibleClientRectangle", c.visibleClientRectangle);
            v("name", c.name);
            v("modulationColor", c.modulationColor);
            v("textModulationColor", c.textModulationColor);
            v("opacity", c.opacity);
            v("visible", c.visible);
            v("enabled", c.enabled);
            v("tabStop", c.tabStop);
            v("focused", c.focused);
            v("firstUpdate", c.firstUpdate);
            v("tabIndex", c.tabIndex);
            v("text", c.text);
            v.Fixed("fontName", std::string(c.fontName.data(), c.fontName.size()));
            v("skinName", c.skinName);
            v("z", c.z);
            v("clipMode", c.clipMode);
            v("currentTabStop", c.currentTabStop);
            v("previousTabStop", c.previousTabStop);
            v("width", c.width);
            v("height", c.height);
            v("previousMousePosition", c.previousMousePosition);
            v("entered", c.entered);
            v("pressed", c.pressed);
            v("focusThroughParent", c.focusThroughParent);
            v("clickPending", c.clickPending);
            v("doubleClickMinTime", c.doubleClickMinTime);
            v("doubleClickMaxTime", c.doubleClickMaxTime);
            v("doubleClickTimer", c.doubleClickTimer);
            v("enterClicks", c.enterClicks);
            v("mouseOver", c.mouseOver);
            v("mousePosition", c.mousePosition);
        }

        template <class V>
        static void Visit(V& v, GUI::Button& b)
        {
            Visit(v, static_cast<GUI::Control&>(b));
            v("normalState", b.normalState);
            v("pressedState", b.pressedState);
            v("hoverState", b.hoverState);
            v("disabledState", b.disabledState);
            v("focusedState", b.focusedState);
            v("look", b.look);
        }

        template <class V>
        static void Visit(V& v, GUI::HUD& hud)
        {
            v.Fixed("forms", hud.controls.size());
            for (const Core::SmartPtr<GUI::Control>& form : hud.controls)
            {
                v.Fixed("children", form->children.size());
                for (const Core::SmartPtr<GUI::Control>& child : form->children)
                {
                    if (auto* button = dynamic_cast<GUI::Button*>(child.Get()))
                        Visit(v, *button);
                }
            }
            v("showCursor", hud.showCursor);
            v("systemCursorShown", hud.systemCursorShown);
            v.Via("zOrderCounter", [] { return GUI::zOrderCounter; }, [](float value) { GUI::zOrderCounter = value; });
        }

        template <class V>
        static void Visit(V& v, GUI::GuiImage& image)
        {
            v.Fixed("name", std::string(image.name.data(), image.name.size()));
            for (std::size_t i = 0; i < GUI::GuiImage::SliceCount; ++i)
            {
                v(Index("slice", i), static_cast<GUI::NRectangle&>(image.slices[i]));
                v(Index("slice", i) + ".texCoords", image.slices[i].texCoords);
            }
            v("borders", image.borders);
            v("textureWidth", image.textureWidth);
            v("textureHeight", image.textureHeight);
            v("visible", image.visible);
            v("colour", image.colour);
            v("opacity", image.opacity);
            v("width", image.width);
            v("height", image.height);
            v("depth", image.depth);
            v("position", image.position);
            v.Fixed("stateIndex", image.stateIndex);
            v.Fixed("states", image.states.size());
            for (GUI::GuiImageState& state : image.states)
            {
                v("x", state.x);
                v("y", state.y);
                v("width", state.width);
                v("height", state.height);
                v("innerLeft", state.innerLeft);
                v("innerRight", state.innerRight);
                v("innerBottom", state.innerBottom);
                v("innerTop", state.innerTop);
            }
            v("clipRectangle", image.clipRectangle);
        }

        template <class V>
        static void Visit(V& v, GUI::CursorManager& manager)
        {
            GUI::Cursor* cursor = manager.current.Get();
            v.Fixed("cursor", cursor != nullptr);
            if (cursor == nullptr)
                return;
            v.Via("hotSpot", [&] { return cursor->GetHotSpot(); }, [&](const Math::Vector2D& spot) { cursor->SetHotSpot(spot); });
            v.Fixed("imagePath", std::string(cursor->GetImagePath().data(), cursor->GetImagePath().size()));
        }
    };
}

namespace RecordRoundTrips
{
    using Core::RecordFields;

    template <class T>
    Fields List(T& record)
    {
        Lister lister;
        RecordFields::Visit(lister, record);
        return lister.fields;
    }

    template <class T>
    void Fill(T& record, int start = 1)
    {
        Filler filler(start);
        RecordFields::Visit(filler, record);
    }

    struct Outcome
    {
        Fields saved;
        Fields loaded;
    };

    // Through the object stream, as a saved game holds it: a fresh object of
    // the class the stream names.
    template <class T>
    Outcome ThroughTheStream(const Core::SmartPtr<T>& source)
    {
        Fill(*source);
        Outcome outcome{List(*source), {}};
        Core::MemoryFile file;
        file.WriteObject(source.Get());
        Core::SmartPtr<T> loaded;
        Core::ReadSmartPointer(file, loaded);
        file.FinishRead();
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(file.GetRemaining(), 0u);
        if (loaded)
            outcome.loaded = List(*loaded);
        return outcome;
    }

    // A record that is part of another: saved and loaded in place, into an
    // object the caller made.
    template <class T>
    Outcome InPlace(T& source, T& target)
    {
        Fill(source);
        Outcome outcome{List(source), {}};
        Core::MemoryFile file;
        source.Save(file);
        if constexpr (std::is_same_v<decltype(target.Load(file)), bool>)
            EXPECT_TRUE(target.Load(file));
        else
            target.Load(file);
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(file.GetRemaining(), 0u);
        outcome.loaded = List(target);
        return outcome;
    }

    template <class T>
    Outcome InPlace(T& source)
    {
        T target;
        return InPlace(source, target);
    }

    template <class T>
    Outcome ThroughTheNetwork(T& source, T& target)
    {
        Filler filler;
        RecordFields::VisitNetwork(filler, source);
        Lister saved;
        RecordFields::VisitNetwork(saved, source);
        Core::MemoryFile file;
        source.NetworkSave(file);
        target.NetworkLoad(file);
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(file.GetRemaining(), 0u);
        Lister loaded;
        RecordFields::VisitNetwork(loaded, target);
        return {saved.fields, loaded.fields};
    }

    struct RecordKind
    {
        const char* name;
        std::function<Outcome()> roundTrip;
    };

    // ------------------------------------------------------------- physics

    template <class T>
    Core::SmartPtr<T> WithRows(T* joint, uint32_t rows)
    {
        RecordFields::SetRows(*joint, rows);
        return joint;
    }

    std::vector<RecordKind> PhysicsKinds()
    {
        return {
            {"contact", [] { return ThroughTheStream(WithRows(new Physics2D::Contact(), 2)); }},
            {"nail joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointNail(), 2)); }},
            {"fixed joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointFixed(0.5f), 3)); }},
            {"slider joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointSlider(), 2)); }},
            {"angular motor", [] { return ThroughTheStream(WithRows(new Physics2D::JointAngularMotor(), 1)); }},
            {"drag force", [] { return ThroughTheStream(Core::SmartPtr<Physics2D::DragForce>(new Physics2D::DragForce())); }},
            {"gravity force",
             [] {
                 return ThroughTheStream(Core::SmartPtr<Physics2D::GravityForce>(
                     new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
             }},
            {"force list",
             [] {
                 Physics2D::Forces forces;
                 forces.AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
                 forces.AddForce(new Physics2D::DragForce(0.5f, 0.25f));
                 forces.AddForce(new Physics2D::DragForce(0.75f, 0.5f));
                 forces.AddForce(new Physics2D::GravityForce(Math::Vector2D(1.0f, 0.0f), 2.0f));
                 forces.RemoveForce(2);
                 forces.RemoveForce(0);
                 return InPlace(forces);
             }},
            {"mass properties",
             [] {
                 Physics2D::MassProperties mass;
                 return InPlace(mass);
             }},
            {"Heun solver",
             [] {
                 const float state[3] = {1.0f, 2.0f, 3.0f};
                 return ThroughTheStream(Core::SmartPtr<Physics2D::ODESolverHeun>(
                     new Physics2D::ODESolverHeun(nullptr, std::span<const float>(state), nullptr)));
             }},
            {"physics engine",
             [] {
                 Core::SmartPtr<Physics2D::PhysicsEngine> engine(new Physics2D::PhysicsEngine());
                 engine->AddRigidBody(Core::SmartPtr<Physics2D::RigidBody>(new Physics2D::RigidBody(
                     Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr)));
                 return ThroughTheStream(engine);
             }},
        };
    }

    // ----------------------------------------------------------- collision

    Collision2D::CollisionActor* MakeCollisionActor()
    {
        auto* actor = new Collision2D::CollisionActor();
        for (int a = 0; a < 2; ++a)
        {
            auto* animation = new Collision2D::CollisionAnimation();
            for (int f = 0; f < 2; ++f)
            {
                auto* frame = new Collision2D::CollisionFrame();
                frame->SetBoundingRectangle(Collision2D::MarrowRect(10, -10, 10, -10), true);
                for (int i = 0; i < 2; ++i)
                {
                    frame->AddCollisionData(Math::Point2D(0, 0), Math::Point2D(1, 1), i, true);
                    frame->AddCollisionData(Math::Point2D(0, 0), 1.0f, i, true);
                    frame->AddCollisionData(Math::Point2D(0, 0), true);
                }
                animation->AddCollisionFrame(frame);
            }
            actor->AddCollisionAnimation(animation);
        }
        return actor;
    }

    Collision2D::StaticCollisionLineSegment* MakeSegment()
    {
        auto* segment = new Collision2D::StaticCollisionLineSegment();
        segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(50, 0)));
        return segment;
    }

    std::vector<RecordKind> CollisionKinds()
    {
        return {
            {"bounding rectangle",
             [] {
                 Collision2D::MarrowRect rectangle;
                 return InPlace(rectangle);
             }},
            {"collision result",
             [] {
                 Collision2D::COLLISION_C result;
                 return InPlace(result);
             }},
            {"shape result",
             [] {
                 Collision2D::SHAPE_C result;
                 result.numberOfIntersectedPoints = 3;
                 return InPlace(result);
             }},
            {"dynamic geometry result",
             [] {
                 Collision2D::DGEO_C result;
                 for (int i = 0; i < 2; ++i)
                 {
                     result.AddLineSegment();
                     result.AddCircle();
                 }
                 return InPlace(result);
             }},
            {"tile map result",
             [] {
                 Collision2D::TMAP_C result;
                 for (uint8_t i = 0; i < 2; ++i)
                 {
                     result.AddNewEntry(Collision2D::TMAP_DATA());
                     result.AddStaticEntry(i, 0, 0, 0, 0);
                 }
                 return InPlace(result);
             }},
            {"bounding rectangle hit",
             [] {
                 Collision2D::BRECT_C hit;
                 return InPlace(hit);
             }},
            {"collision actor",
             [] {
                 Collision2D::CollisionActor* source = MakeCollisionActor();
                 Collision2D::CollisionActor target;
                 Outcome outcome = InPlace(*source, target);
                 source->DestroyContents();
                 delete source;
                 target.DestroyContents();
                 return outcome;
             }},
            {"static line segment",
             [] {
                 std::unique_ptr<Collision2D::StaticCollisionLineSegment> segment(MakeSegment());
                 Collision2D::StaticCollisionLineSegment target;
                 return InPlace(*segment, target);
             }},
            {"tile map",
             [] {
                 Collision2D::TileMap map;
                 const bool read = map.ReadInformationFromText("co=2\nro=2\ndime=16\ntile count: 2\n\n"
                                                               "tile a\nfram=2\ndurations: 0.1 0.2\nimages:      4 5\nids 7 8\n\n"
                                                               "tile b\nfram=1\ndurations: 0.5\nimages:      9\nids 3\n\n"
                                                               "used cells: 2\n(0,0,0)\n(1,1,1)\n");
                 EXPECT_TRUE(read);
                 if (!read)
                     return Outcome{};
                 map.tiles[0].currentFrame = 1;
                 Collision2D::TileMap target;
                 return InPlace(map, target);
             }},
            {"collision layer",
             [] {
                 Collision2D::CollisionLayer layer;
                 layer.SetGrid(Math::Point2D(-100, -100), 400, 300, 4, 5, 100);
                 for (int i = 0; i < 4; ++i)
                     layer.AddCollision(MakeSegment(), Math::Point2D(0, 0));
                 layer.RemoveStaticLineSegment(3);
                 layer.RemoveStaticLineSegment(1);
                 Collision2D::CollisionLayer target{Collision2D::CollisionLayer::ForLoading{}};
                 return InPlace(layer, target);
             }},
        };
    }

    // ------------------------------------------------------------ graphics

    std::vector<RecordKind> GraphicsKinds()
    {
        return {
            {"scene group",
             [] {
                 Core::SmartPtr<Engine::Group> group(new Engine::Group());
                 group->AddChild(Core::SmartPtr<Engine::Node>(new Engine::Node()));
                 group->AddChild(Core::SmartPtr<Engine::Node>(new Engine::Node()));
                 return ThroughTheStream(group);
             }},
            {"scene text",
             [] { return ThroughTheStream(Core::SmartPtr<Engine::Text>(new Engine::Text("hello", false))); }},
            {"scene sprite",
             [] {
                 Engine::Sprite::Animations animations;
                 for (int i = 0; i < 2; ++i)
                 {
                     Core::SmartPtr<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation());
                     animation->frames.resize(2);
                     animations.push_back(animation);
                 }
                 Core::SmartPtr<Engine::Sprite> sprite(new Engine::Sprite(animations));
                 sprite->currentAnimation = 1;
                 sprite->currentFrame = 1;
                 return ThroughTheStream(sprite);
             }},
        };
    }

    // ----------------------------------------------------------- framework

    std::vector<RecordKind> FrameworkKinds()
    {
        return {
            {"camera",
             [] { return ThroughTheStream(Core::SmartPtr<Marrowgate::Camera>(new Marrowgate::Camera(45.0f))); }},
            {"object sent over the network",
             [] {
                 Marrowgate::GameObject source;
                 Marrowgate::GameObject target;
                 return ThroughTheNetwork(source, target);
             }},
            {"text sent over the network",
             [] {
                 Marrowgate::Text source("hello", "");
                 Marrowgate::Text target("", "");
                 return ThroughTheNetwork(source, target);
             }},
            {"point emitter",
             [] { return ThroughTheStream(Core::SmartPtr<Marrowgate::PointEmitter>(new Marrowgate::PointEmitter())); }},
            {"line emitter",
             [] { return ThroughTheStream(Core::SmartPtr<Marrowgate::LineEmitter>(new Marrowgate::LineEmitter())); }},
            {"circle emitter",
             [] { return ThroughTheStream(Core::SmartPtr<Marrowgate::CircleEmitter>(new Marrowgate::CircleEmitter())); }},
            {"rectangle emitter",
             [] {
                 return ThroughTheStream(Core::SmartPtr<Marrowgate::RectangleEmitter>(new Marrowgate::RectangleEmitter()));
             }},
            {"filled rectangle emitter",
             [] {
                 return ThroughTheStream(
                     Core::SmartPtr<Marrowgate::FilledRectangleEmitter>(new Marrowgate::FilledRectangleEmitter()));
             }},
            {"particle system",
             [] {
                 Core::SmartPtr<Marrowgate::ParticleSystem> system(new Marrowgate::ParticleSystem(
                     "\\Resources\\ParticleSystems\\none.png", 2, 64.0f, Math::Vector2D()));
                 system->SetEmitter(new Marrowgate::PointEmitter());
                 RecordFields::AddParticles(*system, 2, 2, 5);
                 return ThroughTheStream(system);
             }},
            {"sprite",
             [] {
                 const std::string sheet =
                     TestSupport::WritePng("records256x64.png", 256, 64, std::vector<uint8_t>(256 * 64 * 4, 200));
                 Marrowgate::Sprite::AnimationList animations;
                 for (const char* name : {"walk", "jump"})
                 {
                     Core::SmartPtr<Marrowgate::SpriteAnimation> animation(
                         new Marrowgate::SpriteAnimation(sheet.c_str(), 4, 1, {0.1f, 0.2f}));
                     animation->SetName(name);
                     animations.push_back(animation);
                 }
                 Core::SmartPtr<Marrowgate::Sprite> sprite(new Marrowgate::Sprite(animations));
                 sprite->SetCurrentAnimationIndex(1, true);
                 sprite->SetCurrentFrameIndex(1, true);
                 sprite->Pause();
                 return ThroughTheStream(sprite);
             }},
            {"layer",
             [] {
                 Core::SmartPtr<Marrowgate::Layer> layer(new Marrowgate::Layer(5.0f));
                 for (const char* name : {"first", "second"})
                 {
                     auto* object = new Marrowgate::GameObject();
                     object->SetName(name);
                     layer->AddGameObject(object);
                 }
                 Outcome outcome = ThroughTheStream(layer);
                 layer->ReleaseFromEngines();
                 return outcome;
             }},
            {"level",
             [] {
                 Core::SmartPtr<Marrowgate::Level> level(new Marrowgate::Level());
                 for (const char* name : {"back", "front"})
                 {
                     auto* layer = new Marrowgate::Layer(0.0f);
                     layer->SetName(name);
                     level->AddLayer(layer);
                 }
                 level->AddViewport(new Marrowgate::Viewport(0, 0, 160, 120));
                 return ThroughTheStream(level);
             }},
        };
    }

    // ---------------------------------------------------------- audio, GUI

    std::vector<RecordKind> AudioAndGuiKinds()
    {
        return {
            {"juke box",
             [] {
                 Core::SmartPtr<Marrowgate::JukeBox> box(new Marrowgate::JukeBox());
                 box->AddPlaylist("other");
                 return ThroughTheStream(box);
             }},
            {"skin image",
             [] {
                 Core::SmartPtr<GUI::GuiImage> image(
                     new GUI::GuiImage(GUI::GetSkinPath("DefaultButtonSkin"), Math::Vector2D(90, 30)));
                 return ThroughTheStream(image);
             }},
            {"cursor manager",
             [] {
                 Core::SmartPtr<GUI::CursorManager> manager(new GUI::CursorManager());
                 manager->SetCursor(new GUI::Cursor(GUI::GetCursorPath("Arrow.png")));
                 return ThroughTheStream(manager);
             }},
            {"GUI root with a button",
             [] {
                 GUI::HUD hud;
                 auto* form = new GUI::Form();
                 form->SetSize(200, 150);
                 hud.AddForm(form);
                 auto* button = new GUI::Button();
                 button->SetSize(90, 26);
                 form->AddControl(button);
                 Fill(hud);
                 Outcome outcome{List(hud), {}};
                 Core::MemoryFile file;
                 hud.Save(file);
                 hud.Clear();
                 Fill(hud, 1000);  // whatever stays unread differs
                 EXPECT_TRUE(hud.Load(file));
                 outcome.loaded = List(hud);
                 return outcome;
             }},
        };
    }

    // A game's own fields, loaded back into the same game (there is one).
    std::vector<RecordKind> GameKinds()
    {
        return {
            {"game",
             [] {
                 setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL's silent backend: no sound device needed
                 MessageBoxCapture boxes;
                 GameTest::TestFactory factory;
                 GameTest::TestGame game(&factory);
                 game.Start();
                 game.Step();
                 RecordFields::SetLevelIndices(game, 1, 2, 0);
                 Fill(game);
                 Outcome outcome{List(game), {}};
                 Core::MemoryFile file;
                 game.Save(file);
                 Fill(game, 1000);
                 RecordFields::SetLevelIndices(game, 0, 0, 1);
                 game.Load(file);
                 EXPECT_FALSE(file.HasReadError());
                 outcome.loaded = List(game);
                 return outcome;
             }},
        };
    }

    std::vector<RecordKind> AllKinds()
    {
        std::vector<RecordKind> kinds;
        for (auto group : {PhysicsKinds, CollisionKinds, GraphicsKinds, FrameworkKinds, AudioAndGuiKinds, GameKinds})
        {
            for (RecordKind& kind : group())
                kinds.push_back(std::move(kind));
        }
        return kinds;
    }

    // The numbers the filler wrote: each its own among the fields of its size
    // (only those could stand in each other's place) and none zero, or a swap
    // of two of them could pass unseen.
    void ExpectDistinct(const Fields& fields)
    {
        std::set<std::string> seen;
        for (const Field& field : fields)
        {
            if (!field.distinct)
                continue;
            EXPECT_NE(field.value, "0") << field.name;
            EXPECT_TRUE(seen.insert(std::to_string(field.size) + ":" + field.value).second)
                << field.name << " repeats " << field.value;
        }
    }

    TEST(RecordRoundTrips, EveryFieldOfEverySavedRecordComesBackInItsOwnPlace)
    {
        TestSupport::GLTestContext context;
        ASSERT_TRUE(context.IsReady()) << "needs a display";
        Engine::FontCache fonts;
        Engine::SetFontCache(&fonts);
        for (const RecordKind& kind : AllKinds())
        {
            SCOPED_TRACE(kind.name);
            const Outcome outcome = kind.roundTrip();
            ASSERT_FALSE(outcome.saved.empty());
            ExpectDistinct(outcome.saved);
            ASSERT_EQ(outcome.loaded.size(), outcome.saved.size());
            for (std::size_t i = 0; i < outcome.saved.size(); ++i)
            {
                EXPECT_EQ(outcome.loaded[i].name, outcome.saved[i].name);
                EXPECT_EQ(outcome.loaded[i].value, outcome.saved[i].value) << outcome.saved[i].name;
            }
        }
        Engine::SetFontCache(nullptr);
    }
}
