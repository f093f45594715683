#include "platform/gui/dialogs.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>

#include <cstdio>

#include "platform/gui/form.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"

namespace vorn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QMessageBox::StandardButton ButtonOf(int answer)
{
    switch (answer) {
    case kAnswerOk: return QMessageBox::Ok;
    case kAnswerCancel: return QMessageBox::Cancel;
    case kAnswerYes: return QMessageBox::Yes;
    case kAnswerNo: return QMessageBox::No;
    case kAnswerRetry: return QMessageBox::Retry;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconOf(int icon)
{
    switch (icon) {
    case kMbIconInformation: return QMessageBox::Information;
    case kMbIconWarning: return QMessageBox::Warning;
    case kMbIconQuestion: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

int NoAnswer(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return kAnswerNone;
}

// The answer of the button the box was closed with.
int AnswerOf(const QMessageBox& box, const std::vector<int>& answers)
{
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (int a : answers) {
        if (ButtonOf(a) == chosen) return a;
    }
    return kAnswerNone;
}

// Ends a wait when the watched window hides.
class CHideWatch : public QObject {
public:
    explicit CHideWatch(QEventLoop& wait) : wait_(wait) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) wait_.quit();
        return false;
    }

private:
    QEventLoop& wait_;
};

// How a dialog shown beside its owner ended.
enum class TBesideEnd { Prepared, NoUser, Closed };

// The dialog as a child of an owner that keeps working under it: the owner,
// shown application modal, keeps every other window blocked and lets its
// child through, and the dialog, not modal itself, leaves the owner usable.
// A prepared answer of `kind` is taken while the dialog shows. Should the
// owner hide first, nothing would block the other windows: the dialog then
// waits modal to the whole program.
TBesideEnd WaitBesideOwner(QDialog& dialog, QWidget& owner, TModalKind kind, TModalAnswer& answer)
{
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    dialog.activateWindow();
    if (TakeModalAnswer(kind, std::string(), answer)) return TBesideEnd::Prepared;
    if (NoUserPresent()) return TBesideEnd::NoUser;
    QEventLoop wait;
    QObject::connect(&dialog, &QDialog::finished, &wait, &QEventLoop::quit);
    CHideWatch watch(wait);
    owner.installEventFilter(&watch);
    while (dialog.isVisible() && owner.isVisible()) wait.exec();
    owner.removeEventFilter(&watch);
    if (dialog.isVisible()) {
        dialog.hide();
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.exec();
    }
    return TBesideEnd::Closed;
}

// True when the owner, showing, keeps working under the dialogs it owns.
bool KeepsWorkingBeside(const TForm* owner)
{
    return owner && owner->KeepsWorkingUnderBoxes && owner->isVisible();
}

}  // namespace

void KeepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The box takes the least width its layout allows: a row of that width
    // holds it open.
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(TitleFitWidth(box) - margins, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

bool NoUserPresent() { return QGuiApplication::platformName() == "offscreen"; }

QWidget* DialogParent(TForm* owner)
{
    return KeepsWorkingBeside(owner) ? owner : DialogOwner(owner);
}

int ShowMessageBoxDialog(TForm* owner, const std::string& caption, const std::string& text, int icon, int buttons)
{
    const bool beside = KeepsWorkingBeside(owner);
    TModalAnswer answer;
    if (!beside && TakeModalAnswer(TModalKind::MessageBox, std::string(), answer)) return answer.result;
    if (!beside && NoUserPresent()) return NoAnswer(caption, text);
    const std::vector<int> answers = MessageBoxAnswers(buttons);
    QMessageBox box(IconOf(icon), Q(caption), QString(), QMessageBox::NoButton, DialogParent(owner));
    // A message is never markup: a script's "a<b" or a file name with "<"
    // in it shows as it stands, laid out as any other plain message.
    box.setTextFormat(Qt::PlainText);
    box.setText(Q(text));
    for (int a : answers) box.addButton(ButtonOf(a));
    KeepTitleWhole(box);
    KeepAboveToolWindows(box);
    if (beside) {
        switch (WaitBesideOwner(box, *owner, TModalKind::MessageBox, answer)) {
        case TBesideEnd::Prepared: return answer.result;
        case TBesideEnd::NoUser: return NoAnswer(caption, text);
        case TBesideEnd::Closed: return AnswerOf(box, answers);
        }
    }
    box.exec();
    return AnswerOf(box, answers);
}

namespace {

// The fields of a filter list: description, patterns, description, ...
std::vector<std::string> FilterFields(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

// Per pair of a filter list, the extension its first pattern names ("png"
// for "*.png;*.PNG"), or `fallback` where it names none ("*.*").
std::vector<std::string> FilterSuffixes(const std::string& filter, const std::string& fallback)
{
    const std::vector<std::string> parts = FilterFields(filter);
    std::vector<std::string> suffixes;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string first = parts[i + 1].substr(0, parts[i + 1].find(';'));
        const bool named =
            first.size() > 2 && first.compare(0, 2, "*.") == 0 && first.find_first_of("*?", 2) == std::string::npos;
        suffixes.push_back(named ? first.substr(2) : fallback);
    }
    return suffixes;
}

QStringList QtFilters(const std::string& filter)
{
    QStringList filters;
    for (const std::string& f : FilterToQt(filter)) filters << Q(f);
    return filters;
}

}  // namespace

std::vector<std::string> FilterToQt(const std::string& filter)
{
    const std::vector<std::string> parts = FilterFields(filter);
    std::vector<std::string> entries;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns) {
            if (c == ';') c = ' ';
        }
        std::string tail = "(" + patterns + ")";
        const std::string& desc = parts[i];
        // A description that already shows its patterns keeps its text.
        bool shown = desc.size() >= tail.size() && desc.compare(desc.size() - tail.size(), tail.size(), tail) == 0;
        entries.push_back(shown ? desc : desc + " " + tail);
    }
    return entries;
}

