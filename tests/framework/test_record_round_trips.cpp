// The saved records that no other test reads back field by field. Each kind
// is filled with a value of its own in every field it saves (flags alternate),
// saved, loaded into a fresh object and compared with the original field by
// field: two fields read in each other's place, or one not read at all, show
// as a difference of that field. A kind built on another lists the base's
// fields too, so every record is checked whole. The GUI root and the game,
// which are not made twice, read their record back into the same object,
// filled with other values first.
//
// The same visits hold three more things (the walk is in RecordWalker.h):
// the fields a visit names account for every byte its record writes, so a
// value added to Save and Load alone shows; a copy (Clone) keeps every field
// but those its visit marks NOT_COPIED; and a field its setter keeps in a
// range (Ranged) written beyond the range fails the load. Every registered
// class that writes a record has a row (or is a record a row names by
// reference), so a class cannot be left out of the table.

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_CollisionResults.h"
#include "Collision_DynamicObject.h"
#include "Collision_DynamicShapes.h"
#include "Collision_MarrowRect.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Core_ProcessValue.h"
#include "Core_RecordFields.h"
#include "Engine_BitmapFont.h"
#include "Engine_Group.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "GLTestContext.h"
#include "Gui_Button.h"
#include "Gui_Cursor.h"
#include "Gui_Form.h"
#include "Gui_Folders.h"
#include "Gui_GuiImage.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_ParticleSystemBase.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Marrowgate_Text.h"
#include "Marrowgate_Viewport.h"
#include "Physics_ConstantForce.h"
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
#include "Physics_ODESolverEuler.h"
#include "Physics_ODESolverHeun.h"
#include "Physics_ODESolverRungeKuttaN4.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "RecordWalker.h"
#include "Sound_Data.h"
#include "TestImageFiles.h"
#include "game_test_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace RecordRoundTrips
{
    // Visits each field under its name as the call writes it, the owner left
    // out: RECORD_FIELDS(v, c.normal, s->userId) visits "normal" and "userId".
    template <class V, class... T>
    void VisitNamed(V& v, std::string_view names, T&... fields)
    {
        // Each call cuts one name off the front of names, which is captured by reference, so the
        // comma fold below, evaluated left to right, gives each field its own name. For "c.normal,
        // s->userId" the first call returns "normal" and leaves " s->userId", and the second
        // returns "userId". The text is split at each comma, so an argument with a comma inside it
        // would shift the names of the fields after it.
        auto next = [&names] {
            // When no comma is left, find gives npos, and min turns that into the length of the
            // text, so that the last name takes all that remains.
            const std::size_t comma = std::min(names.find(','), names.size());
            std::string_view name = names.substr(0, comma);
            // The step over the comma is cut to the length of the text, because remove_prefix past
            // the end of a string_view is undefined. After the last name this leaves names empty.
            names.remove_prefix(std::min(comma + 1, names.size()));
            // The last '.' or '>' counts, so "*h->hotSpotNoFlip" gives "hotSpotNoFlip" and
            // "e.corners[0]" gives "corners[0]". A name with no owner, such as "area", loses just
            // the blanks before it.
            const std::size_t owner = name.find_last_of(".>");
            name.remove_prefix(owner == std::string_view::npos ? name.find_first_not_of(' ') : owner + 1);
            return std::string(name);
        };
        (v(next(), fields), ...);
    }
}

// The arguments go in twice, once as text for the names and once as the fields, so name and field
// cannot drift apart when one is moved. The fields bind to non-const references, so an argument
// must be an object that exists, not a temporary: values that come from a getter go through v.Via,
// v.Fixed or v.Same instead. The leading :: lets the macro work from inside namespace Core.
#define RECORD_FIELDS(v, ...) ::RecordRoundTrips::VisitNamed(v, #__VA_ARGS__, __VA_ARGS__)
// Fields a copy does not take from its source (links, ids, the lifecycle).
#define NOT_COPIED(v, ...) v.NotCopied([&] { ::RecordRoundTrips::VisitNamed(v, #__VA_ARGS__, __VA_ARGS__); })

namespace Core
{
    // The fields each record saves, in any order; those the engine checks on
    // load (counts, indices into what the record holds) keep the values they
    // were built with.
    struct RecordFields
    {
        // Setting up what the visits keep.
        static void SetRows(Physics2D::Joint& j, uint32_t rows)
        {
            // The visit lists both counts as Fixed, so the fill leaves them as set here. They are
            // made to differ, so that a load which reads one in the other's place shows: 2 rows
            // give rowCount 2 and rowsThisPass 3.
            j.rowCount = rows;
            j.rowsThisPass = rows + 1;
        }

        static void AddParticles(Marrowgate::ParticleSystem& s, std::size_t count, int source, int destination)
        {
            // The new particle states start with their default values; Fill gives them their own
            // when the visit walks s.particles. The number has to be right before the fill, since
            // the visit lists the size as Fixed.
            s.particles.resize(count);
            // The visit lists both blend factors as Fixed, so the caller has to pass two different
            // ones. The particle system's row passes 2 and 5, and a swap of the two on load would
            // show.
            s.engineSystem->SetBlendFactors(source, destination);
        }

        static void SetLevelIndices(Marrowgate::Game& game, uint32_t current, uint32_t starting, uint32_t pending)
        {
            // The visit of the game lists the three indices as Fixed, so Fill does not move them.
            // The game's row calls this twice: with 1, 2, 0 before the save and with 0, 0, 1
            // before the load. Each index then differs from its saved value when the load starts,
            // and one that is not read stands out.
            game.currentLevelIndex = current;
            game.startingLevelIndex = starting;
            game.pendingLevelIndex = pending;
        }

        // ---------------------------------------------------------- physics

        template <class V>
        static void Visit(V& v, Physics2D::Joint& j)
        {
            // One visit serves both walkers: a Filler gives the fields new values and a Lister
            // reads them, so a field named here is filled, compared and counted. Fixed lists a
            // value and leaves it as the object holds it. A joint class without an overload of its
            // own, such as JointHinge in its row, comes to the visit of its nearest base that has
            // one.
            v.Fixed("rowCount", j.rowCount);
            v.Fixed("rowsThisPass", j.rowsThisPass);
            // This value belongs to the solver's class and not to the joint, but it is part of the
            // joint's record. Left out, its bytes would show as written and not listed.
            v.Fixed("correctionFlag", Physics2D::ConstraintSolver::GetCorrectionFlag());
            RECORD_FIELDS(v, j.type, j.active, j.errorReduction, j.flag);
        }

        template <class V>
        static void Visit(V& v, Physics2D::Contact& c)
        {
            // The cast picks the overload for the base. Without it the call would choose this same
            // function again and recurse without end. The base's fields land in the same account
            // as the contact's own, since nothing here opens a nested record.
            Visit(v, static_cast<Physics2D::Joint&>(c));
            RECORD_FIELDS(v, c.contactPoint, c.normal, c.tangent, c.positionA, c.positionB, c.displacement1,
                          c.displacement2, c.separationThen, c.separationNow, c.spareVector, c.spareValues,
                          c.localPoint1, c.localPoint2, c.worldPoint1, c.worldPoint2, c.currentPoint1, c.currentPoint2,
                          c.leverArm1, c.leverArm2, c.penetration, c.restitution, c.friction, c.contactFlag);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointNail& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            RECORD_FIELDS(v, j.axis, j.normal, j.localAxis, j.worldAxis, j.stiffness, j.damping, j.angleLimit,
                          j.localAnchor1, j.localAnchor2, j.worldAnchor1, j.worldAnchor2, j.leverArm1, j.leverArm2,
                          j.referenceAngle);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointFixed& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            RECORD_FIELDS(v, j.localOffset, j.centerOffset, j.rotatedOffset, j.referenceAngle);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointSlider& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            RECORD_FIELDS(v, j.localAxis, j.worldAxis, j.localOffset, j.centerOffset, j.error, j.referenceAngle);
        }

        template <class V>
        static void Visit(V& v, Physics2D::JointAngularMotor& j)
        {
            Visit(v, static_cast<Physics2D::Joint&>(j));
            RECORD_FIELDS(v, j.targetAngularVelocity, j.maximumTorque);
        }

        template <class V>
        static void Visit(V& v, Physics2D::Force& f)
        {
            // A field named in NOT_COPIED is still filled, saved and compared after the load. The
            // mark matters to the copy test alone, which then checks the field's name and skips
            // its value.
            RECORD_FIELDS(v, f.position, f.vector, f.time, f.timeToLive);
            // What attaching the copy to a body and evaluating it work out.
            NOT_COPIED(v, f.localPoint, f.leverArm, f.evaluatedForce, f.evaluatedTorque);
        }

        template <class V>
        static void Visit(V& v, Physics2D::DragForce& f)
        {
            Visit(v, static_cast<Physics2D::Force&>(f));
            RECORD_FIELDS(v, f.linearCoefficient, f.angularCoefficient);
        }

        template <class V>
        static void Visit(V& v, Physics2D::GravityForce& f)
        {
            Visit(v, static_cast<Physics2D::Force&>(f));
            RECORD_FIELDS(v, f.direction, f.magnitude);
        }

        template <class V>
        static void Visit(V& v, Physics2D::Forces& list)
        {
            // The walk takes the slots as they are stored, the empty ones included, so that a
            // force which comes back in another slot shows as a difference.
            for (const Core::SmartPtr<Physics2D::Force>& force : list.slots.Peek())
            {
                // The class name is compared first, so a slot that comes back with another kind of
                // force, or empty, is reported as such and not just as a list of another length.
                v.Same("slot", std::string(force ? force->GetClassName() : "empty"));
                // The casts are needed because the overload is chosen by the static type, which is
                // Force here. A null pointer gives null from both casts, so an empty slot adds
                // nothing after its name. Nested marks the fields listed inside it as those of the
                // force, whose bytes are then weighed against its own record and not against the
                // list's.
                if (auto* gravity = dynamic_cast<Physics2D::GravityForce*>(force.Get()))
                    v.Nested("gravity", gravity, [&] { Visit(v, *gravity); });
                else if (auto* drag = dynamic_cast<Physics2D::DragForce*>(force.Get()))
                    v.Nested("drag", drag, [&] { Visit(v, *drag); });
            }
            // The cast to uint32_t is more than form: the accounts compare bytes, and a size_t has
            // eight of them on a 64-bit platform. The number covers the empty slots too.
            v.Fixed("slots", static_cast<uint32_t>(list.slots.Size()));
            v.Fixed("freeSlots", static_cast<uint32_t>(list.freeSlots.size()));
            for (uint32_t index : list.freeSlots)
                v.Fixed("free", index);
        }

        template <class V>
        static void Visit(V& v, Physics2D::MassProperties& m)
        {
            RECORD_FIELDS(v, m.mass, m.inertia, m.centerOfMass);
            NOT_COPIED(v, m.inverseMass, m.inverseInertia);  // a copy works them out from the mass and the inertia
        }

        template <class V>
        static void Visit(V& v, Physics2D::ODESolver& s)
        {
            // The integrators' rows build their solvers with three values. Heun and Runge-Kutta
            // add their intermediate arrays in visits of their own, while the Euler solver's row
            // comes to this visit.
            RECORD_FIELDS(v, s.state, s.work, s.time);
        }

        template <class V>
        static void Visit(V& v, Physics2D::ODESolverHeun& s)
        {
            Visit(v, static_cast<Physics2D::ODESolver&>(s));
            RECORD_FIELDS(v, s.predictor);
        }

        template <class V>
        static void Visit(V& v, Physics2D::ODESolverRungeKuttaN4& s)
        {
            Visit(v, static_cast<Physics2D::ODESolver&>(s));
            RECORD_FIELDS(v, s.k1, s.k2, s.k3, s.k4);
        }

