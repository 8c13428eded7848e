#include "Marrowgate_StateMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
    // An owner that writes every call into its own log, so a test sees the
    // exact order of hooks and conditions, and whose conditions answer what
    // the test sets.
    class Walker
    {
    public:
        std::vector<std::string> log;
        bool first = false;
        bool second = false;

#define WALKER_HOOKS(X)                                                                                                \
    void Enter##X(float) { log.push_back("enter" #X); }                                                                \
    void Update##X(float) { log.push_back("update" #X); }                                                              \
    void Exit##X(float) { log.push_back("exit" #X); }
        WALKER_HOOKS(A)
        WALKER_HOOKS(B)
        WALKER_HOOKS(C)
        WALKER_HOOKS(M)
#undef WALKER_HOOKS

        bool First(float)
        {
            log.push_back("first?");
            return first;
        }
        bool Second(float)
        {
            log.push_back("second?");
            return second;
        }

        void Clear() { log.clear(); }
    };

    using WState = Marrowgate::State<Walker>;
    using WMachine = Marrowgate::StateMachine<Walker>;
    using WBase = Marrowgate::StateBase<Walker>;
    using Log = std::vector<std::string>;
    constexpr float Step = 0.25f;

    WState* Leaf(const char* name, float minTime, void (Walker::*enter)(float), void (Walker::*update)(float),
                 void (Walker::*exit)(float))
    {
        WState* state = MARROW_NEW WState(minTime);
        state->name = Core::String(name);  // assigning the pointer warns falsely in g++ 12 at -O3
        state->SetOnEnter(enter);
        state->SetOnUpdate(update);
        state->SetOnExit(exit);
        return state;
    }

    WState* LeafA(float minTime = 0.0f) { return Leaf("A", minTime, &Walker::EnterA, &Walker::UpdateA, &Walker::ExitA); }
    WState* LeafB(float minTime = 0.0f) { return Leaf("B", minTime, &Walker::EnterB, &Walker::UpdateB, &Walker::ExitB); }
    WState* LeafC(float minTime = 0.0f) { return Leaf("C", minTime, &Walker::EnterC, &Walker::UpdateC, &Walker::ExitC); }

    void AddTransition(WBase* state, int32_t target, bool (Walker::*condition)(float), float holdTime)
    {
        state->transitions.push_back({target, condition, holdTime, 0.0f});
    }

    // A -> B when First holds for holdTime; A has the given minimum time.
    Core::SmartPtr<WMachine> TwoStates(Walker& owner, float minTime, float holdTime)
    {
        WState* a = LeafA(minTime);
        AddTransition(a, 1, &Walker::First, holdTime);
        WState* b = LeafB();
        Core::SmartPtr<WMachine> machine = MARROW_NEW WMachine({a, b}, 0, 0.0f, &owner);
        machine->name = "movementSM";
        return machine;
    }
}

TEST(StateMachine, FirstStepOnlyEntersAndUpdatesTheInitialState)
{
    Walker owner;
    owner.first = true;
    Core::SmartPtr<WMachine> machine = TwoStates(owner, 0.0f, 0.0f);
    EXPECT_EQ(machine->GetReferenceCount(), 1);
    EXPECT_EQ(machine->states[0]->GetReferenceCount(), 1);

    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"enterA", "updateA"}));
    EXPECT_EQ(machine->timeInState, 0.0f);
    EXPECT_FALSE(machine->firstRun);

    // With minimum time 0 and hold time 0 the second step switches at once.
    owner.Clear();
    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"first?", "exitA", "enterB", "updateB"}));
    EXPECT_EQ(machine->currentState, 1);
    EXPECT_EQ(machine->timeInState, 0.0f);
}

TEST(StateMachine, TransitionsWaitForTheMinimumTimeInState)
{
    Walker owner;
    owner.first = true;
    Core::SmartPtr<WMachine> machine = TwoStates(owner, 0.5f, 0.0f);
    machine->Update(Step);   // enters A

    owner.Clear();
    machine->Update(Step);   // 0.25 in state: not asked
    EXPECT_EQ(owner.log, (Log{"updateA"}));
    EXPECT_EQ(machine->timeInState, 0.25f);

    owner.Clear();
    machine->Update(Step);   // 0.5 in state: reaching the minimum is enough
    EXPECT_EQ(owner.log, (Log{"first?", "exitA", "enterB", "updateB"}));
}