void SuffixFollowsType(QFileDialog& dialog, const std::string& filter, const std::string& fallback)
{
    const QStringList filters = QtFilters(filter);
    const std::vector<std::string> suffixes = FilterSuffixes(filter, fallback);
    const auto follow = [&dialog, filters, suffixes, fallback](const QString& chosen) {
        const auto i = static_cast<size_t>(filters.indexOf(chosen));
        dialog.setDefaultSuffix(Q(i < suffixes.size() ? suffixes[i] : fallback));
    };
    follow(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
}

std::string WithTypeSuffix(const std::string& filter, const std::string& path, const std::string& suffix)
{
    const QString name = Q(path.substr(path.find_last_of('/') + 1));
    if (!name.contains('.')) return path;
    const std::vector<std::string> parts = FilterFields(filter);
    for (size_t i = 1; i < parts.size(); i += 2) {
        for (const QString& pattern : Q(parts[i]).split(';', Qt::SkipEmptyParts)) {
            const QRegularExpression type(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                                          QRegularExpression::CaseInsensitiveOption);
            if (type.match(name).hasMatch()) return path;
        }
    }
    return path + "." + suffix;
}

namespace {

// Names and pictures the files of a dialog's list by their names: the stock
// provider reads the start of every file whose name tells no type.
class CNameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile()) return QFileIconProvider::icon(info);
        const QIcon themed = QIcon::fromTheme(ByName(info).iconName());
        return themed.isNull() ? QFileIconProvider::icon(QFileIconProvider::File) : themed;
    }

    QString type(const QFileInfo& info) const override
    {
        // Qt's Japanese translation keeps the kinds of folders, drives and
        // links under the file dialog's name, where Qt asked for them once;
        // Qt now asks under its icon provider's and would show them English.
        if (!info.isFile())
            return QCoreApplication::translate("QFileDialog", QFileIconProvider::type(info).toUtf8().constData());
        const QMimeType mime = ByName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType ByName(const QFileInfo& info) const
    {
        return database.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }

    QMimeDatabase database;
};

// One for every dialog, for the life of the program: a dialog does not own
// it, and its list still holds it while the dialog is taken down, after the
// members a derived dialog could keep it in are gone.
QAbstractFileIconProvider* NameOnlyIconProvider()
{
    static CNameOnlyIconProvider* const provider = new CNameOnlyIconProvider;
    return provider;
}

}  // namespace

CFileDialog::CFileDialog(QWidget* parent, const QString& caption, const QString& directory)
    : QFileDialog(parent, caption)
{
    // Before the folder is listed; the list takes what it found from the
    // event loop, which runs only once the dialog is made.
    setIconProvider(NameOnlyIconProvider());
    if (!directory.isEmpty()) setDirectory(directory);
}

void CFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (!typeFilter.empty() && chosen.size() == 1) {
        const std::string path = chosen.front().toStdString();
        const std::string typed = WithTypeSuffix(typeFilter, path, defaultSuffix().toStdString());
        if (typed != path) {
            // The name box is only written while it lacks the keyboard.
            if (QWidget* typing = focusWidget()) typing->clearFocus();
            selectFile(Q(typed));
        }
    }
    QFileDialog::accept();
}

bool TOpenDialog::Execute() { return Run(false); }

namespace {

// Takes a prepared answer's files into the dialog; false for a cancel.
bool TakePreparedFiles(TOpenDialog& dialog, const TModalAnswer& answer)
{
    if (answer.result == 0 || answer.paths.empty()) return false;
    dialog.Files = answer.paths;
    dialog.FileName = dialog.Files.front();
    dialog.FilterIndex = answer.filterIndex;
    return true;
}

}  // namespace

bool TOpenDialog::Run(bool save)
{
    const TModalKind kind = save ? TModalKind::SaveFile : TModalKind::OpenFile;
    const bool beside = KeepsWorkingBeside(Owner);
    TModalAnswer answer;
    if (!beside && TakeModalAnswer(kind, std::string(), answer)) return TakePreparedFiles(*this, answer);
    if (!beside && NoUserPresent()) return false;
    CFileDialog dialog(DialogParent(Owner), Q(Title), Q(InitialDir));
    const QStringList filters = QtFilters(Filter);
    dialog.setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : (MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    if (save && !DefaultExt.empty()) dialog.typeFilter = TypeFilter.empty() ? Filter : TypeFilter;
    if (!DefaultExt.empty()) SuffixFollowsType(dialog, Filter, DefaultExt);
    if (!FileName.empty()) dialog.selectFile(Q(FileName));
    AttachControls(dialog);
    KeepAboveToolWindows(dialog);
    TBesideEnd end = TBesideEnd::Closed;
    if (beside)
        end = WaitBesideOwner(dialog, *Owner, kind, answer);
    else
        dialog.exec();
    DetachControls(dialog);
    if (end == TBesideEnd::Prepared) return TakePreparedFiles(*this, answer);
    const bool accepted = end == TBesideEnd::Closed && dialog.result() == QDialog::Accepted;
    if (!accepted || dialog.selectedFiles().isEmpty()) return false;
    Files.clear();
    for (const QString& f : dialog.selectedFiles()) Files.push_back(f.toStdString());
    FileName = Files.front();
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

std::string ShowFolderDialog(TForm* owner, const std::string& title)
{
    TModalAnswer answer;
    if (TakeModalAnswer(TModalKind::Folder, std::string(), answer)) {
        return answer.result != 0 && !answer.paths.empty() ? answer.paths.front() : std::string();
    }
    if (NoUserPresent()) return std::string();
    CFileDialog dialog(DialogParent(owner), Q(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    KeepAboveToolWindows(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return dialog.selectedFiles().front().toStdString();
}

uint32_t* CustomColors()
{
    static uint32_t colors[16] = {};
    return colors;
}

bool ShowColorDialog(TForm* owner, uint32_t& colour)
{
    TModalAnswer answer;
    if (TakeModalAnswer(TModalKind::Color, std::string(), answer)) {
        if (answer.result == 0) return false;
        colour = answer.colour & 0xFFFFFF;
        return true;
    }
    if (NoUserPresent()) return false;
    uint32_t* custom = CustomColors();
    int shared = std::min(QColorDialog::customCount(), 16);
    for (int i = 0; i < shared; ++i) QColorDialog::setCustomColor(i, QColor::fromRgb(custom[i]));
    QColorDialog dialog(QColor::fromRgb(colour & 0xFFFFFF), DialogParent(owner));
    KeepAboveToolWindows(dialog);
    bool ok = dialog.exec() == QDialog::Accepted;
    // The user's custom colours stay for later calls, also after a cancel.
    for (int i = 0; i < shared; ++i) custom[i] = QColorDialog::customColor(i).rgb() & 0xFFFFFF;
    if (ok) colour = dialog.selectedColor().rgb() & 0xFFFFFF;
    return ok;
}

}  // namespace vorn
