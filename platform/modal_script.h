#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorn {

// What kind of modal question an answer is for.
enum class TModalKind { Form, MessageBox, OpenFile, SaveFile, Folder, Color, Print };

// A prepared answer to a modal question, for tests that drive windows
// without a user. The modal call takes the first answer of its kind, runs
// `action` (where a test fills in the dialog's fields), and returns `result`
// at once without showing anything.
struct TModalAnswer {
    TModalKind kind = TModalKind::Form;
    // Only for forms: the form's name the answer is meant for; empty: any.
    std::string target;
    // Forms: the modal result; message boxes: the answer code; file, folder,
    // colour and print dialogs: non-zero for OK.
    int result = 0;
    std::vector<std::string> paths;  // chosen files, or the folder
    int filterIndex = 1;             // file dialogs, 1-based
    uint32_t colour = 0;             // colour dialog, 0x00RRGGBB
    std::function<void()> action;
};

void PushModalAnswer(TModalAnswer answer);
// Removes the first answer of the kind (and, for forms, whose target is
// empty or the given name), runs its action and returns it; false when none
// waits.
bool TakeModalAnswer(TModalKind kind, const std::string& name, TModalAnswer& answer);
size_t PendingModalAnswers();
void ClearModalAnswers();

}  // namespace vorn