TEST(StateMachine, HoldTimeNeedsConsecutiveSteps)
{
    Walker owner;
    owner.first = true;
    Core::SmartPtr<WMachine> machine = TwoStates(owner, 0.0f, 0.5f);
    WBase::Transition& transition = machine->states[0]->transitions[0];
    machine->Update(Step);   // enters A

    machine->Update(Step);
    EXPECT_EQ(machine->currentState, 0);
    EXPECT_EQ(transition.heldTime, 0.25f);

    // A break starts the count again.
    owner.first = false;
    machine->Update(Step);
    EXPECT_EQ(transition.heldTime, 0.0f);

    owner.first = true;
    machine->Update(Step);
    EXPECT_EQ(machine->currentState, 0);
    machine->Update(Step);
    EXPECT_EQ(machine->currentState, 1);
    EXPECT_EQ(transition.heldTime, 0.0f);
}

TEST(StateMachine, EarlierTransitionWinsAndLaterIsNotAsked)
{
    Walker owner;
    owner.first = true;
    owner.second = true;
    WState* a = LeafA();
    AddTransition(a, 1, &Walker::First, 0.0f);
    AddTransition(a, 2, &Walker::Second, 0.0f);
    Core::SmartPtr<WMachine> machine = MARROW_NEW WMachine({a, LeafB(), LeafC()}, 0, 0.0f, &owner);
    machine->Update(Step);

    owner.Clear();
    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"first?", "exitA", "enterB", "updateB"}));
    EXPECT_EQ(machine->currentState, 1);
}

TEST(StateMachine, FiringClearsEveryHeldTimeOfTheStateLeft)
{
    Walker owner;
    WState* a = LeafA();
    AddTransition(a, 1, &Walker::First, 0.0f);
    AddTransition(a, 0, &Walker::Second, 1.0f);   // a self transition, held but not yet due
    Core::SmartPtr<WMachine> machine = MARROW_NEW WMachine({a, LeafB()}, 0, 0.0f, &owner);
    machine->Update(Step);

    owner.second = true;
    machine->Update(Step);
    machine->Update(Step);
    EXPECT_EQ(a->transitions[1].heldTime, 0.5f);

    owner.first = true;
    machine->Update(Step);
    EXPECT_EQ(machine->currentState, 1);
    EXPECT_EQ(a->transitions[0].heldTime, 0.0f);
    EXPECT_EQ(a->transitions[1].heldTime, 0.0f);
}

TEST(StateMachine, SelfTransitionExitsAndReentersTheState)
{
    Walker owner;
    WState* a = LeafA();
    AddTransition(a, 1, &Walker::Second, 1.0f);
    AddTransition(a, 0, &Walker::First, 0.5f);
    Core::SmartPtr<WMachine> machine = MARROW_NEW WMachine({a, LeafB()}, 0, 0.0f, &owner);
    machine->Update(Step);

    owner.first = true;
    owner.second = true;
    machine->Update(Step);
    EXPECT_EQ(machine->timeInState, 0.25f);

    owner.Clear();
    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"second?", "first?", "exitA", "enterA", "updateA"}));
    EXPECT_EQ(machine->currentState, 0);
    EXPECT_EQ(machine->timeInState, 0.0f);
    EXPECT_EQ(a->transitions[0].heldTime, 0.0f);
    EXPECT_EQ(a->transitions[1].heldTime, 0.0f);
}

