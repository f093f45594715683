#pragma once
#include <memory>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/progress.h"
#include "foundation/ui_text_id.h"
#include "platform/clipboard.h"
#include "platform/system_hooks.h"
#include "vector/font_list.h"

namespace vorn {

// What the open, new and save commands need of the application around
// them: its document windows, message boxes, progress window, recent lists,
// texts and dialogs. The shell fills it; tests fill it with a scripted host.
//
// Message boxes take the codes of the program's message box
// (platform/system_hooks.h), its answers included; the host's names for the
// icons and buttons it uses:
enum : int {
    kIconNone = kMbIconNone,
    kIconInformation = kMbIconInformation,
    kIconWarning = kMbIconWarning,
    kIconQuestion = kMbIconQuestion,
};
enum : int { kButtonsOk = kMbOk, kButtonsOkCancel = kMbOkCancel, kButtonsYesNo = kMbYesNo };

// Whose message box: none, the main window's, or the active document
// window's.
enum class TMessageOwner { kNone, kMainWindow, kDocumentWindow };

// The Save As dialog as the save command sets it up, and its answer.
struct TSaveDialogSetup {
    std::string defaultExtension;
    std::string filter;
    // What a typed name's extension is checked against before the chosen
    // type's is added; the filter when empty.
    std::string typeFilter;
    std::string folder;    // initial folder, "" for the dialog's own
    std::string fileName;  // without extension
    int filterIndex = 1;   // 1-based
    std::string chosenPath;
};

// The open dialog as the open command sets it up, and its answer.
struct TOpenDialogSetup {
    std::string filter;
    int filterIndex = 1;   // 1-based
    std::string folder;    // initial folder, "" for the dialog's own
    bool multiple = true;  // several files may be chosen
    std::vector<std::string> chosenPaths;
};

// The export options the rasterised exports ask for: whether transparency is
// offered and kept, and the JPEG quality (0 disables the quality controls).
struct TExportOptions {
    bool transparencyOffered = false;
    bool keepTransparency = false;
    int quality = 0;
};

// The PSD options: whether the colour box is enabled, and the choices.
struct TPsdOptions {
    bool colourEnabled = false;
    bool packBits = true;
    bool ignoreColour = false;
};

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    // The documents of the open document windows, in the frame's order.
    virtual std::vector<const CMangaEngine*> GetOpenDocuments() const = 0;
    // Makes a new active document window that owns the document, centres
    // the canvas in its view and makes it ready for input. False when memory
    // runs out on the way: no window is left, every other one stays, and the
    // host has said so (UI text kTextNoMemory).
    virtual bool AddDocumentWindow(std::unique_ptr<CMangaEngine> document) = 0;
    // The active document window's document and undo history; null without one.
    virtual CMangaEngine* GetActiveDocument() = 0;
    virtual CMangaUndo* GetActiveUndo() = 0;
    // Re-lays out the active document window and the navigator, layer and
    // object windows.
    virtual void ResizeDocumentWindows() = 0;
    // Gives the main window the focus (after a save).
    virtual void FocusMainWindow() = 0;

    virtual int ShowMessage(TMessageOwner owner, const std::string& text, int icon, int buttons) = 0;
    // A progress window without a cancel button, shown at once, and the
    // callback that drives it.
    virtual void BeginProgress() = 0;
    virtual void EndProgress() = 0;
    virtual TProgressProc GetProgressCallback() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // The clipboard's image: a 1-bit image into `i1` (depth 1), an 8-bit
    // one into `i8` (depth 8), any other into `i32` (depth 32, 24-bit images
    // opaque); refused without an image of those depths. Whether the image
    // is one this program copied, and the resolution given to documents made
    // from the clipboard.
    virtual TClipRead GetClipboardImage(CImage32& i32, CImage8& i8, CImage1& i1, int& depth) = 0;
    virtual bool ClipboardHasOwnImage() = 0;
    virtual int GetClipboardDpi() = 0;

    // The installed fonts text objects resolve their faces with.
    virtual const CFontList* GetFontList() = 0;

    // The text of a UI text id in the current language.
    virtual std::string GetText(int id) = 0;

    // Recent lists and remembered paths.
    virtual void AddRecentFile(const std::string& path) = 0;
    virtual void AddRecentFolder(const std::string& folder) = 0;
    virtual void SetLastOpenFile(const std::string& path) = 0;
    virtual std::string GetLastOpenFile() = 0;
    virtual int GetLastOpenIndex() = 0;
    virtual void SetLastOpenIndex(int index) = 0;
    virtual std::string GetLastSaveFile() = 0;
    virtual void SetLastSaveFile(const std::string& path) = 0;

    // Dialogs; each answers false when cancelled.
    virtual bool RunOpenDialog(TOpenDialogSetup& dialog) = 0;
    virtual bool RunSaveDialog(TSaveDialogSetup& dialog) = 0;
    virtual bool ShowExportOptions(TExportOptions& options) = 0;
    virtual bool ShowPsdOptions(TPsdOptions& options) = 0;
};

}  // namespace vorn
