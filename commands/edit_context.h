#pragma once
#include <cstdint>
#include <string>

#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// The selection tools' options of the tool settings, as the commands read
// them when they run.
struct TSelectOptions {
    bool selectAntialias = true;     // antialiased and supersampled shape edges
    bool selectOddEven = false;      // polygons: even-odd rule, else non-zero winding
    bool selectRounding = false;     // rounded rectangles, smoothed polygons
    double selectRoundingRate = 1.0; // roundness of the rounding
    int32_t wandReference = 0;       // 0 the document composite, else the active layer
    int32_t wandThreshold = 1;       // 1..255, seed-fill tolerance
    int32_t colorRangeTolerance = 1; // 1..255, colour-range match distance
};

// The shape tools' fill options of the tool settings, as the shape fill
// commands read them when they run.
struct TFillOptions {
    bool fillAntialias = false;  // antialiased, supersampled edges; new objects' antialias
    bool roundCorners = false;   // rounded rectangles, smoothed polygons; stored in lines
    double roundRate = 1.0;      // roundness of the rounding
    double lineWidth = 1.0;      // lines and frames, pixels
    bool oddEven = false;        // polygons: even-odd rule, else non-zero winding
};

// What an editing command reaches of the window around its document. The
// document's input controller fills it: the view, the tool settings, the key
// state, the interface texts and the progress window live in the layers
// above the commands. Every call happens on the user-interface thread.
class CEditContext {
public:
    virtual ~CEditContext() = default;

    // The document and its undo history; null when there is none.
    virtual CMangaEngine* GetDocument() = 0;
    virtual CMangaUndo* GetUndo() = 0;
    // The tool options as they are now.
    virtual TSelectOptions GetSelectOptions() = 0;
    virtual TFillOptions GetFillOptions() = 0;
    // The view's rotation in radians, 0 when the view is not turned.
    virtual double GetViewAngle() = 0;
    // True when none of the watched keys (letters, digits, Shift, Ctrl, Alt,
    // Space, arrows and the other editing keys) is held.
    virtual bool NoInputKeyDown() = 0;
    // True while Ctrl is held, sampled at the call.
    virtual bool IsControlDown() = 0;
    // The interface text of an id in the current language.
    virtual std::string GetUIText(uint8_t id) = 0;
    // The progress window: shown for a long command (with its cancel button
    // when cancellable), its cancel button locked once the rest of the
    // command cannot stop, hidden at the end.
    virtual void BeginProgress(bool cancellable) = 0;
    virtual void LockProgressCancel() = 0;
    virtual void EndProgress() = 0;
    // The hourglass cursor around work that cannot be interrupted.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Repaints the document window at once.
    virtual void RenderView() = 0;
    // The modal message box over the document window: icon and button codes
    // and the answer as the system hooks number them (kMbIconWarning,
    // kMbYesNo, kAnswerYes).
    virtual int ShowMessageBox(const std::string& text, int icon, int buttons) = 0;
    // The program-wide record of the last clipboard copy, which the system
    // settings keep: its resolution (0 stores the default), its corner in
    // the document it came from and that document, compared only.
    virtual void SetCopyDpi(int32_t dpi) = 0;
    virtual void SetCopyPosition(int32_t x, int32_t y) = 0;
    virtual void SetCopySource(const CMangaEngine* document) = 0;
    // Where a paste lands in a document: the copy's corner when the document
    // is the copy's source, else (0, 0).
    virtual void GetPastePosition(const CMangaEngine* document, int32_t& x, int32_t& y) = 0;
};

}  // namespace vorn