TEST(StateMachine, ForcedSwitchAsksNoConditionAndKeepsHeldTimes)
{
    Walker owner;
    owner.first = true;
    Core::SmartPtr<WMachine> machine = TwoStates(owner, 0.0f, 1.0f);
    WBase::Transition& transition = machine->states[0]->transitions[0];
    machine->Update(Step);
    machine->Update(Step);
    EXPECT_EQ(transition.heldTime, 0.25f);

    owner.Clear();
    machine->SetState(1);
    EXPECT_EQ(machine->forcedState, 1);
    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"exitA", "enterB", "updateB"}));
    EXPECT_EQ(machine->forcedState, -1);
    EXPECT_EQ(machine->timeInState, 0.0f);
    EXPECT_EQ(transition.heldTime, 0.25f);

    // Back in A the count resumes from where it stood.
    machine->SetState(0);
    machine->Update(Step);
    machine->Update(Step);
    EXPECT_EQ(transition.heldTime, 0.5f);

    // Forcing the current state exits and enters it again.
    machine->Update(Step);
    owner.Clear();
    machine->SetState(0);
    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"exitA", "enterA", "updateA"}));
    EXPECT_EQ(machine->timeInState, 0.0f);
}

TEST(StateMachine, SetStateBeforeTheFirstStepChoosesTheFirstState)
{
    Walker owner;
    owner.first = true;
    Core::SmartPtr<WMachine> machine = MARROW_NEW WMachine({LeafA(), LeafB(), LeafC()}, 0, 0.0f, &owner);
    machine->SetState(2);
    EXPECT_EQ(machine->forcedState, -1);
    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"enterC", "updateC"}));

    machine->Restart(Step);
    EXPECT_EQ(machine->currentState, 0);
    EXPECT_TRUE(machine->firstRun);
    owner.Clear();
    machine->Update(Step);
    EXPECT_EQ(owner.log, (Log{"enterA", "updateA"}));
}

TEST(StateMachine, WithoutOwnerUpdateAndRestartDoNothing)
{
    Walker owner;
    Core::SmartPtr<WMachine> machine = TwoStates(owner, 0.0f, 0.0f);
    machine->owner = nullptr;
    machine->Update(Step);
    EXPECT_TRUE(machine->firstRun);
    machine->SetOwner(&owner);
    machine->Update(Step);
    machine->owner = nullptr;
    machine->Restart(Step);
    EXPECT_FALSE(machine->firstRun);
    EXPECT_EQ(owner.log, (Log{"enterA", "updateA"}));
}

TEST(StateMachine, NestedMachineRunsAsAStateAndRestartsWhenLeft)
{
    Walker owner;
    // Inner: A -> B when First holds.
    WState* a = LeafA();
    AddTransition(a, 1, &Walker::First, 0.0f);
    WMachine* inner = MARROW_NEW WMachine({a, LeafB()}, 0, 0.5f, &owner);
    inner->SetOnEnter(&Walker::EnterM);
    inner->SetOnExit(&Walker::ExitM);
    AddTransition(inner, 1, &Walker::Second, 0.0f);   // the outer machine leaves inner for C
    Core::SmartPtr<WMachine> outer = MARROW_NEW WMachine({inner, LeafC()}, 0, 0.0f, &owner);

    outer->Update(Step);
    EXPECT_EQ(owner.log, (Log{"enterM", "enterA", "updateA"}));

    owner.first = true;
    owner.second = true;
    owner.Clear();
    outer->Update(Step);   // outer 0.25 < inner's 0.5 minimum: only the inner step
    EXPECT_EQ(owner.log, (Log{"first?", "exitA", "enterB", "updateB"}));
    EXPECT_EQ(inner->currentState, 1);

    owner.Clear();
    outer->Update(Step);   // the outer transition fires: inner is reset, its exit hook never runs
    EXPECT_EQ(owner.log, (Log{"second?", "enterC", "updateC"}));
    EXPECT_EQ(inner->currentState, 0);
    EXPECT_TRUE(inner->firstRun);

    // Entering it again starts it afresh at its initial state.
    owner.Clear();
    outer->SetState(0);
    outer->Update(Step);
    EXPECT_EQ(owner.log, (Log{"exitC", "enterM", "enterA", "updateA"}));
}

