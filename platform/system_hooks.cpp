/*
 * Routes message pumping, the wait cursor and message boxes to the installed hooks, or to a
 * fallback where a hook is empty. Both box functions end in ShowMessageBoxEx, which picks the
 * caption, records the box, gets an answer and checks it against the offered buttons. Hooks,
 * title, scripted answer and record are globals without a lock, so callers must keep their calls
 * in order.
 */
#include "platform/system_hooks.h"

#include <cstdio>

namespace vorn {

namespace {

TSystemHooks g_hooks;
std::string g_appTitle;
int g_scriptedAnswer = kAnswerFirstButton;
TMessageBoxRecord g_lastBox;

// Cursor of the window-less fallback: begin and end nest like the real ones.
constexpr TCursorHandle kArrowCursor = 0;
constexpr TCursorHandle kWaitCursor = 1;
TCursorHandle g_fallbackCursor = kArrowCursor;

struct TButtonSet {
    int answers[3];  // 0 ends the list
};

// Answers each button code offers, first button first.
constexpr TButtonSet kButtonSets[] = {
    {{kAnswerOk, 0, 0}},
    {{kAnswerOk, kAnswerCancel, 0}},
    {{kAnswerYes, kAnswerNo, 0}},
    {{kAnswerYes, kAnswerNo, kAnswerCancel}},
    {{kAnswerRetry, kAnswerCancel, 0}},
};

const TButtonSet& ButtonSetOf(int buttons)
{
    const int count = static_cast<int>(sizeof(kButtonSets) / sizeof(kButtonSets[0]));
    // The button code is the row index, so the rows must stay in the order of the kMb constants. A
    // code of -1 or 7 takes row 0, OK alone.
    return kButtonSets[buttons >= 0 && buttons < count ? buttons : 0];
}

bool Offers(const TButtonSet& set, int answer)
{
    for (int a : set.answers) {
        // Zero only pads short rows; without this test kAnswerNone would count as offered.
        if (a != 0 && a == answer) return true;
    }
    return false;
}

int WindowlessAnswer(const std::string& caption, const std::string& text, const TButtonSet& set)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return g_scriptedAnswer == kAnswerFirstButton ? set.answers[0] : g_scriptedAnswer;
}

}  // namespace

std::vector<int> MessageBoxAnswers(int buttons)
{
    std::vector<int> answers;
    for (int a : ButtonSetOf(buttons).answers) {
        if (a != 0) answers.push_back(a);
    }
    return answers;
}

void InstallSystemHooks(const TSystemHooks& hooks) { g_hooks = hooks; }

void RemoveSystemHooks() { g_hooks = TSystemHooks(); }

void PumpMessages()
{
    if (g_hooks.pumpMessages) g_hooks.pumpMessages();
}

TCursorHandle BeginWaitCursor()
{
    if (g_hooks.beginWaitCursor) return g_hooks.beginWaitCursor();
    // With two nested begins the outer returns 0 and the inner 1, so the inner end keeps the wait
    // cursor and the outer end brings back the arrow.
    const TCursorHandle previous = g_fallbackCursor;
    g_fallbackCursor = kWaitCursor;
    return previous;
}

void EndWaitCursor(TCursorHandle previous)
{
    if (g_hooks.endWaitCursor) {
        g_hooks.endWaitCursor(previous);
        return;
    }
    g_fallbackCursor = previous;
}

void SetAppTitle(const std::string& title) { g_appTitle = title; }

int ShowMessageBox(TWindowHandle owner, const std::string& text, int icon, int buttons)
{
    return ShowMessageBoxEx(owner, std::string(), text, icon, buttons);
}

int ShowMessageBoxEx(TWindowHandle owner, const std::string& caption, const std::string& text,
                     int icon, int buttons)
{
    const std::string& shown = caption.empty() ? g_appTitle : caption;
    // The record is filled before the box is shown, so it is already current while a hook runs.
    g_lastBox.caption = shown;
    g_lastBox.text = text;
    g_lastBox.icon = icon;
    g_lastBox.buttons = buttons;
    ++g_lastBox.shownCount;

    const TButtonSet& set = ButtonSetOf(buttons);
    const int answer = g_hooks.showMessageBox
                           ? g_hooks.showMessageBox(owner, shown, text, icon, buttons)
                           : WindowlessAnswer(shown, text, set);
    // Hook and scripted answers pass the same check: a scripted kAnswerYes on an OK/Cancel box
    // comes back as kAnswerNone.
    return Offers(set, answer) ? answer : kAnswerNone;
}

void SetScriptedMessageBoxAnswer(int answer) { g_scriptedAnswer = answer; }

const TMessageBoxRecord& GetLastMessageBox() { return g_lastBox; }

}  // namespace vorn
