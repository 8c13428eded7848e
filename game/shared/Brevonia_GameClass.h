#pragma once

// The form every game class takes: one header to write a class in a few
// lines plus its own logic.
//
// An object class derives from Brevonia::GameClass<X, EngineKind> (the kind is
// Marrowgate::Sprite, Text, Sound, Camera or ParticleSystem); a level class
// from Brevonia::LevelClass<X>. The base gives the class
//   - constructors: X(base arguments), X() with the kind's default arguments,
//     and the copy constructor behind Clone; each builds or copies the
//     class's state machines, in declaration order;
//   - Create (the registered creator), Clone, GetClassName, GetSize;
//   - Save and Load: the kind's record, then each machine's record (the
//     class's own variables are never written: OnStart gives them again);
//   - OnStart and OnEnd (empty) and Update, which steps every machine in
//     declaration order (override it for a class with logic of its own);
//   - the shared condition AlwaysTrue and GetMachine(i).
//
// Writing a class (header "Brevonia_X.h", one .cpp per class and one per
// machine "Brevonia_X_<machine>_StateMachine.cpp"):
//
//   class CorvLogoClass : public Brevonia::GameClass<CorvLogoClass, Marrowgate::Sprite>
//   {
//   public:
//       BREVONIA_GAME_CLASS(CorvLogoClass)
//       static Machine* Build_BufferSM(CorvLogoClass& owner);
//       static constexpr Builder Machines[] = {&Build_BufferSM};
//       Machine& BufferSM() { return GetMachine(0); }
//
//       void OnStart() override;               // the variables' defaults
//       void Update(float dt) override;        // its logic, stepping BufferSM
//       void FadeOut(float dt);                // an action of a state
//       float logoOpacity = 1.0f;
//   };
//
//   // Brevonia_CorvLogoClass.cpp
//   BREVONIA_REGISTER_CLASS(CorvLogoClass)
//
//   // Brevonia_CorvLogoClass_BufferSM_StateMachine.cpp
//   CorvLogoClass::Machine* CorvLogoClass::Build_BufferSM(CorvLogoClass& owner)
//   {
//       return Brevonia::BuildMachine(owner, "BufferSM", 1, {
//           {"S1", 0.0f, &CorvLogoClass::FadeOut, &CorvLogoClass::FadeOut, nullptr, {}},
//           {"S0", 2.0f, nullptr, nullptr, nullptr, {{0, &CorvLogoClass::AlwaysTrue, 0.0f}}},
//       });
//   }
//
// Give the variables their defaults in OnStart, and the same defaults in
// their declarations: a loaded object or level never runs OnStart again. A
// class without machines leaves out Machines. Level classes use
// BREVONIA_LEVEL_CLASS(X) and have only the default constructor. Registering
// a class also lets the level tables create it by name (see
// Brevonia_ContentClasses.h).