TEST(StateMachine, CopyContinuesWhereTheSourceStoodUnderItsNewOwner)
{
    Walker source;
    source.first = true;
    WState* a = LeafA();
    AddTransition(a, 1, &Walker::First, 1.0f);
    WMachine* inner = MARROW_NEW WMachine({a, LeafB()}, 0, 0.0f, &source);
    Core::SmartPtr<WMachine> machine = MARROW_NEW WMachine({inner, LeafC()}, 0, 0.0f, &source);
    machine->Update(Step);
    machine->Update(Step);
    machine->SetState(1);

    Core::SmartPtr<WMachine> copy = machine->CloneState();
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(copy->owner, &source);
    Walker other;
    copy->SetOwner(&other);
    auto* innerCopy = dynamic_cast<WMachine*>(copy->states[0].Get());
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(innerCopy->owner, &other);
    EXPECT_EQ(innerCopy->states[0]->transitions[0].heldTime, 0.25f);
    EXPECT_EQ(copy->forcedState, 1);

    source.Clear();
    copy->Update(Step);
    EXPECT_TRUE(source.log.empty());
    EXPECT_EQ(other.log, (Log{"enterC", "updateC"}));
    EXPECT_EQ(machine->forcedState, 1);
}

TEST(StateMachine, RecordIsWrittenByteForByte)
{
    Walker owner;
    Core::SmartPtr<WMachine> machine = TwoStates(owner, 0.5f, 0.25f);
    machine->states[1]->name = "Run";
    machine->states[0]->name = "Idle";
    machine->states[0]->transitions[0].heldTime = 0.125f;
    machine->timeInState = 1.5f;
    machine->currentState = 1;
    machine->forcedState = -1;
    machine->firstRun = false;

    Core::MemoryFile file;
    machine->Save(file);
    const std::vector<uint8_t> expected = {
        0x01, 0x00, 0x00, 0x00,               // A's transition: target 1
        0x00, 0x00, 0x80, 0x3E,               // hold time 0.25
        0x00, 0x00, 0x00, 0x3E,               // held time 0.125
        0x04, 0x00, 0x00, 0x00, 'I', 'd', 'l', 'e',
        0x00, 0x00, 0x00, 0x3F,               // minimum time 0.5
        0x03, 0x00, 0x00, 0x00, 'R', 'u', 'n',  // B: no transitions, its name
        0x00, 0x00, 0x00, 0x00,               // minimum time 0
        0x00, 0x00, 0xC0, 0x3F,               // time in state 1.5
        0x01, 0x00, 0x00, 0x00,               // current 1
        0xFF, 0xFF, 0xFF, 0xFF,               // forced -1
        0x00, 0x00, 0x00, 0x00,               // initial 0
        0x00,                                 // first run cleared
    };
    ASSERT_EQ(file.GetSize(), expected.size());
    EXPECT_EQ(std::memcmp(file.GetData(), expected.data(), expected.size()), 0);

    // Read back into a machine built the same way.
    Walker reader;
    Core::SmartPtr<WMachine> loaded = TwoStates(reader, 0.0f, 0.0f);
    loaded->Load(file);
    EXPECT_FALSE(file.HasReadError());
    EXPECT_EQ(file.GetRemaining(), 0u);
    Core::MemoryFile again;
    loaded->Save(again);
    ASSERT_EQ(again.GetSize(), expected.size());
    EXPECT_EQ(std::memcmp(again.GetData(), expected.data(), expected.size()), 0);
    EXPECT_EQ(loaded->states[0]->name, "Idle");
    EXPECT_EQ(loaded->states[0]->minTimeInState, 0.5f);
    EXPECT_EQ(loaded->states[0]->transitions[0].condition, &Walker::First);
}

