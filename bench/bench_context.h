#pragma once
#include <cstdint>
#include <string>

#include "commands/edit_context.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"

namespace vorn {

// A document window without a window: the page, its history, no keys held.
class CBenchContext : public CEditContext {
public:
    CMangaEngine document;
    CMangaUndo undo;
    TSelectOptions options;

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
    void SetCopyPosition(int32_t, int32_t) override {}
    void SetCopySource(const void*) override {}
    void GetPastePosition(const void*, int32_t& x, int32_t& y) override { x = y = 0; }
};

}  // namespace vorn
