/*
 * Shows a modal message box and translates between two sets of codes: the engine's button flags
 * and the system's styles and results. ShowMessageBox turns the engine's button set into a system
 * style and the style into a request that lists its buttons, hands the request to the current
 * presenter and maps the answer back to an engine code. The presenter is one shared atomic
 * function pointer, SDL's box by default, so what is shown can be swapped without touching the
 * callers. When SDL cannot show a box, the text goes to stderr and the first button is the answer.
 */
#include "PAL_MessageBox.h"

#include "Core_String.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace PAL
{
    namespace
    {
        // Declared ahead of its definition because the presenter below starts out pointing at it.
        SystemMessageBoxResult ShowWithSDL(const MessageBoxRequest& request);

        // Never null: it starts at ShowWithSDL, and SetMessageBoxPresenter stores that again when
        // given null, so ShowSystemMessageBox calls it without a check. Being atomic, it can be
        // replaced while another thread loads it.
        std::atomic<MessageBoxPresenter> presenter{&ShowWithSDL};

        const char* GetButtonText(SystemMessageBoxResult button)
        {
            switch (button)
            {
            case SystemResultOK: return "OK";
            case SystemResultCancel: return "Cancel";
            case SystemResultAbort: return "Abort";
            case SystemResultRetry: return "Retry";
            case SystemResultIgnore: return "Ignore";
            case SystemResultYes: return "Yes";
            case SystemResultNo: return "No";
            case SystemResultTryAgain: return "Try Again";
            case SystemResultContinue: return "Continue";
            default: return "OK";
            }
        }

        Uint32 GetIconFlags(int icon)
        {
            switch (icon)
            {
            case MessageBoxIconInformation: return SDL_MESSAGEBOX_INFORMATION;
            case MessageBoxIconWarning: return SDL_MESSAGEBOX_WARNING;
            case MessageBoxIconError: return SDL_MESSAGEBOX_ERROR;
            case MessageBoxIconQuestion: return SDL_MESSAGEBOX_INFORMATION;  // SDL has no question icon
            default: return 0;
            }
        }

        // A box closed without a button answers Cancel when it has one,
        // otherwise its default button.
        SystemMessageBoxResult GetClosedResult(const MessageBoxRequest& request)
        {
            for (int i = 0; i < request.buttonCount; ++i)
                if (request.buttons[i] == SystemResultCancel)
                    return SystemResultCancel;
            // A Yes/No box has no Cancel, so closing it answers Yes, its first button.
            return request.buttonCount > 0 ? request.buttons[0] : SystemResultOK;
        }

        // Without a display the box goes to stderr and answers its default.
        SystemMessageBoxResult WriteToStderr(const MessageBoxRequest& request)
        {
            std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
            std::fflush(stderr);
            return request.buttonCount > 0 ? request.buttons[0] : SystemResultOK;
        }

        SystemMessageBoxResult ShowWithSDL(const MessageBoxRequest& request)
        {
            // As many as the request's own array holds, so buttonCount must lie between 0 and 3.
            SDL_MessageBoxButtonData buttons[3] = {};
            for (int i = 0; i < request.buttonCount; ++i)
            {
                // The system result itself serves as SDL's button id, so the pressed id needs only
                // a cast afterwards.
                buttons[i].buttonid = request.buttons[i];
                buttons[i].text = GetButtonText(request.buttons[i]);
                // Flags are added because one button can carry both: in Cancel, Try Again,
                // Continue the first button is Cancel and answers Return as well as Escape.
                if (i == 0)
                    buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
                if (request.buttons[i] == SystemResultCancel)
                    buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            }
            SDL_MessageBoxData data{};
            data.flags = GetIconFlags(request.icon);
            data.window = nullptr;
            data.title = request.caption.c_str();
            data.message = request.text.c_str();
            data.numbuttons = request.buttonCount;
            data.buttons = buttons;

            int pressed = -1;
            if (SDL_ShowMessageBox(&data, &pressed) != 0)
                return WriteToStderr(request);
            // SDL gives -1 for a box closed without a button. The results used as ids are all
            // positive, so no button can be mistaken for that.
            if (pressed < 0)
                return GetClosedResult(request);
            return static_cast<SystemMessageBoxResult>(pressed);
        }
    }

    void SetMessageBoxPresenter(MessageBoxPresenter replacement)
    {
        presenter.store(replacement != nullptr ? replacement : &ShowWithSDL);
    }

    MessageBoxPresenter GetMessageBoxPresenter()
    {
        return presenter.load();
    }

    // The order in each list below matters: the first button gets the Return key in ShowWithSDL
    // and is the answer in WriteToStderr.
    MessageBoxRequest MakeMessageBoxRequest(const char* caption, const char* text, int icon, int style)
    {
        MessageBoxRequest request;
        request.caption = caption != nullptr ? caption : "";
        request.text = text != nullptr ? text : "";
        request.icon = icon;
        // Fills the buttons from the front and counts them; a list may have at most three, the
        // size of the array.
        auto set = [&request](std::initializer_list<SystemMessageBoxResult> buttons) {
            request.buttonCount = 0;
            for (SystemMessageBoxResult button : buttons)
                request.buttons[request.buttonCount++] = button;
        };
        switch (style)
        {
        case SystemStyleOKCancel: set({SystemResultOK, SystemResultCancel}); break;
        case SystemStyleAbortRetryIgnore: set({SystemResultAbort, SystemResultRetry, SystemResultIgnore}); break;
        case SystemStyleYesNoCancel: set({SystemResultYes, SystemResultNo, SystemResultCancel}); break;
        case SystemStyleYesNo: set({SystemResultYes, SystemResultNo}); break;
        case SystemStyleRetryCancel: set({SystemResultRetry, SystemResultCancel}); break;
        case SystemStyleCancelTryContinue: set({SystemResultCancel, SystemResultTryAgain, SystemResultContinue}); break;
        default: set({SystemResultOK}); break;
        }
        return request;
    }

    SystemMessageBoxResult ShowSystemMessageBox(const char* caption, const char* text, int icon, int style)
    {
        // The pointer is loaded once, so a replacement made during the call affects only later
        // boxes.
        return presenter.load()(MakeMessageBoxRequest(caption, text, icon, style));
    }

    // A set is the sum of its buttons' flags: 34 is OK (32) plus Cancel (2), and 72 is Retry (64)
    // plus Ignore (8) with Abort adding 0.
    int GetMessageBoxStyle(int engineButtonSet)
    {
        switch (engineButtonSet)
        {
        case MessageBoxSetOKCancel: return SystemStyleOKCancel;
        case MessageBoxSetRetryCancel: return SystemStyleRetryCancel;
        case MessageBoxSetAbortRetryIgnore: return SystemStyleAbortRetryIgnore;
        case MessageBoxSetCancelTryContinue: return SystemStyleCancelTryContinue;
        case MessageBoxSetYesNo: return SystemStyleYesNo;
        case MessageBoxSetYesNoCancel: return SystemStyleYesNoCancel;
        default: return SystemStyleOK;
        }
    }

    // Abort maps to 0, so a caller cannot take 0 as a sign of failure; a failed result comes back
    // as OK.
    int GetMessageBoxResult(SystemMessageBoxResult result)
    {
        switch (result)
        {
        case SystemResultCancel: return MessageBoxCancel;
        case SystemResultAbort: return MessageBoxAbort;
        case SystemResultRetry: return MessageBoxRetry;
        case SystemResultIgnore: return MessageBoxIgnore;
        case SystemResultYes: return MessageBoxYes;
        case SystemResultNo: return MessageBoxNo;
        case SystemResultTryAgain: return MessageBoxTryAgain;
        case SystemResultContinue: return MessageBoxContinue;
        default: return MessageBoxOK;
        }
    }

    // For example, set 272 becomes style 4, which shows Yes and No; pressing No gives system
    // result 7, returned as 16.
    int ShowMessageBox(const char* caption, const char* text, int icon, int engineButtonSet)
    {
        return GetMessageBoxResult(ShowSystemMessageBox(caption, text, icon, GetMessageBoxStyle(engineButtonSet)));
    }

    int ShowMessageBox(const Core::String& caption, const Core::String& text, int icon, int engineButtonSet)
    {
        return ShowMessageBox(caption.c_str(), text.c_str(), icon, engineButtonSet);
    }
}
