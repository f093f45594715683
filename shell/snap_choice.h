#pragma once
#include <cstdint>

namespace vorn {

struct TMangaToolState;
struct TSnapSettings;

// What a snap choice made at the document window asks to be refreshed: the
// window's picture, the snap window's mode icons, the snap window's whole
// status (text, pick button and icons).
struct TSnapRefresh {
    bool redraw = false;
    bool icons = false;
    bool status = false;
};

// Which snap popups a release on the document window opens: the brush
// popup for the brush family, the shape popup for selections and fills
// (not for the tools whose right button places vertices). Only a right
// release where it was pressed (`still`) or a middle release opens one.
struct TSnapPopups {
    bool brush = false;
    bool shape = false;
};
TSnapPopups SnapPopupsFor(const TMangaToolState& tools, int button, bool still);

// Brush snapping set from its popup item (modes 0..5 in menu order: off,
// parallel, row, column, radial, concentric).
TSnapRefresh ChooseBrushSnap(TSnapSettings& snap, uint8_t mode);

// Starts a pick of the parallel-snap direction from the image point (x, y).
TSnapRefresh StartSnapWay(TSnapSettings& snap, int32_t x, int32_t y);

// Brush snapping off, any pick ended.
TSnapRefresh ClearSnapWay(TSnapSettings& snap);

// The number keys 1..6 (virtual keys 0x31..0x36) of the document window:
// the shape snap modes with selections and fills, the brush snap modes with
// the brush family, where key 2 starts a direction pick at the pointer or
// ends the one running. Other keys and tool families change nothing.
TSnapRefresh SnapNumberKey(TSnapSettings& snap, uint8_t category, int key, int32_t pointerX, int32_t pointerY);

// The transform angle after a quarter turn of the transform panel, in whole
// degrees: from `radians` truncated to whole degrees, right goes to the next
// multiple of 90 above, left to the next below (from 30: 90 and 0; from 0:
// 90 and -90).
int QuarterTurnDegrees(double radians, bool right);

}  // namespace vorn
