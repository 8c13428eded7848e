#pragma once

// Behaviour as state machines over the owning class T. A machine holds an
// ordered list of states; every state has optional enter, update and exit
// member functions of T and an ordered list of transitions (a condition of T,
// a target index and a hold time). A machine is itself a state, so machines
// nest.
//
// The owner keeps one Core::SmartPtr per machine, builds them in its
// constructor, calls Update(dt) on each from its per-frame update, clones
// them (CloneState + SetOwner) in its copy constructor and writes them in
// place with Save and Load after its own fields. States are not written
// through the object stream and are not registered by class name.
//
// Saved record (little-endian, raw values):
//   leaf state: per transition {int32 target, float32 holdTime, float32
//               heldTime} without a count, then the name (uint32 length +
//               bytes), then float32 minTimeInState
//   machine:    the record of each state in index order, then float32
//               timeInState, int32 currentState, int32 forcedState, int32
//               initialState, uint8 firstRun (0 or 1)
// Load reads into the machine its owner built: the numbers of states and
// transitions come from the construction, never from the record.

#include "Core_File.h"
#include "Core_MemoryPool.h"
#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace Marrowgate
{
    template <class T>
    class StateMachine;

    template <class T>
    class StateBase : public Core::Object
    {
    public:
        using Callback = void (T::*)(float dt);
        using Condition = bool (T::*)(float dt);

        struct Transition
        {
            int32_t target = 0;
            Condition condition = nullptr;
            float holdTime = 0.0f;
            float heldTime = 0.0f;
        };

        using Transitions = std::vector<Transition, Core::PoolAllocator<Transition>>;

        // The public fields are what the owner's builder fills in.
        Transitions transitions;
        Core::String name;
        Callback onEnter = nullptr;
        Callback onExit = nullptr;
        float minTimeInState = 0.0f;

        explicit StateBase(float minTime = 0.0f) : minTimeInState(minTime) {}
        StateBase(const StateBase&) = default;
        StateBase& operator=(const StateBase&) = delete;
        ~StateBase() override = default;

        void Save(Core::File& file) override { SaveState(file); }
        // Alone, a leaf cannot know its machine's size: only negative
        // targets are refused here. A machine checks its leaves' targets.
        void Load(Core::File& file) override { LoadState(file, SIZE_MAX); }

        virtual void SetOnEnter(Callback callback) { onEnter = callback; }
        virtual void SetOnExit(Callback callback) { onExit = callback; }

        // A deep copy with a reference count of 0; the caller takes the first
        // reference.
        virtual StateBase* CloneState() const = 0;

        // A leaf forgets how long its conditions have held.
        virtual void Reset(T* /*owner*/, float /*dt*/)
        {
            for (Transition& transition : transitions)
                transition.heldTime = 0.0f;
        }

        virtual void OnUpdate(T* owner, float dt) = 0;
        virtual void OnEnter(T* owner, float dt) { Call(onEnter, owner, dt); }
        virtual void OnExit(T* owner, float dt) { Call(onExit, owner, dt); }

        // The target of the first transition whose condition has held for its
        // hold time, or -1. Conditions after the one that fires are not asked.
        // A condition is the owner's code: one that changes this state's
        // transitions ends the check (the list as it became is asked from
        // the next step), and one that makes the owner let go of the machine
        // asking ends it too, as the machine's own step ends.
        virtual int32_t CheckTransitions(T* owner, float dt)
        {
            const std::size_t count = transitions.size();
            for (std::size_t index = 0; index < count; ++index)
            {
                const Condition condition = transitions[index].condition;
                const bool held = Holds(transitions[index], owner, dt);
                if (!StillAsked() || transitions.size() != count || transitions[index].condition != condition)
                    return -1;
                Transition& transition = transitions[index];
                if (!held)
                {
                    transition.heldTime = 0.0f;
                    continue;
                }
                transition.heldTime = Advance(transition.heldTime, dt);
                if (transition.holdTime <= transition.heldTime)
                {
                    transition.heldTime = 0.0f;
                    Reset(owner, dt);
                    return transition.target;
                }
            }
            return -1;
        }

    protected:
        // Whether the machine asking this state's conditions (if any) is
        // still held by its owner.
        bool StillAsked() const { return asking.machine == nullptr || asking.machine->IsStillOwned(); }

        // A time plus a step, where a step that is not a number adds nothing
        // and a time that is none (read from a record) starts again at 0:
        // one bad frame time must not stop a clock for good.
        static float Advance(float time, float dt)
        {
            const float sum = time + dt;
            if (!std::isnan(sum))
                return sum;
            return std::isnan(time) ? 0.0f : time;
        }

        static void Call(Callback callback, T* owner, float dt)
        {
            if (callback != nullptr)
                (owner->*callback)(dt);
        }

        // A transition without a condition never holds. The condition is
        // read before the call: the transition may not outlive it.
        static bool Holds(const Transition& transition, T* owner, float dt)
        {
            const Condition condition = transition.condition;
            return condition != nullptr && (owner->*condition)(dt);
        }

        void SaveState(Core::File& file) const
        {
            for (const Transition& transition : transitions)
            {
                file.WriteValue(transition.target);
                file.WriteValue(transition.holdTime);
                file.WriteValue(transition.heldTime);
            }
            Core::WriteString(file, name);
            file.WriteValue(minTimeInState);
        }

        // Targets must lie below stateCount (the size of the machine that
        // holds this state). A bad target or a short record sets the file's
        // read error; from then on nothing more is read and every field not
        // yet read keeps its value.
        void LoadState(Core::File& file, std::size_t stateCount)
        {
            for (Transition& transition : transitions)
            {
                int32_t target = 0;
                if (ReadField(file, target))
                {
                    if (target >= 0 && static_cast<std::size_t>(target) < stateCount)
                        transition.target = target;
                    else
                        file.SetReadError();
                }
                ReadField(file, transition.holdTime);
                ReadField(file, transition.heldTime);
            }
            if (!file.HasReadError())
                Core::ReadString(file, name);
            ReadField(file, minTimeInState);
        }

        // One value, unless an earlier read of the file has failed: a stream
        // skips a value too long for what remains, so reading on after a
        // failure would take later bytes for the wrong fields.
        template <class V>
        static bool ReadField(Core::File& file, V& value)
        {
            if (file.HasReadError())
                return false;
            if (file.ReadValue(value))
                return true;
            file.SetReadError();
            return false;
        }

        friend class StateMachine<T>;

        // Set by the machine for the time its step asks the conditions; a
        // copy of the state is asked by none.
        struct AskingMachine
        {
            AskingMachine() = default;
            AskingMachine(const AskingMachine&) {}
            AskingMachine& operator=(const AskingMachine&) { return *this; }
            const StateMachine<T>* machine = nullptr;
        };
        AskingMachine asking;
    };

    // A leaf state: its update runs on every step of the machine while it is
    // the current state.
    template <class T>
    class State : public StateBase<T>
    {
    public:
        using typename StateBase<T>::Callback;

        Callback onUpdate = nullptr;

        explicit State(float minTime = 0.0f) : StateBase<T>(minTime) {}
        State(const State&) = default;
        ~State() override = default;

        State* CloneState() const override { return MARROW_NEW State(*this); }
        void OnUpdate(T* owner, float dt) override { StateBase<T>::Call(onUpdate, owner, dt); }
        virtual void SetOnUpdate(Callback callback) { onUpdate = callback; }
    };

    template <class T>
    class StateMachine : public StateBase<T>
    {
    public:
        using States = std::vector<Core::SmartPtr<StateBase<T>>, Core::PoolAllocator<Core::SmartPtr<StateBase<T>>>>;

        States states;
        T* owner = nullptr;          // not counted: the owner holds the machine
        float timeInState = 0.0f;
        int32_t currentState = 0;
        int32_t forcedState = -1;
        int32_t initialState = 0;
        bool firstRun = true;

        // The machine takes one reference to each state. The minimum time is
        // the machine's own, which counts only when it is a state of another
        // machine.
        StateMachine(std::span<StateBase<T>* const> stateList, int32_t initial, float minTime, T* machineOwner)
            : StateBase<T>(minTime), owner(machineOwner), currentState(initial), initialState(initial)
        {
            states.reserve(stateList.size());
            for (StateBase<T>* state : stateList)
                states.emplace_back(state);
        }

        StateMachine(std::initializer_list<StateBase<T>*> stateList, int32_t initial, float minTime, T* machineOwner)
            : StateMachine(std::span<StateBase<T>* const>(stateList.begin(), stateList.size()), initial, minTime,
                           machineOwner)
        {
        }

        // Deep: every state is cloned; the owner is the source's until
        // SetOwner is called.
        StateMachine(const StateMachine& other)
            : StateBase<T>(other), owner(other.owner), timeInState(other.timeInState),
              currentState(other.currentState), forcedState(other.forcedState), initialState(other.initialState),
              firstRun(other.firstRun)
        {
            states.reserve(other.states.size());
            other.ForEachHeldState([this](StateBase<T>& state) { states.emplace_back(state.CloneState()); });
        }

        ~StateMachine() override = default;

        StateMachine* CloneState() const override { return MARROW_NEW StateMachine(*this); }

        void Save(Core::File& file) override
        {
            ForEachHeldState([&file](StateBase<T>& state) { state.Save(file); });
            file.WriteValue(timeInState);
            file.WriteValue(currentState);
            file.WriteValue(forcedState);
            file.WriteValue(initialState);
            file.WriteValue(static_cast<uint8_t>(firstRun ? 1 : 0));
        }

        // Indices outside the machine are refused (the file's read error is
        // set and the old index stays), so a damaged record cannot make a
        // later step read past the states.
        void Load(Core::File& file) override
        {
            ForEachHeldState([this, &file](StateBase<T>& state) { LoadChild(state, file); });
            StateBase<T>::ReadField(file, timeInState);
            ReadIndex(file, currentState, false);
            ReadIndex(file, forcedState, true);
            ReadIndex(file, initialState, false);
            uint8_t run = 0;
            if (StateBase<T>::ReadField(file, run))
                firstRun = run != 0;
        }

        // Back to the built condition; every state is reset in index order.
        // The machine's own transitions keep their held times.
        void Reset(T* machineOwner, float dt) override
        {
            timeInState = 0.0f;
            currentState = initialState;
            firstRun = true;
            forcedState = -1;
            ForEachHeldState([machineOwner, dt](StateBase<T>& state) { state.Reset(machineOwner, dt); });
        }

        // The step. Indices that name no state (a target or a forced index
        // past the states, states taken out of the list) switch nowhere, and
        // a current index that names none runs nothing. A callback may make
        // the owner let go of this machine (replace it, or end the owner): a
        // counted machine then lives to the end of the step and calls no
        // more hooks.
        void OnUpdate(T* machineOwner, float dt) override
        {
            const Core::SmartPtr<StateMachine> self = this->GetReferenceCount() > 0 ? this : nullptr;
            const auto running = [&self] { return !self || self->GetReferenceCount() > 1; };
            if (!Current())
                return;
            if (firstRun)
            {
                timeInState = 0.0f;
                firstRun = false;
                Enter(machineOwner, dt);
                if (running())
                    Step(machineOwner, dt);
                return;
            }
            if (forcedState != -1 && !IsState(forcedState))
                forcedState = -1;
            if (forcedState != -1)
            {
                timeInState = 0.0f;
                Exit(machineOwner, dt);
                if (!running())
                    return;
                currentState = forcedState;
                Enter(machineOwner, dt);
                if (!running())
                    return;
                Step(machineOwner, dt);
                forcedState = -1;
                return;
            }
            timeInState = StateBase<T>::Advance(timeInState, dt);
            const Core::SmartPtr<StateBase<T>> current = Current();
            if (current->minTimeInState <= timeInState)
            {
                current->asking.machine = self ? this : nullptr;
                const int32_t next = current->CheckTransitions(machineOwner, dt);
                current->asking.machine = nullptr;
                if (!running())
                    return;
                if (IsState(next))
                {
                    timeInState = 0.0f;
                    Exit(machineOwner, dt);
                    if (!running())
                        return;
                    currentState = next;
                    Enter(machineOwner, dt);
                    if (!running())
                        return;
                }
            }
            Step(machineOwner, dt);
        }

        // Leaving a nested machine restarts it; its exit callback never runs.
        void OnExit(T* machineOwner, float dt) override { Reset(machineOwner, dt); }

        virtual void Update(float dt)
        {
            if (owner != nullptr)
                OnUpdate(owner, dt);
        }

        virtual void Restart(float dt)
        {
            if (owner != nullptr)
                Reset(owner, dt);
        }

        // Passes the owner on to nested machines; leaf states hold none.
        void SetOwner(T* newOwner)
        {
            owner = newOwner;
            for (const Core::SmartPtr<StateBase<T>>& state : states)
            {
                if (auto* machine = dynamic_cast<StateMachine*>(state.Get()))
                    machine->SetOwner(newOwner);
            }
        }

        // Before the first step the chosen state is the first one entered;
        // afterwards the next step switches to it without asking conditions.
        // An index that names no state is ignored.
        void SetState(int32_t index)
        {
            if (!IsState(index))
                return;
            if (firstRun)
                currentState = index;
            else
                forcedState = index;
        }

        // The name game classes use for SetState.
        void ForceState(int32_t index) { SetState(index); }

        // Whether, during its own step, the machine is held by more than the
        // step itself (its owner, or a parent machine).
        bool IsStillOwned() const { return this->GetReferenceCount() > 1; }

    private:
        // Calls visit for each state by index, the state held through its
        // call: an overridden hook may take states out of the list or add
        // some (the list is the owner's builder's, so it stays a vector).
        template <class Visit>
        void ForEachHeldState(Visit visit) const
        {
            for (std::size_t index = 0; index < states.size(); ++index)
            {
                const Core::SmartPtr<StateBase<T>> state = states[index];
                if (state)
                    visit(*state);
            }
        }

        bool IsState(int32_t index) const { return index >= 0 && static_cast<std::size_t>(index) < states.size(); }

        // The current state, held by the caller for its call: a callback may
        // take states out of the list. Null when the index names none.
        Core::SmartPtr<StateBase<T>> Current() const
        {
            return IsState(currentState) ? states[static_cast<std::size_t>(currentState)] : nullptr;
        }

        // The hooks of the current state, when there is one.
        void Enter(T* machineOwner, float dt)
        {
            if (const Core::SmartPtr<StateBase<T>> current = Current())
                current->OnEnter(machineOwner, dt);
        }

        void Exit(T* machineOwner, float dt)
        {
            if (const Core::SmartPtr<StateBase<T>> current = Current())
                current->OnExit(machineOwner, dt);
        }

        void Step(T* machineOwner, float dt)
        {
            if (const Core::SmartPtr<StateBase<T>> current = Current())
                current->OnUpdate(machineOwner, dt);
        }

        // A leaf's targets index this machine's states; a nested machine
        // checks its own.
        void LoadChild(StateBase<T>& state, Core::File& file)
        {
            if (auto* machine = dynamic_cast<StateMachine*>(&state))
                machine->Load(file);
            else
                state.LoadState(file, states.size());
        }

        void ReadIndex(Core::File& file, int32_t& index, bool noneAllowed)
        {
            int32_t value = 0;
            if (!StateBase<T>::ReadField(file, value))
                return;
            const bool valid = (value >= 0 && static_cast<std::size_t>(value) < states.size()) ||
                               (noneAllowed && value == -1);
            if (valid)
                index = value;
            else
                file.SetReadError();
        }
    };
}
