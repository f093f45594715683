/*
 * Builds the about box in code and fills its language fields when the form is activated. The
 * constructor creates the controls and connects two handlers: activation leads through
 * FormActivate to ShowLanguage, and a click on the address label opens it in the browser. The
 * language fields get no text until the first activation.
 */
#include "shell/gui/about_win.h"

#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"

namespace vorn {

TAboutBox* AboutBox = nullptr;

namespace {

// The date is the day this source was compiled, so it stays old when only other sources are
// rebuilt.
constexpr const char* kVersionText = "kelpad 0.1 (" __DATE__ ")";
constexpr const char* kHomePage = "https://kelpad.invalid/";

// The locale whose language the box names. The C (POSIX) locale, which a
// session without LANG runs in, names no language of its own; it behaves as
// US English, and so is shown as that.
QLocale NamedLanguageLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

}  // namespace

TAboutBox::TAboutBox() : TForm(fsNormal)
{
    Name = "AboutBox";
    Caption = "バージョン情報";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 316;
    ClientHeight = 168;
    LabelTitle = new TLabel(this);
    LabelTitle->SetBounds(8, 8, 300, 28);
    LabelTitle->Caption = "kelpad";
    LabelTitle->Font->Height = 24;
    LabelURL = new TLabel(this);
    LabelURL->SetBounds(8, 44, 300, 14);
    LabelURL->Caption = kHomePage;
    LabelURL->Font->Color = 0x0000FFu;
    LabelURL->Font->Underline = true;
    LabelURL->OnClick = Handler(this, &TAboutBox::LabelURLClick);
    Label1 = new TLabel(this);
    Label1->SetBounds(8, 72, 80, 14);
    Label1->Caption = "Language is";
    EditLanguage = new TEdit(this);
    EditLanguage->SetBounds(92, 68, 130, 20);
    EditCode = new TEdit(this);
    EditCode->SetBounds(228, 68, 80, 20);
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(120, 104, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->SimpleText = kVersionText;
    StatusBar->Align = alBottom;
    // Reading the locale on activation rather than here means each activation refreshes the fields
    // and replaces whatever was typed in them.
    OnActivate = Handler(this, &TAboutBox::FormActivate);
}

void TAboutBox::FormActivate(TObject*)
{
    ShowLanguage(QLocale::system());
}

void TAboutBox::ShowLanguage(const QLocale& userLocale)
{
    // Both fields use the substituted locale, so a C locale shows as English with the code
    // "en_US".
    const QLocale locale = NamedLanguageLocale(userLocale);
    EditLanguage->Text = QLocale::languageToString(locale.language()).toStdString();
    EditCode->Text = locale.name().toStdString();
}

void TAboutBox::LabelURLClick(TObject*)
{
    // The earlier cursor is kept so that EndWaitCursor can be given it once the browser request
    // returns.
    const TCursorHandle previous = BeginWaitCursor();
    // The address is taken from the label itself, so what is opened is what the user sees.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(LabelURL->Caption())));
    EndWaitCursor(previous);
}

}  // namespace vorn
