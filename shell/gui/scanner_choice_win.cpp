/*
 * Asks the user to pick a scanner from a list of names and returns its position in that list, or
 * -1 when there is no choice.
 */
#include "shell/gui/scanner_choice_win.h"

#include <QInputDialog>
#include <QStringList>

#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/modal_script.h"

namespace vorn {

namespace {
constexpr const char* kFormName = "ScannerChoice";
constexpr const char* kCaption = "スキャナの選択";
constexpr const char* kPrompt = "入力に使うスキャナ:";
}  // namespace

int ChooseScanner(TForm* owner, const std::vector<std::string>& names)
{
    TModalAnswer answer;
    // Taken before the checks below, so a prepared answer works with no user present or an empty
    // list.
    if (TakeModalAnswer(TModalKind::Form, kFormName, answer)) return answer.result;
    if (NoUserPresent() || names.empty()) return -1;
    QStringList items;
    for (const std::string& name : names) items << QString::fromStdString(name);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(owner, QString::fromUtf8(kCaption), QString::fromUtf8(kPrompt),
                                                 items, 0, false, &ok, Qt::WindowStaysOnTopHint);
    // The list is not editable, so after OK the text is one of the items.
    return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
}

}  // namespace vorn
