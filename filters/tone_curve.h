#pragma once
#include <cstdint>
#include <vector>

#include "filters/colour_tables.h"
#include "foundation/image32.h"
#include "foundation/vector2.h"
#include "vector/bezier_path.h"

namespace vorn {

// One tone curve: control points in order of x inside 0..255 (y upward),
// at least the two ends, the smooth path through them and its table.
class CToneCurveData {
public:
    static constexpr double kPickRadius = 7.0;

    std::vector<CVector2<double>> points;
    TToneTable table{};
    CBezierPath path;

    CToneCurveData() { Reset(); }
    // The diagonal: (0, 0) and (255, 255), entry i = i.
    void Reset();
    // The table from the points: the end heights beyond the ends, the path's
    // height over each x between them, held to 0..255 (0 where it is no
    // number).
    void Update();
    // The nearest control point when less than the pick radius away.
    bool HitPoint(double x, double y, int& index) const;
    // The nearest point of the curve when less than the pick radius away.
    bool HitCurve(double x, double y, int& segment, double& t) const;
    const TToneTable& GetTable() const { return table; }
};

// The editor of the tone-curve dialog: four curves (master, red, green,
// blue), of which the current one takes the mouse.
class CToneCurve {
public:
    static constexpr int kCurves = 4;

    CToneCurveData curves[kCurves];
    bool changed = false;
    bool dragging = false;
    int dragIndex = 0;
    int current = 0;

    // Master current, flags cleared, every curve the diagonal.
    void Reset();
    // Left button: drags the control point under the pointer, or inserts one
    // where the curve passes; other buttons delete the point under the
    // pointer unless it is an end. Nothing while a point is dragged.
    void MouseDown(double x, double y, bool right);
    // Moves the dragged point, kept inside 0..255 and between its
    // neighbours; an inner point dragged off the editor is deleted.
    void MouseMove(double x, double y);
    void MouseUp();
    // The editor into a 256 x 256 image: centre lines, the other curves
    // faint, the current one with its control points.
    void Draw(CImage32& image) const;
};

}  // namespace vorn
