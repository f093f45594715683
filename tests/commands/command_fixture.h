#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/edit_context.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "foundation/ui_text_id.h"

namespace vorn {

// The program-wide copy record of the system settings.
struct TTestCopyRecord {
    int32_t x = 0, y = 0;
    int32_t dpi = 150;
    uint64_t source = 0;  // the document's identity
};

// A document window stand-in: the document, its history, the tool options
// and key state the commands read, and a log of the window calls they make.
class CTestContext : public CEditContext {
public:
    CMangaEngine document;
    CMangaUndo undo;
    TSelectOptions options;
    TFillOptions fillOptions;
    double viewAngle = 0;
    bool noKeyDown = true;
    bool controlDown = false;
    std::vector<std::string> calls;  // window calls in order
    std::vector<std::string> messages;  // message box texts in order
    std::vector<int> answers;           // message box answers, first first; then 0
    TTestCopyRecord ownCopy;
    TTestCopyRecord* copy = &ownCopy;   // point two contexts at one record to share it

    CTestContext(int width, int height, uint8_t kind)
    {
        EXPECT_TRUE(document.InitDocument(width, height, kind));
        options.selectAntialias = false;
    }

    CMangaEngine* GetDocument() override { return &document; }
    CMangaUndo* GetUndo() override { return &undo; }
    TSelectOptions GetSelectOptions() override { return options; }
    TFillOptions GetFillOptions() override { return fillOptions; }
    double GetViewAngle() override { return viewAngle; }
    bool NoInputKeyDown() override { return noKeyDown; }
    bool IsControlDown() override { return controlDown; }
    std::string GetUIText(uint8_t id) override
    {
        switch (id) {
        case kTextRect: return "Rect";
        case kTextEllipse: return "Ellipse";
        case kTextPolygon: return "Polygon";
        case kTextLine: return "Line";
        case kTextBucket: return "Bucket";
        case kTextStroke: return "Stroke";
        case kTextFrame: return "Frame";
        case kTextUnsupportedColours: return "Unsupported Colormode";
        case kTextKeepTransparency: return "Keep tranceparency?";
        case kTextPaste: return "Paste";
        case kTextNoMemory: return "Not enough memory";
        case kTextLayersFull: return "Layers full";
        default: return "?";
        }
    }
    void BeginProgress(bool cancellable) override { calls.push_back(cancellable ? "begin+" : "begin"); }
    void LockProgressCancel() override { calls.push_back("lock"); }
    void EndProgress() override { calls.push_back("end"); }
    void BeginWaitCursor() override { calls.push_back("wait"); }
    void EndWaitCursor() override { calls.push_back("unwait"); }
    void RenderView() override { calls.push_back("render"); }
    int ShowMessageBox(const std::string& text, int, int) override
    {
        messages.push_back(text);
        if (answers.empty()) return 0;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void SetCopyDpi(int32_t dpi) override { copy->dpi = dpi ? dpi : 150; }
    void SetCopyPosition(int32_t x, int32_t y) override
    {
        copy->x = x;
        copy->y = y;
    }
    void SetCopySource(const CMangaEngine* document) override { copy->source = document ? document->identity : 0; }
    void GetPastePosition(const CMangaEngine* document, int32_t& x, int32_t& y) override
    {
        const bool same = document && document->identity == copy->source;
        x = same ? copy->x : 0;
        y = same ? copy->y : 0;
    }

    CMangaLayer& Layer() { return *document.GetActiveLayer(); }
    // Fills a rectangle of the selection mask with a value and makes the
    // selection a free-form one with its outline.
    void SelectMaskRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t value)
    {
        TSpanOp fill;
        fill.value = value;
        Mask().SpanFillRect(fill, x, y, w, h);
        Selection().ants.Build(Mask());
        Selection().state = kSelectShape;
    }
    CMangaSelect& Selection() { return *document.GetActiveSelection(); }
    CImageTile8& Mask() { return Selection().mask; }
    void Undo() { undo.Execute(kDirectionUndo, document); }
    // The label of the step on top of the history, "" when there is none.
    std::string TopLabel() const
    {
        const TUndoData* r = undo.GetUndoRecord();
        return r ? r->label : std::string();
    }
};

// The rectangle of pixels whose value is not 0, by reading every pixel.
inline NRECT SetPixelBounds(const CImageTile8& mask)
{
    NRECT r;
    for (int32_t y = 0; y < mask.height; ++y)
        for (int32_t x = 0; x < mask.width; ++x)
            if (mask.GetPixel(x, y)) r.AddPoint(x, y);
    return r;
}

inline int CountSet(const CImageTile8& mask)
{
    int n = 0;
    for (int32_t y = 0; y < mask.height; ++y)
        for (int32_t x = 0; x < mask.width; ++x) n += mask.GetPixel(x, y) != 0;
    return n;
}

// Every mask value, for exact comparisons.
inline std::vector<uint8_t> MaskValues(const CImageTile8& mask)
{
    std::vector<uint8_t> v;
    for (int32_t y = 0; y < mask.height; ++y)
        for (int32_t x = 0; x < mask.width; ++x) v.push_back(mask.GetPixel(x, y));
    return v;
}

}  // namespace vorn
