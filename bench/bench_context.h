#pragma once
// A document window without a window for the command benchmarks: the
// document, its history, no keys held, a copy record of its own, and every
// message box answered with nothing.
#include <cstdint>
#include <string>

#include "commands/edit_context.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

class CBenchContext : public CEditContext {
public:
    CMangaEngine document;
    CMangaUndo undo;
    TSelectOptions options;
    int32_t copyX = 0, copyY = 0;
    const void* copySource = nullptr;

    CMangaEngine* GetDocument() override { return &document; }
    CMangaUndo* GetUndo() override { return &undo; }
    TSelectOptions GetSelectOptions() override { return options; }
    TFillOptions GetFillOptions() override { return {}; }
    double GetViewAngle() override { return 0; }
    bool NoInputKeyDown() override { return true; }
    bool IsControlDown() override { return false; }
    std::string GetUIText(uint8_t) override { return std::string(); }
    void BeginProgress(bool) override {}
    void LockProgressCancel() override {}
    void EndProgress() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void RenderView() override {}
    int ShowMessageBox(const std::string&, int, int) override { return 0; }
    void SetCopyDpi(int32_t) override {}
    void SetCopyPosition(int32_t x, int32_t y) override
    {
        copyX = x;
        copyY = y;
    }
    void SetCopySource(const CMangaEngine* source) override { copySource = source; }
    void GetPastePosition(const CMangaEngine* doc, int32_t& x, int32_t& y) override
    {
        x = doc == copySource ? copyX : 0;
        y = doc == copySource ? copyY : 0;
    }
};

}  // namespace vorn
