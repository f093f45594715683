/*
 * Works on a layer's object list through the selection flags kept beside it: picks where new
 * objects go, replaces the selection, deletes, and turns the selected objects about a point.
 * Deletion first gathers pointers and then removes them one by one. Most methods do nothing unless
 * the layer is a vector one.
 */
#include "document/manga_engine.h"

namespace vorn {

int CMangaLayer::GetInsertIndex() const
{
    // With at most one object selected the current index decides; an empty list gives 0.
    if (objects.CountSelected() < 2) return objects.count > 0 ? objects.GetCurrentIndex() + 1 : 0;
    int highest = 0;
    for (int32_t i = 0; i < objects.count; ++i) {
        if (objects.IsSelected(i)) highest = i;
    }
    // Objects 1 and 3 selected give 4, just above the topmost.
    return highest + 1;
}

void CMangaLayer::SetSelection(const std::vector<int32_t>& indices)
{
    if (kind != kLayerVector) return;
    objects.ClearSelection();
    for (int32_t index : indices) objects.flags.SetAt(index, true);
    objects.ValidateSelection();
}

void CMangaLayer::DeleteObjects(const std::vector<CMangaVector*>& list)
{
    for (CMangaVector* object : list) {
        for (int32_t i = 0; i < objects.count; ++i) {
            if (objects.Get(i) != object) continue;
            RemoveListItem(objects, i);
            // Removal shifts later indices, so each pointer's search starts afresh; one not found
            // is skipped.
            break;
        }
    }
}

void CMangaLayer::DeleteSelected()
{
    if (kind != kLayerVector) return;
    std::vector<CMangaVector*> selected;
    for (int32_t i = 0; i < objects.count; ++i) {
        if (objects.IsSelected(i)) selected.push_back(objects.Get(i));
    }
    DeleteObjects(selected);
}

// True also when nothing is selected, with `out` left unwritten; on mixed kinds `out` holds the
// first one.
bool CMangaLayer::GetSelectedKind(int8_t& out) const
{
    if (kind != kLayerVector) return false;
    bool first = true;
    for (int32_t i = 0; i < objects.count; ++i) {
        if (!objects.IsSelected(i)) continue;
        const int8_t k = objects.Get(i)->prop.kind;
        if (first) {
            out = k;
            first = false;
        } else if (k != out) {
            return false;
        }
    }
    return true;
}

int CMangaLayer::GetSelectionCentre(double& x, double& y) const
{
    x = y = 0;
    if (kind != kLayerVector) return 0;
    int n = 0;
    for (int32_t i = 0; i < objects.count; ++i) {
        const CMangaVector* object = objects.Get(i);
        if (!objects.IsSelected(i) || !object->prop.IsRotatable()) continue;
        double cx, cy;
        object->GetCenter(cx, cy);
        x += cx;
        y += cy;
        ++n;
    }
    // Without a rotatable selected object the centre stays (0, 0) and 0 is returned.
    if (n > 0) {
        x /= n;
        y /= n;
    }
    return n;
}

void CMangaLayer::RotateSelected(double angle, double cx, double cy)
{
    if (kind != kLayerVector) return;
    for (int32_t i = 0; i < objects.count; ++i) {
        if (!objects.IsSelected(i)) continue;
        CMangaVector* object = objects.Get(i);
        object->RotatePoints(angle, cx, cy);
        object->pointRotation += angle;
    }
}

void CMangaLayer::ClearCutMarks()
{
    for (int32_t i = 0; i < objects.count; ++i) objects.Get(i)->prop.cutMark = false;
}

}  // namespace vorn
