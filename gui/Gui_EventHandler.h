#pragma once

// Event handlers of the controls: a member function of some object, called
// with the sender (and, for the mouse lists, the event record). A control
// owns the handlers of its lists; nothing removes a handler but a form
// going away, which takes its own off its close button.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace GUI
{
    class Control;

    // The record the mouse lists hand their handlers.
    struct MouseEvent
    {
        int32_t button = 3;  // 0 left, 1 middle, 2 right, 3 none
        int32_t reserved0 = 0;
        int32_t reserved1 = 0;
        float x = 0.0f;  // the mouse in GUI coordinates
        float y = 0.0f;
    };

    template <class Sender>
    class MemberFunctionBase1Param
    {
    public:
        virtual ~MemberFunctionBase1Param() = default;
        virtual void Invoke(Sender sender) = 0;
    };

    template <class T, class Sender>
    class MemberFunction1Param : public MemberFunctionBase1Param<Sender>
    {
    public:
        using Function = void (T::*)(Sender);

        MemberFunction1Param(T* target, Function member) : object(target), function(member) {}
        void Invoke(Sender sender) override { (object->*function)(sender); }

        T* object;
        Function function;
    };

    // The handlers of the lists that carry an event record.
    template <class Sender, class Record>
    class MemberFunctionBase2Param
    {
    public:
        virtual ~MemberFunctionBase2Param() = default;
        virtual void Invoke(Sender sender, Record* record) = 0;
    };

    template <class T, class Sender, class Record>
    class MemberFunction2Param : public MemberFunctionBase2Param<Sender, Record>
    {
    public:
        using Function = void (T::*)(Sender, Record*);

        MemberFunction2Param(T* target, Function member) : object(target), function(member) {}
        void Invoke(Sender sender, Record* record) override { (object->*function)(sender, record); }

        T* object;
        Function function;
    };

    // The handlers of one event, oldest first. While empty the list is one
    // null pointer: most controls have no handlers for most of their
    // thirteen events, and a control that carries small lists is quicker to
    // walk and to free.
    template <class Handler>
    class HandlerList
    {
    public:
        using Held = std::unique_ptr<Handler>;

        bool empty() const { return items == nullptr || items->empty(); }
        std::size_t size() const { return items != nullptr ? items->size() : 0; }
        Held& operator[](std::size_t index) { return (*items)[index]; }
        const Held& operator[](std::size_t index) const { return (*items)[index]; }
        Held* begin() { return items != nullptr ? items->data() : nullptr; }
        Held* end() { return items != nullptr ? items->data() + items->size() : nullptr; }
        const Held* begin() const { return items != nullptr ? items->data() : nullptr; }
        const Held* end() const { return items != nullptr ? items->data() + items->size() : nullptr; }

        void push_back(Held handler)
        {
            if (items == nullptr)
                items = std::make_unique<std::vector<Held>>();
            items->push_back(std::move(handler));
        }
        // Takes out [first, last), both from this list.
        void erase(Held* first, Held* last)
        {
            if (items != nullptr && first != last)
                items->erase(items->begin() + (first - items->data()), items->begin() + (last - items->data()));
        }
        void clear() { items.reset(); }

    private:
        std::unique_ptr<std::vector<Held>> items;
    };

    using EventHandler = MemberFunctionBase1Param<Control*>;
    using EventHandlerList = HandlerList<EventHandler>;
    using MouseEventHandler = MemberFunctionBase2Param<Control*, MouseEvent>;
    using MouseEventHandlerList = HandlerList<MouseEventHandler>;

    namespace Detail
    {
        template <class Handler, class Base, class T, class Function>
        void AddUnique(HandlerList<Base>& list, T* object, Function function)
        {
            if (object == nullptr)
                return;
            for (const std::unique_ptr<Base>& held : list)
            {
                const auto* same = dynamic_cast<const Handler*>(held.get());
                if (same != nullptr && same->object == object && same->function == function)
                    return;
            }
            list.push_back(std::make_unique<Handler>(object, function));
        }
    }

    // Appends a handler calling object->function; nothing for a null object
    // or when the list already calls that function on that object.
    template <class T>
    void AddEventHandler(EventHandlerList& list, T* object, void (T::*function)(Control*))
    {
        Detail::AddUnique<MemberFunction1Param<T, Control*>>(list, object, function);
    }

    template <class T>
    void AddEventHandler(MouseEventHandlerList& list, T* object, void (T::*function)(Control*, MouseEvent*))
    {
        Detail::AddUnique<MemberFunction2Param<T, Control*, MouseEvent>>(list, object, function);
    }

    // Calls every handler in list order (oldest first). Handlers added while
    // the list runs are called too.
    inline void RaiseEvent(EventHandlerList& list, Control* sender)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->Invoke(sender);
    }

    inline void RaiseEvent(MouseEventHandlerList& list, Control* sender, MouseEvent* record)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->Invoke(sender, record);
    }
}
