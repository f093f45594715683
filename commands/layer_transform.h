#pragma once
#include <cstdint>

#include "commands/edit_context.h"
#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

// What the free transform reads of the view's pending transform of the
// lifted selection; the view fills it.
class CFloatingTransform {
public:
    virtual ~CFloatingTransform() = default;
    // The lifted pixels' rectangle in document coordinates.
    virtual NRECT GetFloatingRect() const = 0;
    // The pending offset (pixels), angle (radians) and scales (1 unchanged).
    virtual void GetTransformOffset(double& x, double& y) const = 0;
    virtual double GetTransformAngle() const = 0;
    virtual void GetTransformScale(double& x, double& y) const = 0;
    // True when offset, angle or a scale differ from no change.
    virtual bool IsTransformChanged() const = 0;
    // The lifted pixels of each depth, of the floating rectangle's size.
    virtual const CImageTile32& GetFloating32() const = 0;
    virtual const CImageTile8& GetFloating8() const = 0;
    virtual const CImageTile1& GetFloating1() const = 0;
    // Puts the lifted pixels back into the active layer where they came from.
    virtual void RestoreFloatingSource() = 0;
    // Frees the floating images and ends the transform.
    virtual void EndTransform() = 0;
};

// Applies the pending transform to the active raster layer as one undo step
// "Layer Transform": the source area is erased (through the selection when
// there is one) and the lifted pixels are drawn turned and scaled about
// their moved centre, bilinear with `filter`. Without memory for a tile the
// layer is left as before the lift, with no step, and the person is told.
// Ends the transform. Returns
// kChangeLayerContent after a change; kChangeNone for an unchanged
// transform, and kChangeNone leaving the transform pending while the busy
// flag is set or on a hidden or locked layer.
uint32_t EditLayerTransform(CEditContext& context, CFloatingTransform& view, bool filter);

}  // namespace vorn