        // An integrator by its own class's visit.
        template <class V>
        static void VisitIntegrator(V& v, const std::string& name, Physics2D::ODESolver& s)
        {
            // Visit(v, s) alone would list the base's fields whatever the object is, because
            // overloads are resolved at compile time. The object's real class is therefore tested
            // first, and the last branch takes a solver that is neither of the two. A new solver
            // class with more saved fields needs a branch here, or its extra bytes show as not
            // accounted for.
            if (auto* heun = dynamic_cast<Physics2D::ODESolverHeun*>(&s))
                v.Nested(name, heun, [&] { Visit(v, *heun); });
            else if (auto* rungeKutta = dynamic_cast<Physics2D::ODESolverRungeKuttaN4*>(&s))
                v.Nested(name, rungeKutta, [&] { Visit(v, *rungeKutta); });
            else
                v.Nested(name, &s, [&] { Visit(v, s); });
        }

        template <class V>
        static void Visit(V& v, Physics2D::RigidBody& b)
        {
            // The mass properties and the force list are parts of the body and are visited without
            // Nested, so their bytes count in the body's own record. The forces inside the list
            // and the two integrators are nested and have accounts of their own.
            Visit(v, b.massProperties);
            Visit(v, b.forces);
            RECORD_FIELDS(v, b.velocity, b.angularVelocity, b.position, b.orientation);
            // Shared by every body: saved from and loaded into the same place.
            v.Ranged("maximumAngularSpeed", Physics2D::RigidBody::maximumAngularSpeed.Variable(), 0.0f,
                     std::numeric_limits<float>::max());
            v.Fixed("integratorKind", b.integratorKind);  // the load checks the integrators against it
            // Worked out anew when a copy is added to an engine and steps.
            NOT_COPIED(v, b.forceSum, b.torqueSum, b.rotationMatrix, b.matrix, b.inverseMatrix, b.worldCenterOfMass);
            // A copy's integrators start from its pose and velocities. (A
            // body whose read was refused before them has none.)
            v.NotCopied([&] {
                if (b.velocitySolver)
                    VisitIntegrator(v, "velocitySolver", *b.velocitySolver);
                if (b.positionSolver)
                    VisitIntegrator(v, "positionSolver", *b.positionSolver);
            });
        }

        template <class V>
        static void Visit(V& v, Physics2D::PhysicsEngine& e)
        {
            Physics2D::ConstraintSolver& solver = e.solver;
            // Via takes a getter and a setter for a value that the visit does not reach as a plain
            // member. The Lister reads through the first and the Filler writes through the second,
            // so the value is filled and compared like the others.
            v.Via("warmStart", [&] { return solver.GetWarmStart(); }, [&](bool on) { solver.SetWarmStart(on); });
            // A saved engine may ask for as many sweeps a step as SetAccuracy
            // gives, no more (fewer cost nothing).
            v.Ranged("iterations", solver.iterations, uint32_t{0}, Physics2D::PhysicsEngine::MaximumAccuracy);
            // The contact limit and the number of contacts per new contact are ordinary fields of
            // the engine, while relaxation belongs to its solver. The solver is a part of the
            // engine, so its bytes count in the engine's record.
            RECORD_FIELDS(v, solver.relaxation, e.contactLimit, e.contactsPerNewContact);
            v.Fixed("tag", Physics2D::PhysicsEngine::SavedTag);
            // These counts describe what the engine holds, so they stay as the row built them: a
            // filled count would promise bodies or joints that do not exist. They share one name,
            // and their order in the list tells them apart.
            for (std::size_t count : {e.freeIndices.size(), e.bodies.size(), e.activeBodies.size(), e.joints.Size()})
                v.Fixed("count", static_cast<uint32_t>(count));
            for (uint32_t index : e.freeIndices)
                v.Fixed("free", index);
            // Values the engines share: saved from and loaded into the same place.
            using Engine = Physics2D::PhysicsEngine;
            // The load writes these back where the save took them from, so equal values do not
            // prove that they were read. They are listed for the byte account, and so that a load
            // which puts one in another's place shows.
            for (float shared : {Engine::GetPlusInfinity(), Engine::GetSimulationStep(), Engine::GetSimulationInverseStep(),
                                 Engine::GetMaximumSimulationStep(), Engine::GetScale(), Engine::GetEpsilon()})
                v.Fixed("shared", shared);
        }

        // -------------------------------------------------------- collision

        template <class V>
        static void Visit(V& v, Collision2D::MarrowRect& r)
        {
            RECORD_FIELDS(v, r.top, r.left, r.right, r.bottom);
        }

        template <class V>
        static void Visit(V& v, Collision2D::COLLISION_C& c)
        {
            RECORD_FIELDS(v, c.id, c.contactPosition, c.contactOrientation, c.penetrationDistance);
        }

        template <class V>
        static void Visit(V& v, Collision2D::SHAPE_C& s)
        {
            Visit(v, static_cast<Collision2D::COLLISION_C&>(s));
            // The number stays as the row set it, since Fixed keeps the fill away from it. It is
            // listed in its own place next to the other fields so that its bytes count.
            v.Fixed("numberOfIntersectedPoints", s.numberOfIntersectedPoints);
            RECORD_FIELDS(v, s.contactPoint, s.normal, s.userId, s.myCircleUserId, s.myLineSegmentUserId);
        }

        template <class V>
        static void Visit(V& v, Collision2D::DGEO_C& d)
        {
            Visit(v, static_cast<Collision2D::COLLISION_C&>(d));
            // Two numbers are saved for each kind of shape: how many are in use and how large the
            // buffer is. The loop below runs over those in use, so a buffer of 8 with 2 in use
            // lists two shape records.
            v.Fixed("lineSegments", d.currentLineSegmentsNumber);
            v.Fixed("lineSegmentsBuffer", d.buffer_LineSegments);
            // The cast to SHAPE_C visits the part of the element that its record holds. The shapes
            // are not nested, so their bytes belong to the whole result's account.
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
            RECORD_FIELDS(v, e.id, e.cellX, e.cellY, e.collisionSide, e.hotSpotIndex);
        }

        template <class V>
        static void Visit(V& v, Collision2D::TMAP_C& t)
        {
            Visit(v, static_cast<Collision2D::COLLISION_C&>(t));
            for (uint32_t count : {t.deltaBuffer, t.currentNewIdsNumber, t.currentStaticIdsNumber, t.buffer_NewIds,
                                   t.buffer_StaticIds})
                v.Fixed("count", count);
            // A new entry lists the five fields of the common base and then three of its own. The
            // static entries further down list the base's five alone.
            for (uint32_t i = 0; i < t.currentNewIdsNumber; ++i)
            {
                Collision2D::TMAP_DATA& entry = t.newEntries[i];
                Visit(v, static_cast<Collision2D::TMAP_DATA_BASE&>(entry));
                RECORD_FIELDS(v, entry.position, entry.normal, entry.zAngle);
            }
            for (uint32_t i = 0; i < t.currentStaticIdsNumber; ++i)
                Visit(v, t.staticEntries[i]);
        }

        template <class V>
        static void Visit(V& v, Collision2D::BRECT_C& b)
        {
            RECORD_FIELDS(v, b.id, b.rectangleIntersection, b.contactPosition, b.contactOrientation);
        }

        template <class V>
        static void Visit(V& v, Collision2D::CollisionActor& actor)
        {
            // The actor's record is one block: neither the animations nor the frames are nested,
            // so their bytes add up in the actor's account. The visit of a frame is declared
            // further down, which works because function bodies inside a class see all of its
            // members.
            v.Fixed("animations", static_cast<int32_t>(actor.animations.size()));
            for (Collision2D::CollisionAnimation* animation : actor.animations)
            {
                v.Fixed("frames", static_cast<int32_t>(animation->frames.size()));
                for (Collision2D::CollisionFrame* frame : animation->frames)
                    Visit(v, *frame);
            }
        }

        template <class V>
        static void Visit(V& v, Collision2D::CollisionFrame& frame)
        {
            // The rectangles are filled, but the numbers of shapes are not. Those stay as the row
            // built them, because the loops below follow the real lists.
            RECORD_FIELDS(v, frame.boundingRectangles);
            for (std::size_t count : {frame.lineSegments.size(), frame.circles.size(), frame.hotSpots.size()})
                v.Fixed("shapes", static_cast<int32_t>(count));
            // A segment is saved in four versions, one for each way its sprite can be flipped. The
            // pointers are followed without a test, so a frame given to this visit must hold all
            // four. Each version has values of its own after the fill, so two versions read in
            // each other's place show.
            for (Collision2D::DynamicCollisionLineSegment* s : frame.lineSegments)
            {
                for (Math::LineSegment2D* flip : {s->lineSegmentNoFlip.get(), s->lineSegmentHVFlip.get(),
                                                  s->lineSegmentHFlip.get(), s->lineSegmentVFlip.get()})
                    RECORD_FIELDS(v, flip->pointA, flip->pointB);
                RECORD_FIELDS(v, s->userId);
            }
            for (Collision2D::DynamicCollisionCircle* c : frame.circles)
            {
                for (Math::Circle2D* flip :
                     {c->circleNoFlip.get(), c->circleHVFlip.get(), c->circleHFlip.get(), c->circleVFlip.get()})
                    RECORD_FIELDS(v, flip->center, flip->radius);
                RECORD_FIELDS(v, c->userId);
            }
            // Four positions are listed for each hot spot. The stars in the arguments fetch the
            // points themselves, so that values are filled and compared, and VisitNamed drops them
            // from the names together with the owner.
            for (Collision2D::DynamicCollisionHotSpot* h : frame.hotSpots)
                RECORD_FIELDS(v, *h->hotSpotNoFlip, *h->hotSpotHVFlip, *h->hotSpotHFlip, *h->hotSpotVFlip);
        }

        // A kind of hit, saved as its buffer's size, its count and its records.
        template <class V, class T>
        static void VisitHits(V& v, Core::PooledVector<T>& hits, int32_t size, int32_t count)
        {
            v.Fixed("size", size);
            v.Fixed("count", count);
            for (int32_t i = 0; i < count; ++i)
                Visit(v, hits[static_cast<std::size_t>(i)]);
        }

        template <class V>
        static void Visit(V& v, Collision2D::CollisionResults& r)
        {
            // The five kinds of hits follow one pattern, so VisitHits does the work and the buffer
            // sizes and counts come from the results. With a count of zero a kind adds just its
            // two numbers. The hit records have rows of their own in CollisionKinds.
            VisitHits(v, r.boundingRectangles, r.buffer_BoundingRectangles, r.currentBoundingRectanglesNumber);
            VisitHits(v, r.dynamicGeometries, r.buffer_DynamicGeometries, r.currentDynamicGeometriesNumber);
            VisitHits(v, r.circles, r.buffer_Circles, r.currentCirclesNumber);
            VisitHits(v, r.lineSegments, r.buffer_LineSegments, r.currentLineSegmentsNumber);
            VisitHits(v, r.tileMaps, r.buffer_TileMaps, r.currentTileMapsNumber);
            v.Fixed("deltaBuffer", r.deltaBuffer);  // the load checks it
            RECORD_FIELDS(v, r.secondDeltaBuffer);
        }