TEST(StateMachine, DamagedRecordCannotSelectAStateOutsideTheMachine)
{
    Walker owner;
    Core::SmartPtr<WMachine> source = TwoStates(owner, 0.0f, 0.0f);
    Core::MemoryFile record;
    source->Save(record);
    const std::size_t size = record.GetSize();

    // Byte offsets into the record of a two-state machine and a bad value.
    struct Case
    {
        const char* field;
        std::size_t offset;
        uint8_t value;
    };
    const Case cases[] = {
        {"transition target", 0, 9},
        {"transition target negative", 3, 0x80},
        {"current state", size - 13, 7},
        {"forced state", size - 9, 2},
        {"initial state", size - 5, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        Core::MemoryFile file(record.GetData(), size);
        file.GetData()[c.offset] = c.value;
        Core::SmartPtr<WMachine> loaded = TwoStates(owner, 0.0f, 0.0f);
        loaded->currentState = 1;
        loaded->Load(file);
        EXPECT_TRUE(file.HasReadError());
        EXPECT_EQ(loaded->states[0]->transitions[0].target, 1);
        // Reading stops at the bad value: the current state is read only after the
        // transitions, and kept when it is the bad one.
        EXPECT_EQ(loaded->currentState, c.offset <= size - 13 ? 1 : 0);
        EXPECT_EQ(loaded->forcedState, -1);
        EXPECT_EQ(loaded->initialState, 0);
    }

    // A record cut short: nothing after the cut is read, not even the
    // one-byte first-run flag that would still fit.
    Core::MemoryFile cut(record.GetData(), 10);
    Core::SmartPtr<WMachine> loaded = TwoStates(owner, 0.0f, 0.0f);
    loaded->firstRun = true;
    loaded->Load(cut);
    EXPECT_TRUE(cut.HasReadError());
    EXPECT_TRUE(loaded->firstRun);
    EXPECT_EQ(loaded->states[0]->name, "A");
}

// An index that names no state (chosen by SetState, written into the
// machine's fields, or left behind when states are taken out of the list)
// switches nowhere: the step goes on as if it had not been given, or runs
// nothing when the current index itself names no state.
TEST(StateMachine, IndicesThatNameNoStateSwitchNowhere)
{
    struct Case
    {
        const char* name;
        void (*arrange)(WMachine& machine, Walker& owner);
        Log expected;   // the log of the two steps after the arrangement
    };
    const Case cases[] = {
        {"SetState below 0 before the first step", [](WMachine& m, Walker&) { m.SetState(-5); },
         {"enterA", "updateA", "first?", "updateA"}},
        {"SetState past the states before the first step", [](WMachine& m, Walker&) { m.SetState(2); },
         {"enterA", "updateA", "first?", "updateA"}},
        {"SetState past the states on a running machine",
         [](WMachine& m, Walker&) {
             m.Update(Step);
             m.SetState(7);
         },
         {"first?", "updateA", "first?", "updateA"}},
        {"a forced index past the states",
         [](WMachine& m, Walker&) {
             m.Update(Step);
             m.forcedState = 3;
         },
         {"first?", "updateA", "first?", "updateA"}},
        {"a transition whose target is past the states",
         [](WMachine& m, Walker& owner) {
             m.Update(Step);
             m.states[0]->transitions[0].target = 9;
             owner.first = true;
         },
         {"first?", "updateA", "first?", "updateA"}},
        {"the current state taken out of the list",
         [](WMachine& m, Walker& owner) {
             owner.first = true;
             m.Update(Step);
             m.Update(Step);
             m.states.pop_back();
         },
         {}},
        {"every state taken out before the first step", [](WMachine& m, Walker&) { m.states.clear(); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Walker owner;
        Core::SmartPtr<WMachine> machine = TwoStates(owner, 0.0f, 0.0f);
        c.arrange(*machine, owner);
        owner.Clear();
        machine->Update(Step);
        machine->Update(Step);
        EXPECT_EQ(owner.log, c.expected);
    }
}

namespace
{
    // An owner counted like the game's objects, built into `owner` (its only
    // reference, which a hook may clear through holder), logging to log and
    // acting through the hook given, whose machine has entered A. The
    // machine answered is the caller's to step and is not held: the owner's
    // reference is its only one.
    template <class Owner, class Hook>
    Marrowgate::StateMachine<Owner>* OwnerEnteredA(Core::SmartPtr<Owner>& owner, Log& log, Hook Owner::*hookField,
                                                   Hook hook, Marrowgate::StateMachine<Owner>* (*machineOf)(Owner&))
    {
        owner = MARROW_NEW Owner();
        owner->holder = &owner;
        owner->log = &log;
        (*owner).*hookField = hook;
        owner->machine = machineOf(*owner);
        owner->machine->Update(Step);   // enters A
        return owner->machine.Get();
    }

    // An owner counted like the game's objects, whose hook on entering B
    // runs what the test gives it.
    class CountedOwner : public Core::Object
    {
    public:
        void EnterB(float)
        {
            log->push_back("enterB");
            onEnterB(*this);
        }
        void UpdateB(float) { log->push_back("updateB"); }
        bool Always(float) { return true; }

        Core::SmartPtr<Marrowgate::StateMachine<CountedOwner>> machine;
        Core::SmartPtr<CountedOwner>* holder = nullptr;
        Log* log = nullptr;
        void (*onEnterB)(CountedOwner& self) = nullptr;
    };

    Marrowgate::StateMachine<CountedOwner>* MachineOf(CountedOwner& owner)
    {
        auto* a = MARROW_NEW Marrowgate::State<CountedOwner>(0.0f);
        a->transitions.push_back({1, &CountedOwner::Always, 0.0f, 0.0f});
        auto* b = MARROW_NEW Marrowgate::State<CountedOwner>(0.0f);
        b->SetOnEnter(&CountedOwner::EnterB);
        b->SetOnUpdate(&CountedOwner::UpdateB);
        return MARROW_NEW Marrowgate::StateMachine<CountedOwner>({a, b}, 0, 0.0f, &owner);
    }
}

// A hook that makes the owner let go of the machine stepping it (a new
// machine built in its place, or the owner's own end) ends that step: the
// machine lives to its end and calls no more hooks on the owner.
TEST(StateMachine, AnOwnerThatLetsGoOfItsMachineInAHookEndsTheStep)
{
    const struct
    {
        const char* name;
        void (*onEnterB)(CountedOwner& self);
    } cases[] = {
        {"the machine replaced", [](CountedOwner& self) { self.machine = MachineOf(self); }},
        {"the owner ended", [](CountedOwner& self) { *self.holder = nullptr; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log log;
        Core::SmartPtr<CountedOwner> owner;
        Marrowgate::StateMachine<CountedOwner>* machine =
            OwnerEnteredA(owner, log, &CountedOwner::onEnterB, c.onEnterB, &MachineOf);
        machine->Update(Step);   // switches to B: enterB lets go
        EXPECT_EQ(log, Log{"enterB"});
    }
}

// A step whose time is not a number adds none, and a time in state that is
// none (as a record may carry it) starts again at 0: the clocks go on.
TEST(StateMachine, AStepWhoseTimeIsNotANumberStopsNoClock)
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    Walker owner;
    Core::SmartPtr<WMachine> waiting = TwoStates(owner, 0.5f, 0.0f);
    owner.first = true;
    waiting->Update(Step);   // enters A
    waiting->Update(notANumber);
    waiting->Update(Step);
    EXPECT_EQ(waiting->currentState, 0);
    waiting->Update(Step);   // 0.5 in state
    EXPECT_EQ(waiting->currentState, 1);

    Core::SmartPtr<WMachine> holding = TwoStates(owner, 0.0f, 0.5f);
    holding->Update(Step);
    holding->Update(Step);          // held 0.25
    holding->Update(notANumber);    // still 0.25
    EXPECT_EQ(holding->currentState, 0);
    holding->Update(Step);          // held 0.5
    EXPECT_EQ(holding->currentState, 1);

    Core::SmartPtr<WMachine> loaded = TwoStates(owner, 0.5f, 0.0f);
    loaded->Update(Step);
    loaded->timeInState = notANumber;
    loaded->Update(Step);   // starts again at 0
    loaded->Update(Step);
    loaded->Update(Step);
    EXPECT_EQ(loaded->currentState, 1);
}

namespace
{
    // An owner counted like the game's objects whose first condition, asked
    // in state A, does what the test gives it to the walked transitions,
    // the machine or itself.
    class AskingOwner : public Core::Object
    {
    public:
        bool Changes(float)
        {
            log->push_back("changes?");
            if (!acted)
            {
                acted = true;
                act(*this);
            }
            return true;
        }
        bool Later(float)
        {
            log->push_back("later?");
            return false;
        }
        bool Added(float)
        {
            log->push_back("added?");
            return false;
        }
        void EnterB(float) { log->push_back("enterB"); }

        Marrowgate::StateBase<AskingOwner>& StateA() { return *machine->states[0]; }

        Core::SmartPtr<Marrowgate::StateMachine<AskingOwner>> machine;
        Core::SmartPtr<AskingOwner>* holder = nullptr;
        Log* log = nullptr;
        bool acted = false;
        void (*act)(AskingOwner& self) = nullptr;
    };

    Marrowgate::StateMachine<AskingOwner>* AskingMachineOf(AskingOwner& owner)
    {
        auto* a = MARROW_NEW Marrowgate::State<AskingOwner>(0.0f);
        a->transitions.push_back({1, &AskingOwner::Changes, 0.0f, 0.0f});
        a->transitions.push_back({1, &AskingOwner::Later, 0.0f, 0.0f});
        auto* b = MARROW_NEW Marrowgate::State<AskingOwner>(0.0f);
        b->SetOnEnter(&AskingOwner::EnterB);
        return MARROW_NEW Marrowgate::StateMachine<AskingOwner>({a, b}, 0, 0.0f, &owner);
    }
}

// A condition changes the list its check walks, or ends the machine or its
// owner: a check whose list changed ends at once and fires nothing, and what
// the list became is asked from the next step; nothing more is asked of an
// owner let go of. A list put back as it was (a copy swapped in) is walked on.
TEST(StateMachine, AConditionThatChangesWhatItsCheckWalksEndsTheCheck)
{
    using Transition = Marrowgate::StateBase<AskingOwner>::Transition;
    const struct
    {
        const char* name;
        void (*act)(AskingOwner& self);
        Log actingStep;   // what the step whose condition acts asks and runs
        Log nextStep;     // and the step after it
        int32_t stateAfter;
    } cases[] = {
        {"a transition added (the list grows past its room)",
         [](AskingOwner& self) {
             for (int i = 0; i < 64; ++i)
                 self.StateA().transitions.push_back(Transition{0, &AskingOwner::Added, 1000.0f, 0.0f});
         },
         {"changes?"}, {"changes?", "enterB"}, 1},
        {"the asking transition removed",
         [](AskingOwner& self) { self.StateA().transitions.erase(self.StateA().transitions.begin()); },
         {"changes?"}, {"later?"}, 0},
        {"every transition removed", [](AskingOwner& self) { self.StateA().transitions.clear(); }, {"changes?"}, {},
         0},
        {"the transitions replaced by a copy of themselves",
         [](AskingOwner& self) {
             auto copy = self.StateA().transitions;
             self.StateA().transitions.swap(copy);
         },
         {"changes?", "enterB"}, {}, 1},
        // The new machine starts over: its first step enters A, asking nothing.
        {"the machine replaced", [](AskingOwner& self) { self.machine = AskingMachineOf(self); }, {"changes?"}, {},
         0},
        {"the owner ended", [](AskingOwner& self) { *self.holder = nullptr; }, {"changes?"}, {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log log;
        Core::SmartPtr<AskingOwner> owner;
        Marrowgate::StateMachine<AskingOwner>* machine =
            OwnerEnteredA(owner, log, &AskingOwner::act, c.act, &AskingMachineOf);
        machine->Update(Step);   // asks A's first condition, which acts
        EXPECT_EQ(log, c.actingStep);
        log.clear();
        if (!owner)
            continue;
        owner->machine->Update(Step);
        EXPECT_EQ(log, c.nextStep);
        EXPECT_EQ(owner->machine->currentState, c.stateAfter);
    }
}
