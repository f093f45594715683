#pragma once
#include <vector>

namespace vorn {

// The transform of one document view: zoom, scroll, rotation and mirroring.
// The unrotated view position of image point p is scroll + zoom·p per axis;
// the view turns and mirrors about its window centre on top of this.
class CMangaViewInfo {
public:
    std::vector<double> zoomSteps;  // ascending zoom levels of the step commands
    double zoom = 1.0;
    double scrollX = 0;  // unrotated view x of image x = 0
    double scrollY = 0;
    double angle = 0;    // radians in [0, 2π)
    double flipX = 1.0;  // 1 or −1
    double flipY = 1.0;

    CMangaViewInfo() { BuildZoomSteps(false); }

    // Fills the step table: 1/64 .. 64 in 22 steps, four smaller ones first
    // with the flag.
    void BuildZoomSteps(bool smallSteps);
    // Zoom clamped to the first .. last step.
    void SetZoom(double z);
    // The step nearest z (the lower one at a tie) and its index.
    double NearestZoomStep(double z, int& index) const;
    // The step at an index, held to the table's ends.
    double ZoomStepAt(int index) const;
    void ZoomInStep();
    void ZoomOutStep();

    void ViewToImage(double vx, double vy, double& ix, double& iy) const;
    void ImageToView(double ix, double iy, double& vx, double& vy) const;
    // The view map for an explicit whole-pixel origin.
    void ImageToViewAt(double ox, double oy, double ix, double iy, double& vx, double& vy) const;
    // Position of an image point inside the image that holds only the visible
    // part of the zoomed canvas (its left or top edge cut off at a negative
    // origin).
    void ImageToCanvasAt(double ox, double oy, double ix, double iy, double& cx, double& cy) const;

    void ScrollBy(double dx, double dy);
    void SetScroll(double x, double y);
    // Below zoom 1, scroll cut to whole numbers toward zero.
    void RoundScroll();
    // Stores the angle brought into [0, 2π) by at most one turn each way.
    void SetRotation(double a);
    bool IsTransformed() const { return angle != 0 || flipX != 1 || flipY != 1; }
    bool IsMirrored() const { return flipX != 1; }
    // Scrolls by a screen delta brought into the unrotated view.
    void ScrollByRotated(double dx, double dy);
};

// An angle brought into [0, 2π) by at most one addition or one subtraction
// of 2π: only angles in (−2π, 4π) end up in range.
double NormalizeAngleOnce(double a);

}  // namespace vorn