        template <class V>
        static void Visit(V& v, Collision2D::DynamicObject& d)
        {
            v.Fixed("type", d.type);  // its kind, which a layer checks on load
            // Shared by every object (its range has a test of its own).
            v.Fixed("maximumInterpolationValue", Collision2D::DynamicObject::GetMaximumInterpolationValue());
            // These are filled one by one, the flags included. The frame and animation numbers are
            // plain fields here, unlike those of a sprite, which are kept as built.
            RECORD_FIELDS(v, d.animationIndex, d.frameIndex, d.z, d.oldPosition, d.position, d.subStepPosition,
                          d.oldOrientation, d.orientation, d.sparePoint, d.spareAngle, d.velocity, d.angularDelta,
                          d.subStepDisplacement, d.subStepRotation, d.updateOnIdle, d.horizontalFlip, d.verticalFlip,
                          d.moving, d.subStepCount, d.firstColumn, d.lastColumn, d.firstRow, d.lastRow,
                          d.collisionType, d.collisionThickness, d.boundingRectangleCheckingTileMap);
            // The frame's shapes, counted: the load keeps places for them.
            for (std::size_t count : {d.localLineSegments.size(), d.localCircles.size(), d.localHotSpots.size()})
                v.Fixed("shapes", static_cast<int32_t>(count));
            // The collision levels, flags (each level's but the last).
            for (std::size_t level = 0; level < 255; ++level)
                v.Via(RecordRoundTrips::Index("canCollid", level), [&] { return d.canCollid[level] != 0; },
                      [&](bool on) { d.canCollid[level] = on ? 1 : 0; });
            v.Fixed("candidateCapacity", d.candidateCapacity);  // the load checks the count against it
            // The count stays as built, but the partners listed after it are filled. The row
            // therefore has to add candidates first, or the loop below finds nothing to check.
            v.Fixed("candidateCount", d.candidateCount);
            for (int32_t i = 0; i < d.candidateCount; ++i)
                RECORD_FIELDS(v, d.candidates[static_cast<std::size_t>(i)]);
            // A copy has a place of its own in its layer, the bounding
            // rectangle of its actor's frame and no hits yet.
            NOT_COPIED(v, d.index, d.boundingRectangle);
            // The hits are wrapped as a whole: the visit of the results is shared with other uses
            // and carries no marks, so NotCopied is set around the call.
            v.NotCopied([&] { Visit(v, d.results); });
        }

        // What each static shape's record ends with: its class's id counter
        // (a copy takes an id of its own), its id, its user id, its level
        // and its tested flag.
        template <class V>
        static void VisitStaticTail(V& v, Collision2D::StaticCollisionShape& s, int32_t idCounter)
        {
            // The counter is static in each shape class and cannot be reached from the base type
            // s, so the caller passes its value. It is marked as not copied because taking an id
            // for the copy moves the counter on, and the copy's list then shows the later number.
            v.NotCopied([&] { v.Fixed("idCounter", idCounter); });
            RECORD_FIELDS(v, s.userId, s.z, s.tested);
            NOT_COPIED(v, s.id);
        }

        template <class V>
        static void Visit(V& v, Collision2D::StaticCollisionCircle& s)
        {
            v.Fixed("type", s.type);  // its kind, which a layer checks on load
            RECORD_FIELDS(v, s.circle->center, s.circle->radius);
            VisitStaticTail(v, s, Collision2D::StaticCollisionCircle::GetIdCounter());
        }

        template <class V>
        static void Visit(V& v, Collision2D::StaticCollisionLineSegment& s)
        {
            v.Fixed("type", s.type);  // its kind, which a layer checks on load
            RECORD_FIELDS(v, s.lineSegment->pointA, s.lineSegment->pointB);
            VisitStaticTail(v, s, Collision2D::StaticCollisionLineSegment::GetIdCounter());
        }

        template <class V>
        static void Visit(V& v, Collision2D::TileMap& map)
        {
            // A copy takes an id of its own.
            v.NotCopied([&] { v.Fixed("idCounter", Collision2D::TileMap::GetIdCounter()); });
            // The three counts fix the size of the lists that follow, so they are not filled. The
            // row makes a map of 2 rows, 2 columns and 2 tiles.
            for (int32_t count : {map.rows, map.columns, map.tileCount})
                v.Fixed("count", count);
            v.Fixed("type", map.type);  // its kind, which a layer checks on load
            // The rectangle, the origin and the sizes are filled freely, with no regard to the
            // rows and columns. The values need not make sense as a map, they just have to be told
            // apart.
            RECORD_FIELDS(v, map.localBoundingRectangle, map.origin, map.z, map.dimension, map.width, map.height);
            NOT_COPIED(v, map.id);
            for (Collision2D::Tile& tile : map.tiles)
            {
                // The frame count and the current frame must fit the tile's lists, so they keep
                // the values the row gave them. The contents of the lists (images, durations, ids)
                // are walked element by element.
                v.Fixed("frameCount", tile.frameCount);
                v.Fixed("currentFrame", tile.currentFrame);
                v.Elements("images", tile.images);
                v.Elements("durations", tile.durations);
                v.Elements("ids", tile.ids);
                RECORD_FIELDS(v, tile.elapsed, tile.isActivated);
            }
            for (Collision2D::Cell& cell : map.cells)
            {
                // The tile number is an index into map.tiles, so it stays as built, while the used
                // flag can take either value.
                v.Fixed("myTileIndex", cell.myTileIndex);
                RECORD_FIELDS(v, cell.isUsed);
            }
        }

        // A table of the layer: its shape, then the record of each object
        // in it (each kind's own row checks those).
        template <class V, class T>
        static void VisitTable(V& v, const std::vector<T*>& table, int32_t capacity, int32_t next)
        {
            v.Fixed("capacity", capacity);
            // Slots are numbered from 1, so next is one more than the last slot handed out: a next
            // of 5 means slots 1 to 4. A table that was not made counts as having no slots, and 1
            // is listed for it whatever the layer's own counter says.
            v.Fixed("next", table.empty() ? int32_t{1} : next);
            for (int32_t slot = 1; slot < next && !table.empty(); ++slot)
            {
                // A slot whose object was removed is null and is passed over; the free lists
                // already name it. For the others Part is given the object's own Save, so the
                // table needs no knowledge of the kind of object it holds.
                if (const T* object = table[static_cast<std::size_t>(slot)])
                    v.Part("object", [object](Core::File& file) { object->Save(file); });
            }
        }

        // The lists of each cell and its borders (a load makes these anew).
        template <class V>
        static void VisitCells(V& v, Collision2D::CollisionGrid& grid)
        {
            for (int32_t c = 0; c < grid.columns; ++c)
            {
                for (int32_t r = 0; r < grid.rows; ++r)
                {
                    // The cell and the two loops around it follow the grid's rows and columns,
                    // which the visit of the layer lists just before. If those differed after a
                    // load, the two lists would differ in length, and the size check stops the
                    // comparison before it runs off the end.
                    const Collision2D::CollisionGridCell& cell = grid.Cell(c, r);
                    for (const auto* list : {&cell.dynamicObjects, &cell.staticCircles, &cell.staticLineSegments})
                    {
                        v.Fixed("capacity", list->capacity);
                        v.Fixed("count", list->count);
                    }
                    // The entries are listed after the capacity and the count of each list. They
                    // are numbers that refer to objects of the layer, so they are kept as built.
                    for (auto entries : {grid.DynamicEntries(cell), grid.StaticCircleEntries(cell),
                                         grid.StaticLineSegmentEntries(cell)})
                    {
                        for (int32_t entry : entries)
                            v.Fixed("entry", entry);
                    }
                    for (const Math::LineSegment2D& border : grid.CellBorders(c, r))
                    {
                        for (float value : {border.pointA.x, border.pointA.y, border.pointB.x, border.pointB.y})
                            v.Fixed("border", value);
                    }
                }
            }
        }

        template <class V>
        static void Visit(V& v, Collision2D::CollisionLayer& layer)
        {
            // An empty list to stand in for the free slots of a static table that was not made. It
            // is declared before the array below, which keeps a pointer to it.
            const Core::PooledDeque<int32_t> none;
            using FreeList = const Core::PooledDeque<int32_t>*;
            const FreeList lists[4] = {&layer.freeDynamicObjects,
                                       layer.staticCircles.empty() ? &none : &layer.freeStaticCircles,
                                       layer.staticLineSegments.empty() ? &none : &layer.freeStaticLineSegments,
                                       &layer.freeTileMaps};
            // The lists come in the order dynamic objects, static circles, static segments, tile
            // maps, the same as the tables after them. Each gives its length and then its slots,
            // so a slot that moved from one list to another shows.
            for (FreeList list : lists)
            {
                v.Fixed("free", static_cast<int32_t>(list->size()));
                for (int32_t slot : *list)
                    v.Fixed("slot", slot);
            }
            VisitTable(v, layer.dynamicObjects, layer.dynamicCapacity, layer.nextDynamicObject);
            VisitTable(v, layer.staticCircles, layer.staticCircleCapacity, layer.nextStaticCircle);
            VisitTable(v, layer.staticLineSegments, layer.staticLineSegmentCapacity, layer.nextStaticLineSegment);
            VisitTable(v, layer.tileMaps, layer.tileMapCapacity, layer.nextTileMap);
            v.Fixed("layerCounter", Collision2D::CollisionLayer::GetLayerCounter());
            // The rows and columns are kept as built because they decide how many cells VisitCells
            // walks. The origin, the width, the height and the cell size are filled like any other
            // field.
            Collision2D::CollisionGrid& grid = layer.grid;
            v.Fixed("rows", grid.rows);
            v.Fixed("columns", grid.columns);
            RECORD_FIELDS(v, layer.layerIndex, layer.spareRectangle, layer.sparePoint, grid.origin, grid.width,
                          grid.height, grid.cellSize);
            VisitCells(v, grid);
        }

        // --------------------------------------------------------- graphics

        template <class V>
        static void Visit(V& v, Engine::Node& n)
        {
            RECORD_FIELDS(v, n.worldMatrix, n.spareFlag, n.mergeBoundsIntoParent, n.showBoundingVolume, n.visible,
                          n.hudObject, n.name);
        }

        template <class V>
        static void Visit(V& v, Engine::Group& g)
        {
            Visit(v, static_cast<Engine::Node&>(g));
            // The children are records by reference, so the group's own account holds their number
            // and not their fields.
            v.Fixed("children", static_cast<uint32_t>(g.children.Size()));
            // A child is visited as a plain Node, which is what the group's row gives it. A child
            // of a derived class would have fields of its own left out of the list, and the byte
            // account of that child would no longer match.
            for (const Core::SmartPtr<Engine::Node>& child : g.children.Copy())
                v.Nested("child", child.Get(), [&] { Visit(v, *child); });
        }

        template <class V>
        static void Visit(V& v, Engine::TransformationGroup& g)
        {
            Visit(v, static_cast<Engine::Group&>(g));
            RECORD_FIELDS(v, g.transformation);
            NOT_COPIED(v, g.spareMatrixA, g.spareMatrixB);  // a copy starts them as identities
        }

        template <class V>
        static void Visit(V& v, Engine::SpriteAnimation& a)
        {
            // The number of frames is kept as built, and each frame gives its column, row and
            // delay. A fresh animation has to be given frames by the row before the fill.
            v.Fixed("frames", static_cast<uint32_t>(a.frames.size()));
            for (Engine::SpriteFrame& frame : a.frames)
                RECORD_FIELDS(v, frame.column, frame.row, frame.delay);
            RECORD_FIELDS(v, a.name, a.loopStart, a.loopEnd, a.cellWidth, a.cellHeight);
            // The sheet by its file name alone.
            const Core::String sheet = a.texture ? Core::GetFileName(a.texture->GetFileName()) : Core::String();
            // The name takes its characters and 4 bytes more: 13 for a name of 9 characters, 4
            // when there is no texture. What is counted is the name without its folder, so the
            // length of the path to the sheet does not matter.
            v.Written("sheet", 4 + static_cast<int64_t>(sheet.size()));
        }

