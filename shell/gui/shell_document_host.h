#pragma once
#include "files/document_host.h"

namespace vorn {

class TForm;
class TMainForm;

// What the open, new and save commands reach of the running program: the
// main window's document windows, recent lists and remembered paths, the
// message box, the progress window and the file and option dialogs.
class CShellDocumentHost : public IDocumentHost {
public:
    // Also gives the native saves the canvas view's reduced-scale render for
    // their stored thumbnails.
    explicit CShellDocumentHost(TMainForm& main);

    std::vector<const CMangaEngine*> GetOpenDocuments() const override;
    bool AddDocumentWindow(std::unique_ptr<CMangaEngine> document) override;
    CMangaEngine* GetActiveDocument() override;
    CMangaUndo* GetActiveUndo() override;
    void ResizeDocumentWindows() override;
    void FocusMainWindow() override;
    int ShowMessage(TMessageOwner owner, const std::string& text, int icon, int buttons) override;
    void BeginProgress() override;
    void EndProgress() override;
    TProgressProc GetProgressCallback() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    TClipRead GetClipboardImage(CImage32& i32, CImage8& i8, CImage1& i1, int& depth) override;
    bool ClipboardHasOwnImage() override;
    int GetClipboardDpi() override;
    const CFontList* GetFontList() override;
    std::string GetText(int id) override;
    void AddRecentFile(const std::string& path) override;
    void AddRecentFolder(const std::string& folder) override;
    void SetLastOpenFile(const std::string& path) override;
    std::string GetLastOpenFile() override;
    int GetLastOpenIndex() override;
    void SetLastOpenIndex(int index) override;
    std::string GetLastSaveFile() override;
    void SetLastSaveFile(const std::string& path) override;
    bool RunOpenDialog(TOpenDialogSetup& dialog) override;
    bool RunSaveDialog(TSaveDialogSetup& dialog) override;
    bool ShowExportOptions(TExportOptions& options) override;
    bool ShowPsdOptions(TPsdOptions& options) override;

private:
    // The owner of the file dialogs.
    TForm* DialogWindow();

    TMainForm& main_;
    std::vector<intptr_t> cursors_;
};

}  // namespace vorn
