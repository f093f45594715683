#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorn {

// The few window-system services the engine calls in the middle of its work:
// draining the message queue, the wait cursor and the modal message box. The
// window layer installs the real ones; without them (tests, scripts without a
// window) the pump does nothing, the cursor calls nest harmlessly and the
// message box writes its text to standard error and gives a scripted answer.

using TWindowHandle = void*;    // owner window of a message box, opaque here
using TCursorHandle = intptr_t;  // a cursor as the window layer identifies it

// Icon codes of a message box.
enum : int { kMbIconNone = 0, kMbIconInformation = 1, kMbIconWarning = 2, kMbIconQuestion = 3 };

// Button codes of a message box.
enum : int { kMbOk = 0, kMbOkCancel = 1, kMbYesNo = 2, kMbYesNoCancel = 3, kMbRetryCancel = 4 };

// Answers of a message box; anything but the offered buttons' answers is 0.
enum : int {
    kAnswerNone = 0,
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 3,
    kAnswerNo = 4,
    kAnswerRetry = 5,
};

// The answers of the buttons a button code offers, first button first; an
// unknown code offers OK.
std::vector<int> MessageBoxAnswers(int buttons);

struct TSystemHooks {
    std::function<void()> pumpMessages;
    // Sets the wait cursor and returns the cursor that was set before.
    std::function<TCursorHandle()> beginWaitCursor;
    std::function<void(TCursorHandle)> endWaitCursor;
    // Shows the modal box (caption already defaulted) and returns the answer.
    std::function<int(TWindowHandle owner, const std::string& caption, const std::string& text,
                      int icon, int buttons)>
        showMessageBox;
};

// Installs the hooks; an empty member keeps that service's fallback.
void InstallSystemHooks(const TSystemHooks& hooks);
void RemoveSystemHooks();

// Takes every waiting window message, dispatches it, and returns when the
// queue is empty.
void PumpMessages();

TCursorHandle BeginWaitCursor();
void EndWaitCursor(TCursorHandle previous);

// The application title, the caption of every message box whose caller gives
// none. Empty until the main window sets it.
void SetAppTitle(const std::string& title);

// Shows a modal message box and returns the answer code. An empty caption is
// replaced by the application title.
int ShowMessageBox(TWindowHandle owner, const std::string& text, int icon, int buttons);
int ShowMessageBoxEx(TWindowHandle owner, const std::string& caption, const std::string& text,
                     int icon, int buttons);

// The answer of the window-less message box: kAnswerFirstButton (the default)
// answers with the first button (OK, Yes or Retry).
constexpr int kAnswerFirstButton = -1;
void SetScriptedMessageBoxAnswer(int answer);

// The last message box shown, with the caption it was shown under.
struct TMessageBoxRecord {
    std::string caption;
    std::string text;
    int icon = 0;
    int buttons = 0;
    int shownCount = 0;  // boxes shown since start-up
};
const TMessageBoxRecord& GetLastMessageBox();

}  // namespace vorn