        template <class V>
        static void Visit(V& v, Engine::Sprite& s)
        {
            Visit(v, static_cast<Engine::Node&>(s));
            v.Fixed("animations", static_cast<uint32_t>(s.animations.size()));
            for (const Core::SmartPtr<Engine::SpriteAnimation>& animation : s.animations)
                v.Nested("animation", animation.Get(), [&] { Visit(v, *animation); });
            // The current frame and animation are indices into the lists above, so a filled value
            // could point past their end. The rest of the sprite's state is filled.
            v.Fixed("currentFrame", s.currentFrame);
            v.Fixed("currentAnimation", s.currentAnimation);
            RECORD_FIELDS(v, s.colour, s.opacity, s.frameTime, s.speed, s.endOfAnimation, s.loop, s.playing, s.paused,
                          s.flipHorizontal, s.flipVertical);
        }

        template <class V>
        static void Visit(V& v, Engine::Text& t)
        {
            Visit(v, static_cast<Engine::Node&>(t));
            RECORD_FIELDS(v, t.text, t.colour, t.opacity, t.spareVector, t.noCulling, t.spareValue1, t.spareValue2,
                          t.spareScale, t.spareValue3);
            // The whole name of the font is counted here, while the visit of Marrowgate::Text
            // counts the file name alone. The two records differ in this, so one visit cannot
            // stand in for the other.
            const Core::String font = t.font ? t.font->GetName() : Core::String();
            v.Written("font", 4 + static_cast<int64_t>(font.size()));
        }

        // -------------------------------------------------------- framework

        // A script that never started: a load starts none.
        template <class V, class T>
        static void VisitScript(V& v, T& o)
        {
            // T is a template parameter because game objects and the particle emitters share these
            // members and the emitters' visits pass their own types. The fill may set hasScript
            // and give a script name, but scriptStarted stays as built.
            v.Fixed("scriptStarted", o.scriptStarted);
            RECORD_FIELDS(v, o.hasScript, o.scriptName);
            NOT_COPIED(v, o.scriptCloned);  // a copy's own: whether it took a copy of a script
        }

        template <class V>
        static void VisitVisible(V& v, Marrowgate::GameObject& o)
        {
            // Visibility goes through the setter so that whatever the object does with it follows.
            // The full record and the network record both need it, so it has a function of its
            // own.
            v.Via("visible", [&] { return o.GetVisible(); }, [&](bool on) { o.SetVisible(on); });
        }

        template <class V>
        static void Visit(V& v, Marrowgate::GameObject& o)
        {
            VisitVisible(v, o);
            VisitScript(v, o);
            // No mount is added by the rows of plain objects. The number is listed so that its
            // bytes are accounted for and a load that makes one up shows.
            v.Fixed("mounts", static_cast<uint32_t>(o.mounts.size()));
            // No collision object of its own: the record names none.
            v.Fixed("collisionId", o.collisionId);
            RECORD_FIELDS(v, o.position, o.center, o.rotationAngle, o.name, o.scaleX, o.scaleY, o.opacity,
                          o.modulationColor, o.lifeTime, o.age, o.zOrder, o.transformEnabled);
            NOT_COPIED(v, o.id, o.physicsId, o.destroyed, o.destroyRequested, o.released);
        }

        // What a network copy of an object receives.
        template <class V>
        static void VisitNetwork(V& v, Marrowgate::GameObject& o)
        {
            // The network record is another selection of the same object's fields, so it has a
            // visit under another name. Opacity, transformEnabled, the mounts and the ids of the
            // full visit are not in it.
            VisitVisible(v, o);
            VisitScript(v, o);
            RECORD_FIELDS(v, o.name, o.position, o.center, o.rotationAngle, o.scaleX, o.scaleY, o.lifeTime, o.age,
                          o.zOrder, o.modulationColor);
            // Two words kept for the sender's use, and no network owner.
            v.Fixed("spare", uint32_t{0});
            v.Fixed("spare", uint32_t{0});
            v.Fixed("networkOwner", uint8_t{0});
        }

