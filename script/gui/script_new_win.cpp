/*
 * Asks for a script name and ties the OK button to a check of that name against the root folder.
 * The check runs on every showing and again as text is typed, and one result sets both the button
 * and the status text. Root must be set before the dialog is shown, because the show handler
 * already uses it.
 */
#include "script/gui/script_new_win.h"

#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "script/script_folder.h"

namespace vorn {

TFormScriptNew* FormScriptNew = nullptr;

TFormScriptNew::TFormScriptNew() : TForm(fsNormal)
{
    Name = "FormScriptNew";
    Caption = "スクリプトの新規作成";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = 286;
    ClientHeight = 96;
    Label1 = new TLabel(this);
    Label1->SetBounds(12, 16, 60, 14);
    Label1->Caption = "スクリプト名";
    EditName = new TEdit(this);
    EditName->SetBounds(76, 12, 197, 21);
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(40, 44, 75, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(136, 44, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    StatusBar->SimplePanel = true;
    // The name field takes what is typed first, over the name kept from
    // the last use.
    OnShow = [this](TObject*) {
        // The kept name may be taken by now, or Root changed, so the last result cannot be reused.
        UpdateStatus();
        EditName->SetFocus();
        EditName->SelectAll();
    };
    TakeTypedText(EditName, [this] { UpdateStatus(); });
}

std::string TFormScriptNew::GetFileName() const
{
    return ScriptFileNameOf(EditName->Text());
}

void TFormScriptNew::UpdateStatus()
{
    const TNewScriptCheck check = CheckNewScriptName(Root, EditName->Text());
    BitBtn1->Enabled = check.ok;
    StatusBar->SimpleText = check.status;
}

}  // namespace vorn
