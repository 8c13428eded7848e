#pragma once

// Modal message boxes without an owner window. With no display they are
// written to stderr instead and answer with their default (first) button.

#include <string>

namespace Core { class String; }

namespace PAL
{
    // Engine button codes, added together into button sets. Abort has no
    // flag of its own: it is 0.
    constexpr int MessageBoxAbort = 0;
    constexpr int MessageBoxCancel = 2;
    constexpr int MessageBoxContinue = 4;
    constexpr int MessageBoxIgnore = 8;
    constexpr int MessageBoxNo = 16;
    constexpr int MessageBoxOK = 32;
    constexpr int MessageBoxRetry = 64;
    constexpr int MessageBoxTryAgain = 128;
    constexpr int MessageBoxYes = 256;

    // Engine button sets understood; anything else shows OK alone.
    constexpr int MessageBoxSetOKCancel = 34;
    constexpr int MessageBoxSetRetryCancel = 66;
    constexpr int MessageBoxSetAbortRetryIgnore = 72;
    constexpr int MessageBoxSetCancelTryContinue = 134;
    constexpr int MessageBoxSetYesNo = 272;
    constexpr int MessageBoxSetYesNoCancel = 274;

    // Icon codes; any other value shows no icon.
    constexpr int MessageBoxIconInformation = 1;
    constexpr int MessageBoxIconWarning = 2;
    constexpr int MessageBoxIconError = 3;
    constexpr int MessageBoxIconQuestion = 4;

    // The system's own button styles and answers.
    enum SystemMessageBoxStyle
    {
        SystemStyleOK = 0,
        SystemStyleOKCancel = 1,
        SystemStyleAbortRetryIgnore = 2,
        SystemStyleYesNoCancel = 3,
        SystemStyleYesNo = 4,
        SystemStyleRetryCancel = 5,
        SystemStyleCancelTryContinue = 6,
    };

    enum SystemMessageBoxResult
    {
        SystemResultFailed = 0,
        SystemResultOK = 1,
        SystemResultCancel = 2,
        SystemResultAbort = 3,
        SystemResultRetry = 4,
        SystemResultIgnore = 5,
        SystemResultYes = 6,
        SystemResultNo = 7,
        SystemResultTryAgain = 10,
        SystemResultContinue = 11,
    };

    // What a presenter is asked to show. Buttons are system results, in
    // display order; the first is the default.
    struct MessageBoxRequest
    {
        std::string caption;
        std::string text;
        int icon = 0;
        int buttonCount = 0;
        SystemMessageBoxResult buttons[3] = {SystemResultOK, SystemResultOK, SystemResultOK};
    };

    // Shows a request and returns the system result of the pressed button.
    using MessageBoxPresenter = SystemMessageBoxResult (*)(const MessageBoxRequest& request);

    // Replaces the presenter (tests install one that never blocks); null
    // restores the default, SDL's message box with a stderr fallback.
    void SetMessageBoxPresenter(MessageBoxPresenter presenter);
    MessageBoxPresenter GetMessageBoxPresenter();

    // The buttons a system style shows.
    MessageBoxRequest MakeMessageBoxRequest(const char* caption, const char* text, int icon, int style);

    SystemMessageBoxResult ShowSystemMessageBox(const char* caption, const char* text, int icon, int style);
    int GetMessageBoxStyle(int engineButtonSet);
    // Maps a system result back to the engine code (OK and anything unknown: 32).
    int GetMessageBoxResult(SystemMessageBoxResult result);
    int ShowMessageBox(const Core::String& caption, const Core::String& text, int icon, int engineButtonSet);
    int ShowMessageBox(const char* caption, const char* text, int icon, int engineButtonSet);
}