        template <class V>
        static void VisitNetwork(V& v, Marrowgate::Text& t)
        {
            // The cast chooses the object's network visit. Without it the call would come back to
            // this function. The text follows the object's fields, in the same account.
            VisitNetwork(v, static_cast<Marrowgate::GameObject&>(t));
            v.Via("text", [&] { return t.GetText(); }, [&](const Core::String& text) { t.SetText(text); });
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Text& t)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(t));
            // The scene node is not a nested record here. The text, the HUD flag and the font name
            // are taken from it and belong to the game object's own record.
            Engine::Text& node = *t.GetTextNode();
            v.Via("text", [&] { return node.GetText(); }, [&](const Core::String& text) { node.SetText(text); });
            v.Via("hud", [&] { return node.IsHudObject(); }, [&](bool on) { node.SetHudObject(on); });
            // The font by its file name alone.
            const Core::String font = node.GetFont() ? Core::GetFileName(node.GetFont()->GetName()) : Core::String();
            v.Written("font", 4 + static_cast<int64_t>(font.size()));
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Line& l)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(l));
            // The end points are set through the line's own setters, in turn and with values of
            // their own, so that two ends read in each other's place show.
            v.Via("pointA", [&] { return l.GetPointA(); }, [&](const Math::Point2D& p) { l.SetPointA(p); });
            v.Via("pointB", [&] { return l.GetPointB(); }, [&](const Math::Point2D& p) { l.SetPointB(p); });
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Circle& c)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(c));
            v.Via("radius", [&] { return c.GetRadius(); }, [&](float radius) { c.SetRadius(radius); });
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Viewport& viewport)
        {
            // The viewport keeps its rectangle in the engine's viewport, and the record holds the
            // four numbers next to the name. The visit takes them from there, without nesting, so
            // they count as the viewport's own bytes.
            Engine::Viewport& area = *viewport.engineViewport;
            RECORD_FIELDS(v, viewport.name, area.x, area.y, area.width, area.height);
            v.Via("clearColor", [&] { return area.GetClearColor(); },
                  [&](const Math::Color& colour) { area.SetClearColor(colour); });
            // The running level's name and the background's file name, which
            // the load looks up anew (the camera is a reference).
            const Marrowgate::Game* game = Marrowgate::Game::GetInstance();
            // Both the game and its running level can be absent, as neither is made by the
            // viewport's row. The level name then counts as empty and takes 4 bytes.
            const Marrowgate::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
            v.Written("level", 4 + static_cast<int64_t>(level != nullptr ? level->GetName().size() : 0));
            v.Written("background", 4 + static_cast<int64_t>(Core::GetFileName(viewport.backgroundName).size()));
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Camera& c)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(c));
            RECORD_FIELDS(v, c.cameraReleased, c.fieldOfView);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::ParticleEmitter& e)
        {
            // A plain emitter saves nothing but its script fields. The derived emitters call
            // VisitScript themselves rather than this visit, and the list begins in the same way.
            VisitScript(v, e);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::PointEmitter& e)
        {
            VisitScript(v, e);
            RECORD_FIELDS(v, e.position, e.minAngle, e.maxAngle);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::LineEmitter& e)
        {
            VisitScript(v, e);
            RECORD_FIELDS(v, e.pointA, e.pointB);
        }

        // A circle's emitter and a disk's save the same fields.
        template <class V, class E>
            requires std::same_as<E, Marrowgate::CircleEmitter> || std::same_as<E, Marrowgate::DiskEmitter>
        static void Visit(V& v, E& e)
        {
            // The constraint on this template is needed. Unconstrained, E& would match any type
            // exactly and win over a base's visit for classes without an overload of their own,
            // such as the hinge joint, whose fields would then be looked for under these names.
            VisitScript(v, e);
            RECORD_FIELDS(v, e.center, e.radius);
        }

        // So do a rectangle's outline and a filled rectangle.
        template <class V, class E>
            requires std::same_as<E, Marrowgate::RectangleEmitter> ||
                     std::same_as<E, Marrowgate::FilledRectangleEmitter>
        static void Visit(V& v, E& e)
        {
            // The corners are named one by one, so a difference is reported as corners[0] to
            // corners[3] and tells which corner was misplaced.
            VisitScript(v, e);
            RECORD_FIELDS(v, e.corners[0], e.corners[1], e.corners[2], e.corners[3]);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::ParticleSystemBase& s)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(s));
            Core::SmartPtr<Renderer::ITexture> texture = s.engineSystem->GetTexture();
            const Core::String textureName = texture ? Core::GetFileName(texture->GetFileName()) : Core::String();
            // The texture is compared by its file name, without the folder. It is kept as built
            // because a filled name would not belong to the texture the system holds.
            v.Fixed("texture", std::string(textureName.data(), textureName.size()));
            v.Fixed("particleCount", s.particleCount);
            // The particles are a plain array as long as particleCount, so that count has to be
            // right before the loop. It is kept as built for the same reason.
            for (uint32_t i = 0; i < s.particleCount; ++i)
            {
                Engine::Particle& p = s.engineParticles[i];
                RECORD_FIELDS(v, p.position, p.sizeX, p.sizeY, p.rotation, p.colour);
            }
            Engine::ParticleSystem& engine = *s.engineSystem;
            // The blend factors are kept as set by the row. They live in the engine's particle
            // system, as does the HUD flag, but are saved in this record.
            v.Fixed("sourceBlend", engine.sourceBlend);
            v.Fixed("destinationBlend", engine.destinationBlend);
            v.Via("hud", [&] { return engine.IsHudObject(); }, [&](bool on) { engine.SetHudObject(on); });
            RECORD_FIELDS(v, s.boundingSize, s.useLocalCoordinates);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::ParticleSystem& s)
        {
            Visit(v, static_cast<Marrowgate::ParticleSystemBase&>(s));
            v.Fixed("particles", static_cast<uint32_t>(s.particles.size()));
            for (Marrowgate::ParticleState& p : s.particles)
                RECORD_FIELDS(v, p.startingColor, p.endingColor, p.position, p.origin, p.velocity, p.startingScale,
                              p.endingScale, p.rotation, p.rotationSpeed, p.lifeTime, p.age, p.alive);
            // The cast to a reference throws std::bad_cast when the emitter is of another class,
            // so a system given to this visit must have a PointEmitter. The row sets one, and a
            // load that makes another kind of emitter fails loudly instead of being compared by
            // half.
            auto& emitter = dynamic_cast<Marrowgate::PointEmitter&>(*s.emitter);
            v.Nested("emitter", &emitter, [&] { Visit(v, emitter); });
            RECORD_FIELDS(v, s.gravity, s.previousPosition, s.startingColorMin, s.startingColorMax, s.endingColorMin,
                          s.endingColorMax, s.startingScaleMin, s.startingScaleMax, s.endingScaleMin, s.endingScaleMax,
                          s.particleDirection, s.deadCount, s.emittedCount, s.lifeTimeMin, s.lifeTimeMax,
                          s.rotationSpeedMin, s.rotationSpeedMax, s.speedMin, s.speedMax, s.emissionRateMin,
                          s.emissionRateMax, s.emissionCarry, s.recycleParticles, s.destroyIfNotRecycling,
                          s.firstUpdate);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Sprite& s)
        {
            Visit(v, static_cast<Marrowgate::GameObject&>(s));
            Engine::Sprite& engine = *s.engineSprite;
            // The animations are nested: each has an account of its own and is visited as the
            // scene's SpriteAnimation. The engine sprite itself is not nested, since the game
            // sprite saves the engine's values in its own record.
            v.Fixed("animations", static_cast<uint32_t>(engine.animations.size()));
            for (const Core::SmartPtr<Engine::SpriteAnimation>& animation : engine.animations)
                v.Nested("animation", animation.Get(), [&] { Visit(v, *animation); });
            // Playing wins over pausing on load: the two are set apart.
            v.Fixed("paused", uint8_t{engine.paused});
            v.Fixed("playing", uint8_t{engine.playing});
            v.Fixed("currentAnimation", engine.currentAnimation);
            v.Fixed("currentFrame", engine.currentFrame);
            // The list mixes fields of the engine sprite with those of the game sprite. VisitNamed
            // drops the owners, so the names have to be told apart without them when a field is
            // added.
            RECORD_FIELDS(v, engine.flipHorizontal, engine.flipVertical, engine.loop, engine.speed, engine.hudObject,
                          s.collisionActorIndex, s.visibleCollisionData, s.visibleBoundingRectangle,
                          s.collisionLineCount, s.collisionCircleCount, s.collisionDataColor);
            // The shapes that show its collision data, by reference.
            v.Fixed("collisionCircles", static_cast<uint32_t>(s.collisionCircles.size()));
            v.Fixed("collisionLines", static_cast<uint32_t>(s.collisionLines.size()));
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Layer& layer)
        {
            // The objects themselves by reference: their own rows check them.
            v.Fixed("names", static_cast<uint32_t>(layer.objectsByName.size()));
            for (auto& [objectName, list] : layer.objectsByName)
            {
                // The names are keys of the map, so they are kept as built: a filled name would no
                // longer match the object filed under it. Each name also gives the number of
                // objects that share it.
                v.Fixed("name", std::string(objectName.data(), objectName.size()));
                v.Fixed("named", static_cast<uint32_t>(list.size()));
            }
            v.Fixed("ids", static_cast<uint32_t>(layer.objectsById.size()));
            for (auto& entry : layer.objectsById)
                v.Fixed("id", entry.first);
            v.Fixed("pendingAdditions", static_cast<uint32_t>(layer.pendingAdditions.size()));
            // The waiting objects are compared by name and in order. Same adds the names to the
            // comparison without counting them as bytes of the layer, which holds these objects by
            // reference.
            for (const Core::SmartPtr<Marrowgate::GameObject>& object : layer.pendingAdditions)
                v.Same("pending", std::string(object->GetName().data(), object->GetName().size()));
            v.Fixed("pendingRemovals", static_cast<uint32_t>(layer.pendingRemovals.size()));
            RECORD_FIELDS(v, layer.name, layer.zOrder, layer.scaleX, layer.scaleY, layer.rotation, layer.index,
                          layer.released, layer.collisionId, layer.collisionDataVisible, layer.layerPartitionVisible,
                          layer.collisionDataColor, layer.layerPartitionColor, layer.gridOrigin, layer.gridWidth,
                          layer.gridHeight, layer.gridCellSize);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Level& level)
        {
            // The layers are by reference, so the level's account has their number alone. Their
            // names are compared through Same, which shows a changed order when the layers have
            // different names.
            v.Fixed("layers", static_cast<uint32_t>(level.layers.size()));
            for (const Core::SmartPtr<Marrowgate::Layer>& layer : level.layers)
                v.Same("layer", std::string(layer->GetName().data(), layer->GetName().size()));
            v.Fixed("viewports", static_cast<uint32_t>(level.viewports.Size()));
            // The file name counts when the level has a script; without one the value is an empty
            // string. The row's level has none.
            v.Fixed("script", std::string(level.script != nullptr ? level.scriptFileName.c_str() : ""));
            RECORD_FIELDS(v, level.clearColor, level.name, level.released, level.clearBackBuffer);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Game& game)
        {
            // The collision actors, the collision engine and the GUI are
            // saved in place; their own rows and tests check them.
            v.Fixed("actors", static_cast<uint32_t>(game.collisionAssets.size()));
            // The pointer is captured by value, so the function given to Part does not depend on
            // the loop variable. Part takes what the actor's Save writes, so the game's account
            // covers these bytes without naming the actor's fields again.
            for (Collision2D::CollisionActor* actor : game.collisionAssets)
                v.Part("actor", [actor](Core::File& file) { actor->Save(file); });
            v.Part("collision engine", [&game](Core::File& file) { game.collisionEngine->Save(file); });
            v.Part("GUI", [&game](Core::File& file) { game.hud->Save(file); });
            for (uint32_t index : {game.currentLevelIndex, game.startingLevelIndex, game.pendingLevelIndex})
                v.Fixed("levelIndex", index);
            // A yes or no is saved here as a 32-bit number, so it is listed as one: a bool would
            // count as a single byte. The same holds for the next value, which tells whether the
            // physics engine's callback data is this game.
            v.Fixed("contactCallbackIsGame", uint32_t{game.contactCallbackIsGame ? 1u : 0u});
            v.Fixed("dataIsGame", uint32_t{game.physicsEngine->GetContactListUpdateData() == &game ? 1u : 0u});
            v.Via("title", [&] { return Core::String(game.GetWindow().GetTitle()); },
                  [&](const Core::String& title) { game.GetWindow().SetTitle(title.c_str()); });
            // Kept above every id of the game's objects, as a sound save's
            // counter is (a load refuses an object whose id it has not
            // given out yet).
            constexpr uint32_t idBase = 1u << 20;
            // The walkers see the counter less idBase. A filled value of 57 sets the counter to
            // 1048576 + 57 = 1048633, and the list shows 57 again, so the number stays comparable
            // with the other fields while the real counter stays high.
            v.Via("idCounter", [] { return Marrowgate::GameObject::GetIdCounter() - idBase; },
                  [](uint32_t value) { Marrowgate::GameObject::SetIdCounter(value + idBase); });
            RECORD_FIELDS(v, game.lastFrameDuration, game.resolutionWidth, game.resolutionHeight,
                          game.levelSwitchPending, game.oneWayCollision, game.recording);
        }

        // ------------------------------------------------------------ audio

        template <class V>
        static void Visit(V& v, Marrowgate::Playlist& playlist)
        {
            RECORD_FIELDS(v, playlist.name);
            v.Fixed("tracks", static_cast<uint32_t>(playlist.tracks.size()));
            // The tracks of a playlist are parts of its record, each with its name and its repeat
            // count. The number of tracks is kept as built.
            for (Marrowgate::Playlist::Track& track : playlist.tracks)
                RECORD_FIELDS(v, track.name, track.repeatCount);
        }

        template <class V>
        static void Visit(V& v, Marrowgate::JukeBox& box)
        {
            // The tracks' files by their paths below the game's folder, which the load looks up.
            v.Fixed("tracks", static_cast<uint32_t>(box.soundData.size()));
            for (Audio::SoundData* data : box.soundData)
            {
                // The path is taken relative to the game's folder before it is measured, because
                // the length of the full path depends on where the game is installed.
                const Core::String path = Marrowgate::GetResourceRelativePath(data->GetFileName());
                v.Written("track", 4 + static_cast<int64_t>(path.size()));
            }
            v.Fixed("playlists", static_cast<uint32_t>(box.playlists.size()));
            for (const Core::SmartPtr<Marrowgate::Playlist>& playlist : box.playlists)
            {
                // The current playlist is a pointer, which has another value after a load. What
                // can be compared is its place: the list says for each playlist whether it is the
                // current one.
                v.Same("current", playlist.Get() == box.currentPlaylist);
                v.Nested("playlist", playlist.Get(), [&] { Visit(v, *playlist); });
            }
            RECORD_FIELDS(v, box.currentTrack, box.repeatCounter, box.playing, box.repeat, box.shuffle, box.volume,
                          box.fadeTime, box.volumeRamp, box.fadeRate, box.elapsed);
            v.Fixed("sounding", uint8_t{box.IsPlaying()});  // no sound plays in the row
        }

        template <class V>
        static void Visit(V& v, Marrowgate::Sound& s)
        {
            // A copy takes the name and the position alone of the object's fields.
            v.NotCopied([&] { Visit(v, static_cast<Marrowgate::GameObject&>(s)); });
            // The game object's fields are listed above as not copied, so the copy test skips
            // their values. The name and the position are therefore listed once more outside that
            // mark. Same is used because these bytes are already counted, and a second count would
            // break the account.
            v.Same("copiedName", std::string(s.GetName().data(), s.GetName().size()));
            v.Same("copiedPosition.x", s.GetPosition().x);
            v.Same("copiedPosition.y", s.GetPosition().y);
            // The file by its name alone, which the load looks up in the sounds folder.
            v.Written("fileName", 4 + static_cast<int64_t>(Core::GetFileName(s.fileName).size()));
            RECORD_FIELDS(v, s.spatialMode, s.loopPoint, s.preload, s.volume, s.pitch, s.intensity, s.looping);
            v.Fixed("playing", uint8_t{s.IsPlaying()});  // no sound plays in the row
        }

        // -------------------------------------------------------------- GUI

        template <class V>
        static void Visit(V& v, GUI::Control& c)
        {
            // The lists of controls by reference: children, pending removals, tab stops.
            for (std::size_t count : {c.children.Size(), c.pendingRemovals.Size(), c.tabStops.Size()})
                v.Fixed("controls", static_cast<uint32_t>(count));
            // The flags here are filled without regard to one another, so the control may be left
            // focused and disabled at once. It is a test of storage, and the values need not
            // describe a state that a user could reach.
            RECORD_FIELDS(v, c.position, c.rectangle, c.clientRectangle, c.visibleRectangle, c.visibleClientRectangle,
                          c.name, c.modulationColor, c.textModulationColor, c.opacity, c.visible, c.enabled,
                          c.tabStop, c.focused, c.firstUpdate, c.tabIndex, c.text, c.fontName, c.skinName, c.z, c.clipMode,
                          c.currentTabStop, c.previousTabStop, c.width, c.height, c.previousMousePosition, c.entered,
                          c.pressed, c.focusThroughParent, c.clickPending, c.doubleClickMinTime,
                          c.doubleClickMaxTime, c.doubleClickTimer, c.enterClicks, c.mouseOver, c.mousePosition);
        }

        template <class V>
        static void Visit(V& v, GUI::Button& b)
        {
            Visit(v, static_cast<GUI::Control&>(b));
            RECORD_FIELDS(v, b.normalState, b.pressedState, b.hoverState, b.disabledState, b.focusedState, b.look);
        }

        template <class V>
        static void Visit(V& v, GUI::RadioButton& b)
        {
            Visit(v, static_cast<GUI::Control&>(b));
            RECORD_FIELDS(v, b.checked);
        }

        template <class V>
        static void Visit(V& v, GUI::Form& f)
        {
            Visit(v, static_cast<GUI::Control&>(f));
            v.ResourcePath("picture", f.picture);
            RECORD_FIELDS(v, f.closeButtonVisible, f.showOnlyControls, f.flashing, f.flashShowsInactive, f.modal,
                          f.flashPhaseTimer, f.flashTimer, f.captionHeight, f.bottomBorderHeight, f.leftBorderWidth,
                          f.rightBorderWidth, f.inactiveModulationColor, f.dragging, f.dragOffset);
        }

        // A control of the GUI tree by its own class's visit, then its children.
        template <class V>
        static void VisitTree(V& v, GUI::Control& c)
        {
            // The children are held as plain controls, so the real class is tested before its
            // visit is chosen. A control of another class falls to the last branch and lists the
            // fields of Control alone. A derived control with saved fields of its own needs a
            // branch here before it can be put in the GUI row.
            if (auto* form = dynamic_cast<GUI::Form*>(&c))
                v.Nested("form", form, [&] { Visit(v, *form); });
            else if (auto* button = dynamic_cast<GUI::Button*>(&c))
                v.Nested("button", button, [&] { Visit(v, *button); });
            else if (auto* radio = dynamic_cast<GUI::RadioButton*>(&c))
                v.Nested("radio button", radio, [&] { Visit(v, *radio); });
            else
                v.Nested("control", &c, [&] { Visit(v, c); });
            // The children follow outside their parent's Nested call, so their fields do not count
            // as the parent's bytes. The walk goes depth first in the order of the lists, and a
            // loaded tree of another shape gives another sequence of names.
            for (const Core::SmartPtr<GUI::Control>& child : c.children.Copy())
                VisitTree(v, *child);
        }

        template <class V>
        static void Visit(V& v, GUI::HUD& hud)
        {
            for (const Core::SmartPtr<GUI::Control>& form : hud.controls.Copy())
                VisitTree(v, *form);
            // This counter is a variable of the GUI namespace and not a member of the HUD, though
            // it is part of the HUD's record. Via lets it be filled and compared like a field, and
            // the lambdas need no capture.
            v.Via("zOrderCounter", [] { return GUI::zOrderCounter; }, [](float value) { GUI::zOrderCounter = value; });
            RECORD_FIELDS(v, hud.showCursor, hud.systemCursorShown);
        }

        template <class V>
        static void Visit(V& v, GUI::GuiImage& image)
        {
            for (GUI::TRectangle& slice : image.slices)
            {
                // The reference gives the base part of the slice a plain name. A cast written in
                // the macro would also become text, and what stands after its '>' would be taken
                // for the name.
                GUI::NRectangle& area = slice;
                RECORD_FIELDS(v, area, slice.texCoords);
            }
            // The state index refers to image.states, so it is kept as built, as is the number of
            // states. The measures inside each state are filled.
            v.Fixed("stateIndex", image.stateIndex);
            v.Fixed("states", static_cast<uint32_t>(image.states.size()));
            for (GUI::GuiImageState& state : image.states)
                RECORD_FIELDS(v, state.x, state.y, state.width, state.height, state.innerLeft, state.innerRight,
                              state.innerBottom, state.innerTop);
            v.ResourcePath("name", image.name);
            RECORD_FIELDS(v, image.borders, image.textureWidth, image.textureHeight, image.visible, image.colour,
                          image.opacity, image.width, image.height, image.depth, image.position, image.clipRectangle);
        }

        template <class V>
        static void Visit(V& v, GUI::CursorManager& manager)
        {
            GUI::Cursor* cursor = manager.current.Get();
            // Whether there is a cursor is listed first. When one side has a cursor and the other
            // has none, this value differs, and the lists differ in length as well.
            v.Same("cursor", cursor != nullptr);
            if (cursor == nullptr)
                return;
            // The cursor is a record by reference, so its two fields are weighed against its own
            // bytes. The manager's account has neither of them.
            v.Nested("cursor", cursor, [&] {
                RECORD_FIELDS(v, cursor->hotSpot);
                v.ResourcePath("imagePath", cursor->imagePath);
            });
        }
    };
}

