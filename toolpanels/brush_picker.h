#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brush/manga_control.h"
#include "toolpanels/brush_list_view.h"
#include "toolpanels/brush_sets.h"

namespace vorn {

// The label of a selected brush: its name, then the size and, when the two
// print differently with one decimal, " / " and R: "Pencil (12.5 / 10.0 px)".
std::string BrushNameLabel(const CBrushInfo& brush);

// What the brush page does with its sets: the set shown in the grid, the
// brush chosen in it, and the tool settings' current brush, which is always
// a record of that set or the tool settings' own brush. Every change that
// could leave the tool settings pointing at a record that is gone points
// them at one that exists.
class CBrushPicker {
public:
    // The tool settings stay the caller's.
    explicit CBrushPicker(CMangaControl& control);
    // The sets go with the picker: the tool settings fall back to their own
    // brush wherever they pointed into them.
    ~CBrushPicker();
    CBrushPicker(const CBrushPicker&) = delete;
    CBrushPicker& operator=(const CBrushPicker&) = delete;

    CBrushSets sets;
    CMangaBrushListView view;
    // After the current brush was applied (the brush control reloads its bars).
    std::function<void()> onApplied;

    TBrushList& Brushes() { return sets.Set(set_); }
    // The selected record of the set shown, or null.
    CBrushInfo* GetSelectedBrush() const { return view.Selected(); }

    // Reads the six sets from the folder and shows set 0 with its first
    // brush selected (not yet applied). Returns the files that exist but
    // did not read wholly.
    std::vector<std::string> Load(const std::string& folder);
    // Shows another set, selects its first brush and applies it.
    void SelectSet(int32_t set);
    // The selected brush becomes the tool settings' current brush, or
    // their own brush without one.
    void ApplySelectedBrush();
    // Step within the set, stopping at the ends; nothing selected steps to
    // the first brush. The result is applied.
    void SelectNextBrush();
    void SelectPreviousBrush();
    // A grid event's answer: a changed selection is applied.
    void OnViewResult(const TListViewResult& result);

    // Appends a new record and selects it; the caller then edits it. Null,
    // changing nothing, when the set holds kMaxBrushesPerSet brushes.
    CBrushInfo* BeginAdd();
    // Takes the added record back and selects what was selected before.
    void CancelAdd();
    // Appends a copy of the selected brush named with "のコピー" and selects
    // it without applying it; false without a selected brush or in a full
    // set.
    bool CopySelected();
    // Removes the selected brush; the first brush is selected and applied
    // when the selection fell beyond the end. False without a selection.
    bool DeleteSelected();
    bool CanDelete() const { return GetSelectedBrush() != nullptr; }
    bool CanEdit() const { return view.grid.selected != -1; }

    // The label above the preview: empty for an empty set or no selection.
    std::string NameLabel() const;

private:
    bool Holds(const CBrushInfo* brush) const;

    CMangaControl& control_;
    int32_t set_ = 0;
    int32_t addedFrom_ = -1;
};

}  // namespace vorn
