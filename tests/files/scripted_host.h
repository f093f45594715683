/*
 * Stands in for the program's windows, dialogs and clipboard, so that tests can run file
 * operations without a user interface. A test fills in the answer fields first and passes the host
 * to the code under test; the overrides then return those answers and record each request for the
 * test to check. Opened documents are owned by the window list, and the active index picks the one
 * handed back. Nothing is reset between operations, so records pile up for the life of the host.
 */
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "files/document_host.h"

namespace vorn {

// What the scripted host gives for an interface text: "T" and the id.
inline std::string HostText(int id)
{
    // Texts stay distinct by id, so a test can compare a recorded message with HostText of the id
    // it expects: id 12 gives "T12".
    return "T" + std::to_string(id);
}

// A host whose windows are a list and whose dialogs and message boxes
// answer from a script; it records what it was asked.
class CScriptedHost : public IDocumentHost {
public:
    struct TMessage {
        TMessageOwner owner;
        std::string text;
        int icon, buttons;
    };
    struct TWindow {
        std::unique_ptr<CMangaEngine> document;
        std::unique_ptr<CMangaUndo> undo;
    };

    std::vector<TWindow> windows;
    CFontList fonts;
    int clipboardDepth = 0;  // none
    bool clipboardWithoutRoom = false;  // its picture does not fit in memory
    CImage32 clipboard32;
    CImage8 clipboard8;
    CImage1 clipboard1;
    bool clipboardOwn = false;
    // An index into windows, or -1 for none; AddDocumentWindow moves it to the window it has just
    // added.
    int active = -1;
    std::vector<TMessage> messages;
    std::deque<int> answers;  // message box answers; OK when none is left
    std::vector<std::string> recentFiles, recentFolders;
    std::string lastOpenFile, lastSaveFile;
    int lastOpenIndex = 1;
    std::vector<TOpenDialogSetup> openDialogs;
    std::vector<std::string> openAnswer;  // the chosen files; none cancels
    int openIndexAnswer = 1;
    // The depths return to 0 when each begin has met its end; progressRuns only grows, so it still
    // shows afterwards that progress was begun.
    int progressDepth = 0, progressRuns = 0, waitCursorDepth = 0;
    int exportDialogs = 0, psdDialogs = 0;
    std::vector<TSaveDialogSetup> saveDialogs;
    std::string saveAnswer;  // the chosen path; empty cancels
    bool exportAnswer = true;
    TExportOptions exportSeen;
    bool keepTransparencyAnswer = true;
    bool psdAnswer = true;
    bool psdIgnoreColourAnswer = false;
    TPsdOptions psdSeen;
    bool windowFails = false;  // no memory is left for a new window

    std::vector<const CMangaEngine*> GetOpenDocuments() const override
    {
        std::vector<const CMangaEngine*> list;
        // The pointers are borrowed: they last as long as their windows stay in the list, and
        // growth of the list does not move the documents.
        for (const TWindow& w : windows) list.push_back(w.document.get());
        return list;
    }
    bool AddDocumentWindow(std::unique_ptr<CMangaEngine> document) override
    {
        if (windowFails) {
            // Pushed straight into the record and not through ShowMessage, so no scripted answer
            // is used up. The document passed in is destroyed on return.
            messages.push_back({TMessageOwner::kMainWindow, GetText(kTextNoMemory), kIconWarning, kButtonsOk});
            return false;
        }
        windows.push_back({std::move(document), std::make_unique<CMangaUndo>()});
        active = static_cast<int>(windows.size()) - 1;
        return true;
    }
    CMangaEngine* GetActiveDocument() override { return active >= 0 ? windows[active].document.get() : nullptr; }
    CMangaUndo* GetActiveUndo() override { return active >= 0 ? windows[active].undo.get() : nullptr; }
    void ResizeDocumentWindows() override {}
    void FocusMainWindow() override {}
    int ShowMessage(TMessageOwner owner, const std::string& text, int icon, int buttons) override
    {
        messages.push_back({owner, text, icon, buttons});
        // With answers = {kAnswerNo}, the first box gets No and a second one gets OK.
        if (answers.empty()) return kAnswerOk;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void BeginProgress() override
    {
        ++progressDepth;
        ++progressRuns;
    }
    void EndProgress() override { --progressDepth; }
    TProgressProc GetProgressCallback() override
    {
        return [](TProgressInfo) { return true; };
    }
    void BeginWaitCursor() override { ++waitCursorDepth; }
    void EndWaitCursor() override { --waitCursorDepth; }
    TClipRead GetClipboardImage(CImage32& i32, CImage8& i8, CImage1& i1, int& depth) override
    {
        // Tested before the depth is written, so the caller's depth keeps its old value here.
        if (clipboardWithoutRoom) return TClipRead::kNoMemory;
        depth = clipboardDepth;
        bool copied = true;
        if (depth == 32) copied = i32.CopyFrom(clipboard32);
        if (depth == 8) copied = i8.CopyFrom(clipboard8);
        if (depth == 1) copied = i1.CopyFrom(clipboard1);
        // Depth 0 copies nothing and is refused; otherwise only the image matching the depth is
        // filled.
        if (depth == 0) return TClipRead::kRefused;
        return copied ? TClipRead::kDone : TClipRead::kNoMemory;
    }
    bool ClipboardHasOwnImage() override { return clipboardOwn; }
    int GetClipboardDpi() override { return 150; }
    const CFontList* GetFontList() override { return &fonts; }
    std::string GetText(int id) override { return HostText(id); }
    // Newest first; a path added twice is listed twice.
    void AddRecentFile(const std::string& path) override { recentFiles.insert(recentFiles.begin(), path); }
    void AddRecentFolder(const std::string& folder) override
    {
        if (!folder.empty()) recentFolders.insert(recentFolders.begin(), folder);
    }
    void SetLastOpenFile(const std::string& path) override { lastOpenFile = path; }
    std::string GetLastOpenFile() override { return lastOpenFile; }
    int GetLastOpenIndex() override { return lastOpenIndex; }
    void SetLastOpenIndex(int index) override { lastOpenIndex = index; }
    std::string GetLastSaveFile() override { return lastSaveFile; }
    void SetLastSaveFile(const std::string& path) override { lastSaveFile = path; }
    bool RunOpenDialog(TOpenDialogSetup& dialog) override
    {
        // Recorded before the answer is written in, so the record shows the dialog as the caller
        // set it up.
        openDialogs.push_back(dialog);
        dialog.chosenPaths = openAnswer;
        dialog.filterIndex = openIndexAnswer;
        return !openAnswer.empty();
    }
    bool RunSaveDialog(TSaveDialogSetup& dialog) override
    {
        saveDialogs.push_back(dialog);
        dialog.chosenPath = saveAnswer;
        return !saveAnswer.empty();
    }
    bool ShowExportOptions(TExportOptions& options) override
    {
        ++exportDialogs;
        exportSeen = options;
        // The scripted yes counts only where transparency was offered; exportSeen keeps the
        // options as they came in. The change is made even when exportAnswer is false.
        options.keepTransparency = options.transparencyOffered && keepTransparencyAnswer;
        return exportAnswer;
    }
    bool ShowPsdOptions(TPsdOptions& options) override
    {
        ++psdDialogs;
        psdSeen = options;
        options.ignoreColour = psdIgnoreColourAnswer;
        return psdAnswer;
    }
};

}  // namespace vorn