#undef RECORD_FIELDS
#undef NOT_COPIED

namespace RecordRoundTrips
{
    using Core::RecordFields;

    template <class T>
    Lister Listed(T& record)
    {
        // The whole Lister is returned, not just its fields: Accounts also needs the list of
        // nested records that it gathered on the way. List below is for callers that compare
        // fields alone.
        Lister lister;
        RecordFields::Visit(lister, record);
        return lister;
    }

    template <class T>
    Fields List(T& record)
    {
        return Listed(record).fields;
    }

    template <class T>
    void Fill(T& record, int start = 1)
    {
        // The start value chooses where the filler's numbers begin. The GUI and game rows load
        // into the object they saved, so they fill it a second time from 1000: a field that the
        // load misses then keeps a number that was not saved.
        Filler filler(start);
        RecordFields::Visit(filler, record);
    }

    // The bytes a record wrote itself and those its listed fields take.
    struct Account
    {
        // The name the visit gave the nested record, or empty for the root record. The failure
        // message of the byte test is worded by it.
        std::string record;
        std::string className;  // the class whose record it is (none for a record that is no object's)
        // The two numbers have to be equal. More written than listed means that a saved value is
        // missing from the visit; more listed than written means that the visit names something
        // the record does not hold.
        int64_t listed = 0;
        int64_t written = 0;
    };

    // The root record's account (from what it wrote itself) and that of
    // each record its visit names by reference.
    std::vector<Account> Accounts(const Lister& lister, int64_t rootWritten, const std::string& rootClass = "")
    {
        std::vector<Account> accounts;
        // A negative size leaves the root out, as the GUI row asks with -1. A null owner selects
        // the fields that were listed outside any nested record.
        if (rootWritten >= 0)
            accounts.push_back({"", rootClass, ListedBytes(lister.fields, nullptr), rootWritten});
        // For a nested record the object's address selects its fields from the common list, and
        // the bytes are those noted by the walker. The class name goes along for the test that
        // looks for registered classes without a row.
        for (const Lister::NestedRecord& nested : lister.nested)
        {
            accounts.push_back(
                {nested.name, nested.className, ListedBytes(lister.fields, nested.object), nested.written});
        }
        return accounts;
    }

    template <class T>
    std::string ClassOf(const T& record)
    {
        // Records such as MarrowRect are not objects and may have no GetClassName. With if
        // constexpr the branch that does not apply is dropped, so the template compiles for both
        // kinds.
        if constexpr (std::is_base_of_v<Core::Object, T>)
            return record.GetClassName();
        else
            return "";
    }

    struct Outcome
    {
        Fields saved;
        // This stays empty when the load gives no object. The comparison then stops at the
        // difference in length, before any index is used.
        Fields loaded;
        std::vector<Account> accounts;
        bool accepted = true;    // the load took the record
        bool copies = false;     // the class makes copies (Clone) ...
        Fields copied;           // ... and the copy's fields
    };

    // A copy through the class's Clone, when it has its own: one of the
    // same class. Its fields are listed into outcome.
    template <class T>
    void ListCopy(T& source, Outcome& outcome)
    {
        // The requires expression asks whether T can be cloned at all. The branch is dropped for
        // other types, and copies stays false, so the copy test passes them over.
        if constexpr (requires { source.Clone(); })
        {
            auto* copy = source.Clone();
            if constexpr (std::is_base_of_v<Core::Object, T>)
            {
                // The copy is handed to a holder before anything is checked, so that it is
                // released on the early return as well.
                Core::SmartPtr<Core::Object> held(copy);
                // A class that inherits Clone from its base would return an object of the base
                // class, which is no copy of this one and is passed over. The null test has to
                // come first, because typeid of a dereferenced null pointer throws.
                if (copy == nullptr || typeid(*copy) != typeid(source))
                    return;
                outcome.copies = true;
                outcome.copied = List(*dynamic_cast<T*>(copy));
            }
            else
            {
                // A record that is not a Core::Object has no shared ownership, so a unique_ptr
                // deletes the copy when the listing is done.
                std::unique_ptr<T> held(copy);
                if (copy == nullptr)
                    return;
                outcome.copies = true;
                outcome.copied = List(*held);
            }
        }
    }

    // A sound record loads whole: no read error, nothing left over. A
    // tampered one is to be refused, and is only looked at for that.
    void ExpectWholeRead(Core::File& file)
    {
        // A tampering run expects a refusal, and a refused load may stop in the middle. Both
        // checks below would then report what the test asks for as a failure.
        if (Tampering())
            return;
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(file.GetRemaining(), 0u);
    }

    // Through the object stream, as a saved game holds it: a fresh object of
    // the class the stream names. A load that also takes the object's
    // check (accept) refuses what the check refuses.
    template <class T>
    Outcome ThroughTheStream(const Core::SmartPtr<T>& source, const std::function<bool(T&)>& accept = {})
    {
        // The fill comes first and the listing after it, so that the list holds what the save is
        // about to write. Values that a setter adjusts are listed as adjusted.
        Fill(*source);
        const Lister saved = Listed(*source);
        Outcome outcome;
        outcome.saved = saved.fields;
        Core::MemoryFile file;
        file.WriteObject(source.Get());
        // The source's own bytes are measured apart from the stream, which also holds the object's
        // class and the records it refers to.
        outcome.accounts = Accounts(saved, OwnRecordBytes(*source), source->GetClassName());
        Core::SmartPtr<T> loaded;
        Core::ReadSmartPointer(file, loaded);
        file.FinishRead();
        ExpectWholeRead(file);
        // The order of the tests matters: accept gets a reference, so it may run only when an
        // object was loaded and the read had no error. An empty accept converts to false and
        // leaves the decision to the read.
        outcome.accepted = !file.HasReadError() && loaded && (!accept || accept(*loaded));
        if (loaded)
            outcome.loaded = List(*loaded);
        // The copy is made last. A clone can take an id and move its class's counter on, and the
        // visits list such counters; made earlier, it would change what the loaded object's list
        // shows.
        ListCopy(*source, outcome);
        return outcome;
    }

    // A record that is part of another: saved and loaded in place, into an
    // object the caller made.
    template <class T>
    Outcome InPlace(T& source, T& target)
    {
        Fill(source);
        const Lister saved = Listed(source);
        Outcome outcome;
        outcome.saved = saved.fields;
        // This file type can tell what was written outside nested records, which is the figure for
        // the root's account. The same file is then read back by the target.
        RecordBytes file;
        source.Save(file);
        outcome.accounts = Accounts(saved, file.Outside(), ClassOf(source));
        bool loaded = true;
        // Some of the classes return a bool from Load and others nothing. The call inside decltype
        // is not run, it just gives the type, and with no result to read the file's error state
        // decides alone.
        if constexpr (std::is_same_v<decltype(target.Load(file)), bool>)
            loaded = target.Load(file);
        else
            target.Load(file);
        ExpectWholeRead(file);
        EXPECT_TRUE(loaded || Tampering());
        outcome.accepted = loaded && !file.HasReadError();
        outcome.loaded = List(target);
        ListCopy(source, outcome);
        return outcome;
    }

    template <class T>
    Outcome InPlace(T& source)
    {
        // The target is made with the default constructor. Classes that need another way in, such
        // as the collision layer with ForLoading, make their own target and call the version with
        // two arguments.
        T target;
        return InPlace(source, target);
    }

    template <class T>
    Outcome FreshInPlace()
    {
        T source;
        return InPlace(source);
    }

    // With no constructor arguments the pack is empty and the function fits
    // std::function<Outcome()> as it stands, so the table can name it without a lambda.
    template <class T, class... Arguments>
    Outcome FreshThroughTheStream(Arguments... arguments)
    {
        return ThroughTheStream(Core::SmartPtr<T>(new T(arguments...)));
    }

    template <class T>
    Outcome ThroughTheNetwork(T& source, T& target)
    {
        // Fill and Listed go to Visit, so the network round trip does their steps itself with
        // VisitNetwork. The target is listed by the same visit, and copies are not looked at.
        Filler filler;
        RecordFields::VisitNetwork(filler, source);
        Lister saved;
        RecordFields::VisitNetwork(saved, source);
        RecordBytes file;
        source.NetworkSave(file);
        target.NetworkLoad(file);
        ExpectWholeRead(file);
        Lister loaded;
        RecordFields::VisitNetwork(loaded, target);
        Outcome outcome;
        outcome.saved = saved.fields;
        outcome.loaded = loaded.fields;
        // No class name is passed: a row that checks what goes over the network does not show that
        // the class's saved record is checked.
        outcome.accounts = Accounts(saved, file.Outside());
        outcome.accepted = !file.HasReadError();
        return outcome;
    }

    struct RecordKind
    {
        const char* name;
        // The tests call this many times, with the flags inverted or a value tampered, so each
        // call has to build its objects anew and must not depend on the call before it.
        std::function<Outcome()> roundTrip;
    };

    // ------------------------------------------------------------- physics