#include "Brevonia_ContentClasses.h"
#include "Core_ClassRegistrar.h"
#include "Core_PooledVector.h"
#include "Core_SmartPtr.h"
#include "Input_Mouse.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_StateMachine.h"
#include "Marrowgate_Text.h"

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace Brevonia
{
    // The machines of an owner over one engine kind, in declaration order,
    // and the operations the class form runs on all of them. It sits between
    // the kind and the class, so that the shared conditions and actions are
    // members of the class's own line of bases.
    template <class Derived, class Base>
    class MachineSet : public Base
    {
    public:
        using Machine = Marrowgate::StateMachine<Derived>;
        using Builder = Machine* (*)(Derived& owner);

        // The kind's constructors.
        using Base::Base;
        MachineSet() requires std::is_default_constructible_v<Base> : Base() {}
        MachineSet(const MachineSet& other) requires std::is_copy_constructible_v<Base> : Base(other) {}
        // The last declared machine goes first.
        ~MachineSet() override
        {
            while (!machines.empty())
                machines.pop_back();
        }

        Machine& GetMachine(std::size_t index) const { return *machines[index]; }
        std::size_t GetMachinesCount() const { return machines.size(); }

        // The shared condition: holds at once.
        bool AlwaysTrue(float dt)
        {
            (void)dt;
            return true;
        }

        // The shared condition of the timed screens: the left mouse button
        // went down at the last mouse update.
        bool LeftButtonTriggered(float dt)
        {
            (void)dt;
            const Input::Mouse* mouse = Input::GetMouse();
            return mouse != nullptr && mouse->IsTriggered(0);
        }

        // The shared action that requests the level of that index.
        template <uint32_t Index>
        void RequestLevel(float dt)
        {
            (void)dt;
            if (Marrowgate::Game* game = Marrowgate::Game::GetInstance())
                game->GoToLevel(Index);
        }

        void Save(Core::File& file) override
        {
            Base::Save(file);
            for (const Core::SmartPtr<Machine>& machine : machines)
                machine->Save(file);
        }

        // Into the machines the constructor built.
        void Load(Core::File& file) override
        {
            Base::Load(file);
            for (const Core::SmartPtr<Machine>& machine : machines)
                machine->Load(file);
        }

        const char* GetClassName() const override { return Derived::ClassName; }
        int GetSize() const override { return static_cast<int>(sizeof(Derived)); }

        void OnStart() override {}
        void OnEnd() override {}
        void Update(float dt) override { UpdateMachines(dt); }

    protected:
        void BuildMachines(Derived& owner)
        {
            if constexpr (requires { Derived::Machines; })
            {
                for (Builder build : Derived::Machines)
                    machines.emplace_back(build(owner));
            }
        }

        // Copies of other's machines in the states they are in, acting on owner.
        void CloneMachines(const MachineSet& other, Derived& owner)
        {
            for (const Core::SmartPtr<Machine>& machine : other.machines)
            {
                Core::SmartPtr<Machine> copy(machine->CloneState());
                copy->SetOwner(&owner);
                machines.push_back(copy);
            }
        }

        void UpdateMachines(float dt)
        {
            for (const Core::SmartPtr<Machine>& machine : machines)
                machine->Update(dt);
        }

    private:
        Core::PooledVector<Core::SmartPtr<Machine>> machines;
    };

    // An object class over one engine kind.
    template <class Derived, class Base>
    class GameClass : public MachineSet<Derived, Base>
    {
    public:
        using Set = MachineSet<Derived, Base>;

        GameClass() requires std::is_default_constructible_v<Base> : Set() {}
        // The kinds without a default constructor take the values the
        // engine's own creators use.
        GameClass() requires std::is_same_v<Base, Marrowgate::Text> : Set(Core::String(), Core::String()) {}
        GameClass() requires std::is_same_v<Base, Marrowgate::Camera> : Set(45.0f) {}
        template <class First, class... Rest>
            requires(!std::is_base_of_v<GameClass, std::remove_cvref_t<First>>)
        explicit GameClass(First&& first, Rest&&... rest)
            : Set(std::forward<First>(first), std::forward<Rest>(rest)...)
        {
        }
        GameClass(const GameClass& other) : Set(other) {}

        Base* Clone() const override { return MARROW_NEW Derived(static_cast<const Derived&>(*this)); }
    };

    // A level class: levels are never copied.
    template <class Derived>
    class LevelClass : public MachineSet<Derived, Marrowgate::Level>
    {
    };

    // One state of a machine as a class lists it: name, minimum time, the
    // enter, update and exit actions (null for none) and the transitions in
    // order, each {target index, condition, hold time}.
    template <class T>
    struct StateSpec
    {
        struct Transition
        {
            int32_t target = 0;
            typename Marrowgate::StateBase<T>::Condition condition = nullptr;
            float holdTime = 0.0f;
        };

        const char* name;
        float minTime;
        typename Marrowgate::StateBase<T>::Callback onEnter;
        typename Marrowgate::StateBase<T>::Callback onUpdate;
        typename Marrowgate::StateBase<T>::Callback onExit;
        std::initializer_list<Transition> transitions;
    };

    // A machine of owner from its states in index order: each state made
    // with its minimum time, named, given its actions and its transitions;
    // then the machine with the initial state, minimum time 0, and its name.
    template <class T>
    Marrowgate::StateMachine<T>* BuildMachine(T& owner, const char* name, int32_t initialState,
                                              std::initializer_list<StateSpec<T>> states)
    {
        std::vector<Marrowgate::StateBase<T>*> list;
        list.reserve(states.size());
        for (const StateSpec<T>& spec : states)
        {
            auto* state = MARROW_NEW Marrowgate::State<T>(spec.minTime);
            state->name = spec.name;
            if (spec.onEnter != nullptr)
                state->SetOnEnter(spec.onEnter);
            if (spec.onUpdate != nullptr)
                state->SetOnUpdate(spec.onUpdate);
            if (spec.onExit != nullptr)
                state->SetOnExit(spec.onExit);
            for (const auto& transition : spec.transitions)
                state->transitions.push_back({transition.target, transition.condition, transition.holdTime, 0.0f});
            list.push_back(state);
        }
        auto* machine = MARROW_NEW Marrowgate::StateMachine<T>(
            std::span<Marrowgate::StateBase<T>* const>(list.data(), list.size()), initialState, 0.0f, &owner);
        machine->name = name;
        return machine;
    }
}

// The constructors, the creator and the registered name of object class X.
#define BREVONIA_GAME_CLASS(X)                                                                                   \
    static constexpr const char* ClassName = #X;                                                                \
    X() { this->BuildMachines(*this); }                                                                          \
    template <class First, class... Rest>                                                                        \
        requires(!std::is_base_of_v<X, std::remove_cvref_t<First>>)                                              \
    explicit X(First&& first, Rest&&... rest) : GameClass(std::forward<First>(first), std::forward<Rest>(rest)...) \
    {                                                                                                            \
        this->BuildMachines(*this);                                                                              \
    }                                                                                                            \
    X(const X& other) : GameClass(other) { this->CloneMachines(other, *this); }                                 \
    static Core::Object* Create() { return MARROW_NEW X(); }

// The constructor, the creator and the registered name of level class X.
#define BREVONIA_LEVEL_CLASS(X)                                                                                  \
    static constexpr const char* ClassName = #X;                                                                \
    X() { this->BuildMachines(*this); }                                                                          \
    static Core::Object* Create() { return MARROW_NEW X(); }

// In the class's .cpp: registers X by its name with the class registry (for
// object streams) and with the content classes (for the level tables).
#define BREVONIA_REGISTER_CLASS(X)                                                                               \
    static const Core::ClassRegistrar registrar_##X(X::ClassName, &X::Create);                                   \
    static const Brevonia::ContentClassRegistration<X> contentClass_##X(X::ClassName);
