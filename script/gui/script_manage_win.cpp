#include "script/gui/script_manage_win.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>

#include "foundation/code_page.h"
#include "foundation/text_encoding.h"
#include "platform/file_status.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/safe_save.h"
#include "platform/system_hooks.h"
#include "script/gui/script_new_win.h"
#include "script/script_folder.h"
#include "script/script_loader.h"

namespace vorn {

TFormScriptManage* FormScriptManage = nullptr;

namespace {

constexpr char kNoRootText[] = "ルートフォルダが指定されていません";
constexpr char kRootMissingText[] = "ルートフォルダが見つかりません: ";
constexpr char kOpenFailedText[] = "編集アプリケーションのオープンに失敗しました\nファイルの関連付けを確認ください";
constexpr char kReadFailedText[] = "スクリプトを読み込めませんでした";
constexpr char kWriteFailedText[] = "スクリプトを保存できませんでした";
constexpr char kCreateFailedText[] = "スクリプトを作成できませんでした";
constexpr int kPanelHeight = 33, kListWidth = 145, kMargin = 4;

TMenuItem* AddMenuItem(TMenuContainer* parent, const std::string& caption, TNotifyEvent onClick = nullptr,
                       TShortCut shortcut = 0)
{
    auto* item = new TMenuItem(parent);
    item->Caption = caption;
    item->OnClick = onClick;
    item->ShortCut = shortcut;
    return item;
}

std::string FileNamePart(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// The memo holds lines ended by "\n"; files written from it end their last
// line too.
std::string MemoTextOf(std::string bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

// How a script file's bytes are shown: Windows text only when it converts
// back to exactly the same bytes.
TFormScriptManage::TMemoBytes MemoBytesOf(const std::string& bytes)
{
    if (SanitizeUtf8(bytes) == bytes) return TFormScriptManage::TMemoBytes::kUtf8;
    if (Utf8ToCp932(Cp932ToUtf8(bytes)) == bytes) return TFormScriptManage::TMemoBytes::kCp932;
    return TFormScriptManage::TMemoBytes::kShownOnly;
}

// The memo's text as its file takes it: Windows text stays Windows text
// unless a character typed has no place in it, when the file becomes UTF-8.
std::string FileBytesOf(const std::string& text, TFormScriptManage::TMemoBytes bytes)
{
    if (bytes != TFormScriptManage::TMemoBytes::kCp932) return text;
    const std::string windows = Utf8ToCp932(text);
    return Cp932ToUtf8(windows) == text ? windows : text;
}

bool OpenOnDesktop(const std::string& path)
{
    if (NoUserPresent()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace

TFormScriptManage::TFormScriptManage() : TForm(fsStayOnTop), OpenWithDesktop(OpenOnDesktop)
{
    Name = "FormScriptManage";
    Caption = "スクリプトマネージャ";
    BorderStyle = bsSizeable;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = TScriptManageSettings::kDefaultClientWidth;
    ClientHeight = TScriptManageSettings::kDefaultClientHeight;

    MainMenu = new TMainMenu(this);
    ScriptItem = AddMenuItem(MainMenu, "スクリプト(&S)", [this](TObject*) { UpdateMenuItems(); });
    ScriptNewItem = AddMenuItem(ScriptItem, "新規作成(&N)...", [this](TObject*) { NewScript(false); });
    ScriptCopyItem = AddMenuItem(ScriptItem, "複製(&C)...", [this](TObject*) { NewScript(true); });
    AddMenuItem(ScriptItem, "-");
    ScriptRootItem = AddMenuItem(ScriptItem, "ルートフォルダの指定(&R)...", [this](TObject*) { ChooseRoot(); });
    ScriptRootOpenItem = AddMenuItem(ScriptItem, "ルートフォルダを開く(&O)...", [this](TObject*) {
        const TCursorHandle previous = BeginWaitCursor();
        OpenWithDesktop(Settings.root);
        EndWaitCursor(previous);
    });
    EditItem = AddMenuItem(MainMenu, "編集(&E)",
                           [this](TObject*) { EditUndoItem->Enabled = Memo->document()->isUndoAvailable(); });
    EditUndoItem = AddMenuItem(
        EditItem, "アンドゥ(&Z)", [this](TObject*) { Memo->undo(); }, scCtrl | 'Z');

    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    StatusBar->SimplePanel = true;
    Panel = new TPanel(this);
    Panel->Align = alBottom;
    Panel->Height = kPanelHeight;
    Panel->BevelOuter = bvNone;
    ButtonSave = new TButton(Panel);
    ButtonSave->Caption = "保存";
    ButtonSave->SetBounds(8, 4, 75, 25);
    ButtonSave->OnClick = [this](TObject*) { SaveMemo(); };
    ButtonEdit = new TButton(Panel);
    ButtonEdit->Caption = "編集";
    ButtonEdit->SetBounds(88, 4, 75, 25);
    ButtonEdit->OnClick = [this](TObject*) {
        const int index = ListBox->ItemIndex();
        if (index >= 0 && index < static_cast<int>(Files.size())) OpenWithShell(Files[index]);
    };
    BitBtnExec = new TBitBtn(Panel);
    BitBtnExec->Caption = "実行";
    BitBtnExec->Default = true;
    BitBtnExec->OnClick = [this](TObject*) {
        if (OnRunScript) OnRunScript();
    };
    BitBtnCancel = new TBitBtn(Panel);
    BitBtnCancel->Caption = "閉じる";
    BitBtnCancel->Cancel = true;
    BitBtnCancel->OnClick = [this](TObject*) { Hide(); };

    ListBox = new TListBox(this);
    // The pick of an entry by the mouse loads it: the list's own mouse
    // presses reach its view area, and the entry is current only once the
    // list has handled the press.
    ListBox->OnClick = [this](TObject*) { LoadEntry(ListBox->ItemIndex()); };
    Memo = new TMemo(this);
    Memo->ScrollBars = ssBoth;
    Memo->WordWrap = false;
    // Any key in the memo offers the save, and so does a change made
    // without one (a paste or Undo from its menu, a drop, a middle click).
    const auto offerSave = [this] { ButtonSave->Enabled = MemoBytes != TMemoBytes::kShownOnly; };
    Memo->OnKeyDown = [offerSave](TObject*, uint16_t&, TShiftState) { offerSave(); };
    Memo->OnEdited = [offerSave](TObject*) { offerSave(); };

    // The list keeps its width, the memo takes the rest; the buttons on the
    // right stay at the right edge.
    OnResize = [this](TObject*) {
        const int bottom = ClientHeight() - kPanelHeight - StatusBar->Height();
        ListBox->SetBounds(kMargin, 28, kListWidth, std::max(0, bottom - 28 - kMargin));
        Memo->SetBounds(152, kMargin, std::max(0, ClientWidth() - 152 - 3), std::max(0, bottom - 2 * kMargin));
        BitBtnCancel->SetBounds(Panel->Width() - 83, 4, 75, 25);
        BitBtnExec->SetBounds(Panel->Width() - 163, 4, 75, 25);
    };
    OnShow = [this](TObject*) {
        ButtonSave->Enabled = false;
        ButtonEdit->Enabled = false;
        BitBtnExec->Enabled = false;
        Memo->Text = "";
        Memo->document()->clearUndoRedoStacks();
        MemoFile.clear();
        RefreshList();
    };
}

void TFormScriptManage::LoadSettings(const CConfigFile& config)
{
    Settings.Load(config);
    ClientWidth = Settings.clientWidth;
    ClientHeight = Settings.clientHeight;
}

void TFormScriptManage::SaveSettings(CConfigFile& config)
{
    Settings.clientWidth = ClientWidth();
    Settings.clientHeight = ClientHeight();
    Settings.Save(config);
}

void TFormScriptManage::RefreshList()
{
    const TCursorHandle previous = BeginWaitCursor();
    ListBox->Items->Clear();
    Files.clear();
    if (Settings.root.empty()) {
        StatusBar->SimpleText = kNoRootText;
    } else if (!IsDirectory(Settings.root + ".")) {  // "." names the folder itself, even "/"
        StatusBar->SimpleText = kRootMissingText + Settings.root;
    } else {
        Files = ListScriptFiles(Settings.root);
        for (const std::string& path : Files) ListBox->Items->Add(FileNamePart(path));
        StatusBar->SimpleText = Settings.root;
    }
    EndWaitCursor(previous);
}

void TFormScriptManage::OpenWithShell(const std::string& path)
{
    const TCursorHandle previous = BeginWaitCursor();
    const bool opened = OpenWithDesktop(path);
    EndWaitCursor(previous);
    if (!opened) ShowMessageBox(this, std::string(kOpenFailedText) + "\n\n" + path, kMbIconWarning, kMbOk);
}

void TFormScriptManage::LoadEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(Files.size())) return;
    const TCursorHandle previous = BeginWaitCursor();
    std::string bytes;
    const bool read = ReadScriptFile(Files[index], bytes);
    EndWaitCursor(previous);
    if (!read) {
        // The memo keeps what it shows, and stays tied to where it came from.
        ShowMessageBox(this, std::string(kReadFailedText) + "\n\n" + Files[index], kMbIconWarning, kMbOk);
        return;
    }
    MemoBytes = MemoBytesOf(bytes);
    const std::string text = MemoTextOf(MemoBytes == TMemoBytes::kCp932 ? Cp932ToUtf8(bytes) : bytes);
    Memo->Text = text;
    // Text the memo cannot hold as it is (a paragraph separator, a lone
    // carriage return) would be written back changed: it is only shown.
    if (Memo->Text() != text) MemoBytes = TMemoBytes::kShownOnly;
    Memo->ReadOnly = MemoBytes == TMemoBytes::kShownOnly;
    MemoFile = Files[index];
    ButtonSave->Enabled = false;
    ButtonEdit->Enabled = true;
    BitBtnExec->Enabled = true;
    if (OnChooseScript) OnChooseScript(MemoFile);
    Memo->SetFocus();
}

void TFormScriptManage::SaveMemo()
{
    if (MemoFile.empty() || MemoBytes == TMemoBytes::kShownOnly) return;
    std::string text = Memo->Text();
    if (!text.empty() && text.back() != '\n') text += '\n';
    text = FileBytesOf(text, MemoBytes);
    const TCursorHandle previous = BeginWaitCursor();
    const bool saved = SaveFileReplacing(MemoFile, text.data(), text.size());
    EndWaitCursor(previous);
    if (!saved) {
        ShowMessageBox(this, std::string(kWriteFailedText) + "\n\n" + MemoFile, kMbIconWarning, kMbOk);
        return;
    }
    ButtonSave->Enabled = false;
}

void TFormScriptManage::NewScript(bool copy)
{
    if (!FormScriptNew || Settings.root.empty()) return;
    const int index = ListBox->ItemIndex();
    const std::string source = index >= 0 && index < static_cast<int>(Files.size()) ? Files[index] : "";
    if (copy && source.empty()) return;
    FormScriptNew->Caption = copy ? "スクリプトの複製 - " + FileNamePart(source) : "スクリプトの新規作成";
    FormScriptNew->Root = Settings.root;
    if (FormScriptNew->ShowModal() != mrOk) return;
    // The dialog checked the name as typed; it is checked again, as the
    // folder may have changed meanwhile.
    const TNewScriptCheck check = CheckNewScriptName(Settings.root, FormScriptNew->EditName->Text());
    const std::string target = Settings.root + FormScriptNew->GetFileName();
    const bool made = check.ok && (copy ? CopyScriptFile(source, target) : CreateScriptFile(target));
    RefreshList();
    if (!made) {
        ShowMessageBox(this, std::string(kCreateFailedText) + "\n\n" + target, kMbIconWarning, kMbOk);
        return;
    }
    OpenWithShell(target);
}

void TFormScriptManage::ChooseRoot()
{
    std::string folder = ShowFolderDialog(this, "フォルダを選択してください");
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';
    Settings.root = folder;
    RefreshList();
}

void TFormScriptManage::UpdateMenuItems()
{
    const bool rooted = !Settings.root.empty();
    ScriptNewItem->Enabled = rooted;
    ScriptRootOpenItem->Enabled = rooted;
    ScriptCopyItem->Enabled = rooted && ListBox->ItemIndex() >= 0;
}

bool IsScriptManagerActive()
{
    return FormScriptManage && FormScriptManage->isActiveWindow();
}

}  // namespace vorn