    template <class T>
    Core::SmartPtr<T> WithRows(T* joint, uint32_t rows)
    {
        // The raw pointer comes straight from new and is handed to the returned smart pointer, so
        // callers must not keep or delete it.
        RecordFields::SetRows(*joint, rows);
        return joint;
    }

    // An integrator of three values, with no derivative or body.
    template <class T>
    Outcome IntegratorThroughTheStream()
    {
        // The solver gets a view of this array. The array lives until the function returns, which
        // is after the whole round trip, so the view stays valid throughout.
        const float state[3] = {1.0f, 2.0f, 3.0f};
        return FreshThroughTheStream<T>(nullptr, std::span<const float>(state), nullptr);
    }

    std::vector<RecordKind> PhysicsKinds()
    {
        return {
            {"contact", [] { return ThroughTheStream(WithRows(new Physics2D::Contact(), 2)); }},
            {"nail joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointNail(), 2)); }},
            {"fixed joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointFixed(0.5f), 3)); }},
            {"slider joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointSlider(), 2)); }},
            {"angular motor", [] { return ThroughTheStream(WithRows(new Physics2D::JointAngularMotor(), 1)); }},
            {"hinge joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointHinge(), 2)); }},
            {"spring joint", [] { return ThroughTheStream(WithRows(new Physics2D::JointSpring(), 2)); }},
            {"constant force",
             [] { return FreshThroughTheStream<Physics2D::ConstantForce>(Math::Vector2D(1.0f, 2.0f), 3.0f); }},
            {"drag force", FreshThroughTheStream<Physics2D::DragForce>},
            {"gravity force", [] { return FreshThroughTheStream<Physics2D::GravityForce>(Math::Vector2D(0, -1), 9.8f); }},
            {"force list",
             [] {
                 Physics2D::Forces forces;
                 forces.AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
                 forces.AddForce(new Physics2D::DragForce(0.5f, 0.25f));
                 forces.AddForce(new Physics2D::DragForce(0.75f, 0.5f));
                 forces.AddForce(new Physics2D::GravityForce(Math::Vector2D(1.0f, 0.0f), 2.0f));
                 forces.AddForce(new Physics2D::DragForce(0.25f, 0.75f));
                 // Two of the five forces are taken out again, so that the record has free slots
                 // as well as used ones, and so that a free list of more than one entry has to
                 // come back in order.
                 forces.RemoveForce(4);
                 forces.RemoveForce(2);
                 return InPlace(forces);
             }},
            {"mass properties", FreshInPlace<Physics2D::MassProperties>},
            {"Heun solver", IntegratorThroughTheStream<Physics2D::ODESolverHeun>},
            {"Euler solver", IntegratorThroughTheStream<Physics2D::ODESolverEuler>},
            {"rigid body",  // its Runge-Kutta integrators named by reference
             [] {
                 // Runge-Kutta is chosen because it has the most arrays to save. VisitIntegrator
                 // then takes that branch for both the velocity and the position solver.
                 Core::SmartPtr<Physics2D::RigidBody> body(
                     new Physics2D::RigidBody(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()),
                                              Physics2D::RigidBody::RungeKuttaKind, nullptr, nullptr, nullptr));
                 body->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
                 body->AddForce(new Physics2D::DragForce(0.5f, 0.25f));
                 Outcome outcome = ThroughTheStream(body);
                 // The engine copies a body (CloneRigidBody) with a user word of its own.
                 Physics2D::RigidBody copy(*body, nullptr);
                 outcome.copies = true;
                 outcome.copied = List(copy);
                 return outcome;
             }},
            {"physics engine",
             [] {
                 Core::SmartPtr<Physics2D::PhysicsEngine> engine(new Physics2D::PhysicsEngine());
                 engine->AddRigidBody(Core::SmartPtr<Physics2D::RigidBody>(new Physics2D::RigidBody(
                     Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr)));
                 // T is written out because a lambda gives the compiler nothing to deduce
                 // std::function<bool(T&)> from. Validate is part of accepting an engine: a range
                 // broken in the record may be refused there and not by the read itself.
                 return ThroughTheStream<Physics2D::PhysicsEngine>(
                     engine, [](Physics2D::PhysicsEngine& loaded) { return loaded.Validate(); });
             }},
        };
    }

    // ----------------------------------------------------------- collision

    Collision2D::CollisionActor* MakeCollisionActor()
    {
        // Two animations of two frames with two shapes of each kind make 4 frames, 8 segments, 8
        // circles and 8 hot spots. With two of everything, a load that reads the right number in
        // the wrong order shows. The caller has to call DestroyContents and then delete the actor.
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
        // The caller takes over the segment: one row keeps it in a unique_ptr, and the layer's row
        // hands it to the layer.
        auto* segment = new Collision2D::StaticCollisionLineSegment();
        segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(50, 0)));
        return segment;
    }

    std::vector<RecordKind> CollisionKinds()
    {
        return {
            {"bounding rectangle", FreshInPlace<Collision2D::MarrowRect>},
            {"collision result", FreshInPlace<Collision2D::COLLISION_C>},
            {"shape result",
             [] {
                 Collision2D::SHAPE_C result;
                 // Set by hand because the visit lists this number as Fixed, so the fill would
                 // leave it at its default value.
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
                     // Two entries of each kind are added, since the visit goes by the two counts.
                     // Their contents do not matter, because the fill overwrites them.
                     result.AddNewEntry(Collision2D::TMAP_DATA());
                     result.AddStaticEntry(i, 0, 0, 0, 0);
                 }
                 return InPlace(result);
             }},
            {"bounding rectangle hit", FreshInPlace<Collision2D::BRECT_C>},
            {"dynamic object",
             [] {
                 Collision2D::DynamicObject object;
                 // The numbers 11 and 12 serve to bring the candidate count to 2. The fill then
                 // replaces both with values of its own.
                 for (int32_t partner : {11, 12})
                     object.AddCollisionCandidate(partner);
                 Collision2D::DynamicObject target{Collision2D::DynamicObject::ForLoading{}};
                 return InPlace(object, target);
             }},
            {"static circle",
             [] {
                 Collision2D::StaticCollisionCircle circle;
                 circle.SetCircle(new Math::Circle2D(Math::Point2D(0, 0), 5.0f));
                 return InPlace(circle);
             }},
            {"collision actor",
             [] {
                 Collision2D::CollisionActor* source = MakeCollisionActor();
                 Collision2D::CollisionActor target;
                 Outcome outcome = InPlace(*source, target);
                 // The contents are destroyed first and the actor after them. The target needs the
                 // same call for the animations its load made. The outcome holds values and not
                 // pointers into either actor, so it outlives them.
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
                 // An ASSERT cannot be used in a function that returns a value, so the failure is
                 // noted above and an empty outcome returned. The main test then stops at its
                 // check that something was saved.
                 if (!read)
                     return Outcome();
                 // The first tile has two frames, so 1 is its last valid index. It is set by hand
                 // because the visit does not fill it, and a zero could pass for a value that was
                 // not read.
                 map.tiles[0].currentFrame = 1;
                 Collision2D::TileMap target;
                 return InPlace(map, target);
             }},
            {"collision layer",
             [] {
                 Collision2D::CollisionLayer layer;
                 // The two sizes, 400 and 300, differ, and so do the 4 and the 5 after them, so
                 // that two of a pair read in each other's place show.
                 layer.SetGrid(Math::Point2D(-100, -100), 400, 300, 4, 5, 100);
                 for (int i = 0; i < 4; ++i)
                     layer.AddCollision(MakeSegment(), Math::Point2D(0, 0));
                 // Removing two of the four segments leaves gaps in the table and two slots in its
                 // free list. VisitTable has to step over the gaps, and the load has to restore
                 // the list in order.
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
            {"scene text", [] { return FreshThroughTheStream<Engine::Text>("hello", false); }},
            {"transformation group", FreshThroughTheStream<Engine::TransformationGroup>},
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
                 // With two animations of two frames each, 1 is the last valid index for both. The
                 // visit keeps these indices as built, so the row gives them a value other than
                 // zero.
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
            {"game object", FreshThroughTheStream<Marrowgate::GameObject>},
            {"camera", [] { return FreshThroughTheStream<Marrowgate::Camera>(45.0f); }},
            {"text", [] { return FreshThroughTheStream<Marrowgate::Text>("hello", ""); }},
            {"line", [] { return FreshThroughTheStream<Marrowgate::Line>(Math::Point2D(0, 0), Math::Point2D(1, 1)); }},
            {"circle", [] { return FreshThroughTheStream<Marrowgate::Circle>(5.0f); }},
            {"viewport", [] { return FreshThroughTheStream<Marrowgate::Viewport>(0, 0, 160, 120); }},
            {"object sent over the network",
             [] {
                 Marrowgate::GameObject source;
                 Marrowgate::GameObject target;
                 return ThroughTheNetwork(source, target);
             }},
            {"text sent over the network",
             [] {
                 Marrowgate::Text source("hello", "");
                 // The target starts with an empty text, so "the right text after the load" can
                 // come from the record alone.
                 Marrowgate::Text target("", "");
                 return ThroughTheNetwork(source, target);
             }},
            {"emitter", FreshThroughTheStream<Marrowgate::ParticleEmitter>},
            {"point emitter", FreshThroughTheStream<Marrowgate::PointEmitter>},
            {"line emitter", FreshThroughTheStream<Marrowgate::LineEmitter>},
            {"circle emitter", FreshThroughTheStream<Marrowgate::CircleEmitter>},
            {"disk emitter", FreshThroughTheStream<Marrowgate::DiskEmitter>},
            {"rectangle emitter", FreshThroughTheStream<Marrowgate::RectangleEmitter>},
            {"filled rectangle emitter", FreshThroughTheStream<Marrowgate::FilledRectangleEmitter>},
            {"particle system base",
             [] {
                 return FreshThroughTheStream<Marrowgate::ParticleSystemBase>("\\Resources\\ParticleSystems\\none.png",
                                                                             2u, 64.0f);
             }},
            {"particle system",
             [] {
                 Core::SmartPtr<Marrowgate::ParticleSystem> system(new Marrowgate::ParticleSystem(
                     "\\Resources\\ParticleSystems\\none.png", 2, 64.0f, Math::Vector2D()));
                 // The visit of a particle system casts its emitter to PointEmitter and throws for
                 // any other, so the emitter has to be set before the fill.
                 system->SetEmitter(new Marrowgate::PointEmitter());
                 RecordFields::AddParticles(*system, 2, 2, 5);
                 return ThroughTheStream(system);
             }},
            {"sprite",
             [] {
                 // The picture has 4 bytes for each pixel, hence 256 * 64 * 4 values. Its sides
                 // differ, so that a width read as a height would show.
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
                 // The visit lists paused and playing as Fixed, so the state made here is the one
                 // that is saved, with the flags inverted or not.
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
                 // The layers get different names so that the level's list, which compares them by
                 // name, shows a changed order.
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
            {"sound", FreshThroughTheStream<Marrowgate::Sound>},
            {"skin image",
             [] {
                 return FreshThroughTheStream<GUI::GuiImage>(GUI::GetSkinPath("DefaultButtonSkin"), Math::Vector2D(90, 30));
             }},
            {"cursor manager",
             [] {
                 Core::SmartPtr<GUI::CursorManager> manager(new GUI::CursorManager());
                 manager->SetCursor(new GUI::Cursor(GUI::GetCursorPath("Arrow.png")));
                 return ThroughTheStream(manager);
             }},
            {"GUI root with a form and its controls",
             [] {
                 GUI::HUD hud;
                 auto* form = new GUI::Form();
                 form->SetSize(200, 150);
                 hud.AddForm(form);
                 auto* button = new GUI::Button();
                 button->SetSize(90, 26);
                 form->AddControl(button);
                 form->AddControl(new GUI::RadioButton());
                 // A plain control joins the form, the button and the radio button, so that each
                 // of the four branches of VisitTree is taken.
                 form->AddControl(static_cast<GUI::Control*>(GUI::Control::Create()));
                 Fill(hud);
                 const Lister saved = Listed(hud);
                 Outcome outcome;
                 outcome.saved = saved.fields;
                 RecordBytes file;
                 hud.Save(file);
                 // The GUI record goes through a stream of its own
                 // (GUI::RecordIO::Writer), which hides where each control's
                 // record starts: only the records named by reference (each
                 // saved alone) are accounted for.
                 outcome.accounts = Accounts(saved, -1);
                 hud.Clear();
                 Fill(hud, 1000);  // whatever stays unread differs
                 outcome.accepted = hud.Load(file);
                 EXPECT_TRUE(outcome.accepted || Tampering());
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
                 // The last argument, 0, leaves a value that is already in the environment as it
                 // is, so the driver can still be chosen from outside.
                 setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL's silent backend: no sound device needed
                 MessageBoxCapture boxes;
                 GameTest::TestFactory factory;
                 // Ids left by an earlier round trip in this process would
                 // lie above the counter the fill gives.
                 Marrowgate::GameObject::ResetIdCounter();
                 GameTest::TestGame game(&factory);
                 // The visit reaches the collision engine, the GUI, the window and the physics
                 // engine through pointers and getters of the game, so the game is started before
                 // it is filled.
                 game.Start();
                 game.Step();
                 RecordFields::SetLevelIndices(game, 1, 2, 0);
                 Fill(game);
                 const Lister saved = Listed(game);
                 Outcome outcome;
                 outcome.saved = saved.fields;
                 RecordBytes file;
                 game.Save(file);
                 outcome.accounts = Accounts(saved, file.Outside());
                 Fill(game, 1000);
                 // These values differ from the saved 1, 2 and 0 in each place. The second fill
                 // cannot do this, as the visit lists the indices as Fixed.
                 RecordFields::SetLevelIndices(game, 0, 0, 1);
                 game.Load(file);
                 ExpectWholeRead(file);
                 outcome.accepted = !file.HasReadError();
                 outcome.loaded = List(game);
                 return outcome;
             }},
        };
    }

    std::vector<RecordKind> AllKinds()
    {
        std::vector<RecordKind> kinds;
        // The groups are functions, called in this order, and the game has to stay last. A new
        // group belongs before it.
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
            // Fields such as flags and values kept as built can repeat, so they are left out of
            // the check.
            if (!field.distinct)
                continue;
            EXPECT_NE(field.value, "0") << field.name;
            // The key joins the size and the value: 17 in four bytes and 17 in eight bytes become
            // "4:17" and "8:17" and may both occur, while a second "4:17" fails, because those two
            // fields could be swapped unseen.
            EXPECT_TRUE(seen.insert(std::to_string(field.size) + ":" + field.value).second)
                << field.name << " repeats " << field.value;
        }
    }

    // Every row's round trip, with a display for the kinds that make
    // textures.
    class RecordRoundTripsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure here makes the framework skip the test body, so no row tries to make
            // textures without a context.
            ASSERT_TRUE(context.IsReady()) << "needs a display";
            Engine::SetFontCache(&fonts);
        }
        void TearDown() override
        {
            // The tests reset the parity themselves after a row, but an exception thrown inside
            // one would skip that, and the next test would start with inverted flags.
            FirstFlagParity() = 0;
            // The cache set in SetUp is a member of this fixture, so the engine has to let go of
            // it before the fixture is destroyed.
            Engine::SetFontCache(nullptr);
            // The rows fill the values every object of a class shares too.
            processValues.PutBack();
        }

        // The order of the members counts: they are destroyed from the last to the first, so the
        // fonts go while the graphics context still exists.
        TestSupport::GLTestContext context;
        Engine::FontCache fonts;
        // Taken when the fixture is made, before any row has run, so it holds the shared values as
        // they were before the test.
        const Core::ProcessValueSnapshot processValues;
    };

    // Each row twice, each flag set in one run and clear in the other; row
    // by row, not the table twice: the game's row, the last, leaves no
    // display current for rows after it.
    TEST_F(RecordRoundTripsTest, EveryFieldOfEverySavedRecordComesBackInItsOwnPlace)
    {
        for (const RecordKind& kind : AllKinds())
        {
            for (const int parity : {0, 1})
            {
                SCOPED_TRACE(std::string(kind.name) + (parity == 0 ? "" : ", flags inverted"));
                FirstFlagParity() = parity;
                const Outcome outcome = kind.roundTrip();
                // Reset before the checks, because an ASSERT leaves the function at once and would
                // carry the inverted flags along.
                FirstFlagParity() = 0;
                ASSERT_FALSE(outcome.saved.empty());
                ExpectDistinct(outcome.saved);
                // The loop below uses one index for both lists, so the lengths have to agree
                // first. This is an ASSERT because going on would read past the end of the shorter
                // list.
                ASSERT_EQ(outcome.loaded.size(), outcome.saved.size());
                for (std::size_t i = 0; i < outcome.saved.size(); ++i)
                {
                    EXPECT_EQ(outcome.loaded[i].name, outcome.saved[i].name);
                    EXPECT_EQ(outcome.loaded[i].value, outcome.saved[i].value) << outcome.saved[i].name;
                }
            }
        }
    }

    // A value a record writes that its row's visit does not name (a field
    // added to Save and Load alone) leaves bytes no listed field accounts for.
    TEST_F(RecordRoundTripsTest, TheListedFieldsAccountForEveryByteEachRecordWrites)
    {
        for (const RecordKind& kind : AllKinds())
        {
            SCOPED_TRACE(kind.name);
            const Outcome outcome = kind.roundTrip();
            ASSERT_FALSE(outcome.accounts.empty());
            // The root and each nested record are checked apart. In one total, a byte too many in
            // one record could make up for a byte missing in another.
            for (const Account& account : outcome.accounts)
            {
                EXPECT_EQ(account.written, account.listed)
                    << "the record " << (account.record.empty() ? "itself" : "of " + account.record) << " writes "
                    << account.written << " bytes, its listed fields take " << account.listed
                    << ": a field it saves is missing from its visit (or listed and not saved)";
            }
        }
    }

    // Registered classes that write a record and have no row, each with
    // its reason.
    const std::map<std::string, std::string>& ClassesWithoutARow()
    {
        static const std::map<std::string, std::string> classes = {
            {"GameTest::Keeper", "a class of the saved-game tests of unusual places, which this program links too"},
            {"GameTest::MarkedObject", "a class of the tests of odd saved-game records, linked too"},
            {"GameTest::ObjectHolder", "a class of the damaged-save tests, which this program links too"},
            {"GameTest::OddManagedHolder", "a class of the tests of odd saved-game records, linked too"},
            {"GameTest::RouteCameraHolder", "a class of the tests of the save check's routes, linked too"},
            {"GameTest::RouteSelfStarter", "a class of the tests of the save check's routes, linked too"},
            {"GameTest::WalkActor", "a class of the tests of scripts inside the engine's walks, linked too"},
        };
        return classes;
    }

    // Every class the registry can make whose record holds bytes is the
    // class of some row's record (its own, or one its visit names by
    // reference), so that a class added with a record of its own cannot be
    // left out of the table.
    TEST_F(RecordRoundTripsTest, EveryRegisteredClassThatWritesARecordHasARow)
    {
        std::set<std::string> rowed;
        for (const RecordKind& kind : AllKinds())
        {
            // The loop refers to a member of the returned Outcome, which keeps the whole temporary
            // alive until the loop ends. A function that returned a reference into it would not do
            // so.
            for (const Account& account : kind.roundTrip().accounts)
                rowed.insert(account.className);
        }
        int checked = 0;
        for (const auto& [name, entry] : Core::ClassRegistrar::GetRegistry())
        {
            Core::SmartPtr<Core::Object> object(Core::ClassRegistrar::CreateObject(name));
            // A name for which the registry gives no object has no record that could be looked at
            // here.
            if (!object)
                continue;
            Core::MemoryFile record;
            object->Save(record);
            // The object is saved as it was just made. A class that writes nothing in that state
            // is passed over and needs no row.
            if (record.GetSize() == 0 || ClassesWithoutARow().count(name) != 0)
                continue;
            ++checked;
            EXPECT_EQ(rowed.count(name), 1u) << name << " writes a record that no row of the table checks";
        }
        // Guards against an empty pass: with an empty registry the loop would check nothing and
        // the test would succeed.
        EXPECT_GT(checked, 0);
        for (const auto& [name, reason] : ClassesWithoutARow())
        {
            // Keeps the list of exceptions in step with the registry: an entry whose class is gone
            // or renamed fails here instead of staying behind unnoticed.
            EXPECT_NE(Core::ClassRegistrar::Find(name.c_str()).create, nullptr)
                << name << " (" << reason << ") is no longer registered";
        }
    }

    // A copy keeps every saved field but those its visit marks NOT_COPIED.
    TEST_F(RecordRoundTripsTest, ACopyKeepsEverySavedFieldButItsLinksIdsAndLifecycle)
    {
        int copying = 0;
        for (const RecordKind& kind : AllKinds())
        {
            SCOPED_TRACE(kind.name);
            const Outcome outcome = kind.roundTrip();
            // A class without a Clone of its own has no copy to compare. The rigid body counts as
            // copying because its row makes the copy itself.
            if (!outcome.copies)
                continue;
            ++copying;
            ASSERT_EQ(outcome.copied.size(), outcome.saved.size());
            for (std::size_t i = 0; i < outcome.saved.size(); ++i)
            {
                const Field& field = outcome.saved[i];
                EXPECT_EQ(outcome.copied[i].name, field.name);
                // The values of links, ids and other marked fields may differ, but their names
                // were compared above, so both lists still have to run in step.
                if (field.copied)
                {
                    EXPECT_EQ(outcome.copied[i].value, field.value) << field.name << " is not copied";
                }
            }
        }
        EXPECT_GT(copying, 0);
    }

    // A field kept in a range by its setter (Ranged in its visit), written
    // beyond either end or as not-a-number, is refused by the load.
    TEST_F(RecordRoundTripsTest, AValueBeyondTheRangeItsSetterKeepsFailsTheLoad)
    {
        int tampered = 0;
        // A tampered value that every object of a class shares (a body's
        // angular speed limit) is put back after each tampered row, so that
        // the rows after it do not save it.
        const Core::ProcessValueSnapshot untampered;
        for (const RecordKind& kind : AllKinds())
        {
            SCOPED_TRACE(kind.name);
            // The place of the field among the ranged ones, from 0, by which the tamper finds it
            // again in the next run. It moves on once for each ranged field, after all values for
            // that field have been tried.
            int ranged = 0;
            // The first run is an ordinary one and gives the list of fields to tamper with. Each
            // value after that needs a full round trip of its own, since an object that has
            // refused a load is not used again.
            for (const Field& field : kind.roundTrip().saved)
            {
                if (!field.ranged)
                    continue;
                for (double value : BeyondRange(field.range))
                {
                    // The tamper is in force for this one call. Tampering() then reports true
                    // inside the row and silences the checks that expect a whole read.
                    ActiveTamper() = {ranged, value};
                    const Outcome outcome = kind.roundTrip();
                    // Cleared before the result is judged, so that the next row's ordinary run is
                    // not tampered with.
                    ActiveTamper() = {};
                    untampered.PutBack();
                    EXPECT_FALSE(outcome.accepted) << field.name << " = " << value << " was taken";
                    ++tampered;
                }
                ++ranged;
            }
        }
        EXPECT_GT(tampered, 0);
    }
}
