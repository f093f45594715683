#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <QFileDialog>

#include "platform/gui/control.h"

class QMessageBox;

namespace vorn {

class TForm;

// Every dialog here first takes a prepared answer (platform/modal_script.h)
// of its kind and returns it without showing anything. Without one, on a
// platform without a screen (tests), it answers "cancel" at once rather than
// wait for a user who is not there.

// True when nobody can answer a dialog (the offscreen platform of tests).
bool NoUserPresent();

// The modal message box: icon and button codes and answers as the program's
// message-box calls use them (platform/system_hooks.h). An owner that
// keeps working under its boxes (TForm::KeepsWorkingUnderBoxes), while it
// shows, stays usable beside the box; its prepared answer is then taken
// while the box shows.
int ShowMessageBoxDialog(TForm* owner, const std::string& caption, const std::string& text, int icon, int buttons);

// The window a dialog asked for by `owner` is stacked with: the owner
// itself while it keeps working beside its dialogs, otherwise the window
// DialogOwner gives. A file dialog a script asks for while the script
// manager is the active window goes with the manager, not under it.
QWidget* DialogParent(TForm* owner);

// Makes the message box, before it is shown, wide enough for the window
// manager's title bar to show its caption whole ("kelpad" over a one-word
// message).
void KeepTitleWhole(QMessageBox& box);

// The file dialogs. Filter lists pairs "description|patterns", patterns
// separated by ";" ("PNG (*.png)|*.png|All files (*.*)|*.*"); FilterIndex
// counts from 1 and returns the pair the user chose.
class TOpenDialog : public TObject {
public:
    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string FileName;
    // Set, a name typed without an extension takes that of the chosen type's
    // first pattern, or this one (without the dot) where that names none.
    std::string DefaultExt;
    // Saving with DefaultExt set, a typed name keeps an extension one of
    // these types takes (Filter when empty) and otherwise takes the chosen
    // type's.
    std::string TypeFilter;
    bool MultiSelect = false;
    std::vector<std::string> Files;  // every chosen file, FileName first
    // An owner that keeps working under its dialogs, while it shows, stays
    // usable beside this one, as beside a message box.
    TForm* Owner = nullptr;

    virtual bool Execute();

protected:
    bool Run(bool save);
    // Around the shown dialog (never around a prepared answer): a subclass
    // adds its own controls before it runs and takes them back after it
    // closed, while the dialog still exists.
    virtual void AttachControls(QFileDialog& /*dialog*/) {}
    virtual void DetachControls(QFileDialog& /*dialog*/) {}
};

class TSaveDialog : public TOpenDialog {
public:
    bool Execute() override { return Run(true); }
};

// The system folder chooser; the chosen folder's path, or empty when the
// user cancels.
std::string ShowFolderDialog(TForm* owner, const std::string& title);

// The colour chooser, starting at colour (0x00RRGGBB); on OK the chosen
// colour is stored there and the result is true. The 16 custom colours are
// one table for the whole program, kept for the run.
bool ShowColorDialog(TForm* owner, uint32_t& colour);
uint32_t* CustomColors();  // 16 entries, 0x00RRGGBB

// Converts a filter list of "description|patterns" pairs into Qt's form.
std::vector<std::string> FilterToQt(const std::string& filter);
// Makes a file dialog showing `filter` add to a name typed without an
// extension the one the chosen type's first pattern names ("png" for
// "*.png;*.PNG"), or `fallback` where it names none ("*.*"), as the type
// changes.
void SuffixFollowsType(QFileDialog& dialog, const std::string& filter, const std::string& fallback);

// `path` with "." and `suffix` added when its file name has an extension
// that none of the filter's patterns takes ("page.v2" under "*.kep"); a
// name without one, or one a pattern takes, comes back as it is.
std::string WithTypeSuffix(const std::string& filter, const std::string& path, const std::string& suffix);

// The file dialog. Saving, with `typeFilter` set, a chosen name whose
// extension none of the types takes gets the chosen type's before the
// dialog asks about a file it would replace: the question is then about
// the file that is written. Its list tells the type of a file by its name
// alone and never reads a file to tell it: a read of a file such as
// /proc/kmsg waits forever, and the program with it, with every page left
// unsaved.
class CFileDialog : public QFileDialog {
public:
    explicit CFileDialog(QWidget* parent = nullptr, const QString& caption = QString(),
                         const QString& directory = QString());
    std::string typeFilter;

    void accept() override;
};

}  // namespace vorn
