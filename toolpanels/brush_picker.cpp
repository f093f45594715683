/*
 * Links the brush sets, the grid view and the tool settings, so that choosing, adding, copying or
 * deleting a brush keeps them in step. The view holds the selection, and ApplySelectedBrush
 * carries it into the tool settings and then calls onApplied. Adding, copying and loading select a
 * brush without applying it. The tool settings hold plain pointers to records owned by the sets,
 * so deletion and destruction redirect those pointers.
 */
#include "toolpanels/brush_picker.h"

#include <algorithm>

#include "foundation/text_convert.h"

namespace vorn {

namespace {

constexpr const char* kCopySuffix = "のコピー";

}  // namespace

std::string BrushNameLabel(const CBrushInfo& brush)
{
    // The printed texts are compared, not the numbers: 12.52 and 12.54 both print as 12.5, so R is
    // left out.
    const std::string size = DoubleToStringFixed(brush.size, 1);
    const std::string r = DoubleToStringFixed(brush.R, 1);
    return brush.name + " (" + size + (size != r ? " / " + r : "") + " px)";
}

CBrushPicker::CBrushPicker(CMangaControl& control) : control_(control) {}

CBrushPicker::~CBrushPicker()
{
    // The sets are members and are destroyed after this body, so the pointers must be moved while
    // the records still exist.
    if (Holds(control_.GetBrushInfo())) control_.SetBrushInfo(&control_.brush);
    if (Holds(control_.stroke.GetBrushInfo())) control_.stroke.SetBrushInfo(&control_.brush);
}

bool CBrushPicker::Holds(const CBrushInfo* brush) const
{
    // Searches every set, since the tool settings may still point into one that is not shown. Only
    // addresses are compared.
    for (int n = 0; n < CBrushSets::kSetCount; ++n) {
        for (const auto& b : sets.Set(n)) {
            if (b.get() == brush) return true;
        }
    }
    return false;
}

std::vector<std::string> CBrushPicker::Load(const std::string& folder)
{
    std::vector<std::string> damaged = sets.Load(folder);
    set_ = 0;
    // Brushes() depends on set_, and Select counts the attached list, so the order is set_,
    // Attach, Select.
    view.Attach(view.grid.topOffset, &Brushes());
    view.Select(0);
    return damaged;
}

void CBrushPicker::SelectSet(int32_t set)
{
    if (set < 0 || set >= CBrushSets::kSetCount) return;
    set_ = set;
    view.Attach(view.grid.topOffset, &Brushes());
    view.Select(0);
    ApplySelectedBrush();
}

void CBrushPicker::ApplySelectedBrush()
{
    CBrushInfo* brush = GetSelectedBrush();
    // This changes the current brush only; the stroke brush is left to onApplied or the caller.
    control_.SetBrushInfo(brush ? brush : &control_.brush);
    if (onApplied) onApplied();
}

void CBrushPicker::SelectNextBrush()
{
    const int32_t count = view.Count();
    // In an empty set this asks for -1, which selects nothing; with nothing selected in a filled
    // set it asks for 0.
    view.Select(std::min(view.grid.selected + 1, count - 1));
    ApplySelectedBrush();
}

void CBrushPicker::SelectPreviousBrush()
{
    view.Select(std::max(view.grid.selected - 1, 0));
    ApplySelectedBrush();
}

void CBrushPicker::OnViewResult(const TListViewResult& result)
{
    if (result.code == kListChanged) ApplySelectedBrush();
}

CBrushInfo* CBrushPicker::BeginAdd()
{
    if (Brushes().size() >= static_cast<size_t>(kMaxBrushesPerSet)) return nullptr;
    // Remembered before the new record takes the selection, so that CancelAdd can restore it.
    addedFrom_ = view.grid.selected;
    Brushes().push_back(std::make_unique<CBrushInfo>());
    view.Select(view.Count() - 1);
    return GetSelectedBrush();
}

void CBrushPicker::CancelAdd()
{
    // Removes the last record whatever it is, so call this only after a BeginAdd that returned a
    // record, with nothing appended since.
    if (!Brushes().empty()) Brushes().pop_back();
    view.Select(addedFrom_);
}

bool CBrushPicker::CopySelected()
{
    const CBrushInfo* brush = GetSelectedBrush();
    if (!brush || Brushes().size() >= static_cast<size_t>(kMaxBrushesPerSet)) return false;
    auto copy = std::make_unique<CBrushInfo>(*brush);
    copy->name += kCopySuffix;
    Brushes().push_back(std::move(copy));
    view.Select(view.Count() - 1);
    return true;
}

bool CBrushPicker::DeleteSelected()
{
    const CBrushInfo* gone = GetSelectedBrush();
    if (!gone) return false;
    // Both comparisons must come before the erase, which destroys the record.
    const bool wasCurrent = control_.GetBrushInfo() == gone;
    const bool wasStroke = control_.stroke.GetBrushInfo() == gone;
    TBrushList& brushes = Brushes();
    brushes.erase(brushes.begin() + view.grid.selected);
    // The index stays and so selects the next brush: deleting index 2 of 5 selects the former 3,
    // while deleting index 4 falls beyond the end and goes to 0.
    const bool beyond = view.grid.selected >= view.Count();
    view.Select(beyond ? 0 : view.grid.selected);
    // The tool settings must not keep a record that is gone, not even
    // while the brush control redraws for the new one.
    if (!beyond && !wasCurrent) {
        if (wasStroke) control_.stroke.SetBrushInfo(control_.GetBrushInfo());
        return true;
    }
    // Null when the last remaining brush was deleted; the tool settings then use their own brush.
    CBrushInfo* brush = GetSelectedBrush();
    control_.SetBrushInfo(brush ? brush : &control_.brush);
    if (wasStroke) control_.stroke.SetBrushInfo(control_.GetBrushInfo());
    if (onApplied) onApplied();
    return true;
}

std::string CBrushPicker::NameLabel() const
{
    const CBrushInfo* brush = GetSelectedBrush();
    return brush ? BrushNameLabel(*brush) : "";
}

}  // namespace vorn
