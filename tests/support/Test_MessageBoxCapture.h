#pragma once

// Replaces the message-box presenter for the life of the object, so that a
// test never blocks on a box: every box is recorded and answered with the
// button the test chose (or the box's default).

#include "PAL_MessageBox.h"

#include <vector>

class MessageBoxCapture
{
public:
    MessageBoxCapture()
    {
        previous = PAL::GetMessageBoxPresenter();
        Current() = this;
        PAL::SetMessageBoxPresenter(&Present);
    }

    ~MessageBoxCapture()
    {
        PAL::SetMessageBoxPresenter(previous);
        Current() = nullptr;
    }

    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    // The button the next boxes answer with; SystemResultFailed means the
    // box's first (default) button.
    void Answer(PAL::SystemMessageBoxResult button) { answer = button; }

    const std::vector<PAL::MessageBoxRequest>& GetRequests() const { return requests; }

private:
    static MessageBoxCapture*& Current()
    {
        static MessageBoxCapture* current = nullptr;
        return current;
    }

    static PAL::SystemMessageBoxResult Present(const PAL::MessageBoxRequest& request)
    {
        MessageBoxCapture* self = Current();
        if (self == nullptr)
            return request.buttonCount > 0 ? request.buttons[0] : PAL::SystemResultOK;
        self->requests.push_back(request);
        if (self->answer != PAL::SystemResultFailed)
            return self->answer;
        return request.buttonCount > 0 ? request.buttons[0] : PAL::SystemResultOK;
    }

    PAL::MessageBoxPresenter previous = nullptr;
    PAL::SystemMessageBoxResult answer = PAL::SystemResultFailed;
    std::vector<PAL::MessageBoxRequest> requests;
};
