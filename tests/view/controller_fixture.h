#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "brush/manga_control.h"
#include "brush/stroke_analyzer.h"
#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "platform/key_state.h"
#include "platform/tablet_input.h"
#include "platform/tick_clock.h"
#include "view/controller_host.h"
#include "view/manga_event.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/program_host.h"
#include "view/snap_settings.h"
#include "view/tablet.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {

// Whether a refresh mask asks for every window of `refresh`.
inline bool Refreshes(uint32_t mask, uint32_t refresh)
{
    return (mask & refresh) == refresh;
}

// The status line's interface texts in both languages.
class CTestHost : public IControllerHost, public IProgramHost {
public:
    bool english = false;
    std::string UiText(uint8_t id) override
    {
        static const std::map<int, std::pair<const char*, const char*>> texts = {
            {55, {"位置", "Position"}},
            {57, {"範囲", "Range"}},
            {58, {"サイズ", "Size"}},
            {108, {"移動量", "Moving Offset"}},
            {109, {"範囲", "Range"}},
            {110, {"距離", "Distance"}},
            {111, {"角度", "Angle"}},
            {112, {"度", "deg"}},
            {113, {"統合色RGB", "Combined RGB"}},
            {114, {"32bppレイヤー RGB/A", "32bpp Layer RGB/A"}},
            {115, {"8bppレイヤー 濃度", "8bpp Layer Color"}},
            {116, {"1bppレイヤー 濃度", "1bpp Layer Color"}},
            {117, {"画素をクリックでレイヤー選択", "画素をクリックでレイヤー選択"}},
            {118, {"+Shiftで追加、+Ctrlで削除", "+Shift is Add、+Ctrl is Delete"}},
            {119, {"無変換キーで回転表示の解除", "無変換キーで回転表示の解除"}},
            {122, {"Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更",
                   "Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更"}},
            {124, {"レイヤーがロックされているので編集できません", "Layer is Locked"}},
            {130, {"回転表示中はオブジェクト操作できません", "Disabled at Rotate/Mirror View"}},
        };
        auto it = texts.find(id);
        if (it == texts.end()) return "?";
        return english ? it->second.second : it->second.first;
    }
    void BeginProgress(bool) override {}
    void LockProgressCancel() override {}
    void EndProgress() override {}
    TProgressProc GetProgressCallback() override { return TProgressProc(); }
};

// A document with one layer (32-bit unless told) named "Layer 1" in a
// 200 x 160 window at zoom 1, so that window and image pixels coincide, and
// a controller bound to it with its own tool record, tool settings, tablet
// and clock.
struct TControllerRig {
    CFakeTickClock clock{1000};
    CMangaEngine doc;
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    TMangaToolState tools;
    CMangaControl control;
    CMangaUndo undo;
    CStrokeAnalyzer analyzer;
    CTabletInput pen;
    CTablet tablet{&pen};
    CTestHost host;
    CMangaEvent event;

    explicit TControllerRig(int w = 200, int h = 160, uint8_t kind = kLayer32)
    {
        ReleaseAllKeys();
        EXPECT_TRUE(doc.InitDocument(w, h, kind));
        doc.GetActiveLayer()->SetName("Layer 1");
        system.grid.visible = false;
        view.Attach(&doc, &snap, &system);
        view.ResizeViewport(w, h);
        Show(1.0, 0, 0);
        control.brush.size = control.brush.R = 6;
        event.Attach(&view, &tools, &undo, &control, &tablet, &analyzer, &host);
        event.pointerX = event.pointerY = 0;
        SetProgramHost(&host);
    }
    ~TControllerRig()
    {
        SetProgramHost(nullptr);
        ReleaseAllKeys();
    }

    // Zoom, turn and scroll so that image (0, 0) sits at window (sx, sy).
    void Show(double zoom, double sx, double sy, double angle = 0)
    {
        view.info.SetZoom(zoom);
        view.info.SetRotation(angle);
        view.ResizeBuffers(view.GetClientWidth(), view.GetClientHeight());
        view.info.SetScroll(sx, sy);
        view.UpdateViewport(true, false, -1);
        view.Render(nullptr, true, false, false);
    }
    // A key goes down on the keyboard and in the window.
    uint32_t Press(int key)
    {
        SetKeyDown(key, true);
        return event.KeyDown(nullptr, key);
    }
    uint32_t Release(int key)
    {
        SetKeyDown(key, false);
        return event.KeyUp(nullptr, key);
    }
    // A drag with the mouse through window points, 30 ms apart.
    uint32_t Drag(std::initializer_list<std::pair<double, double>> points, int button = kButtonLeft)
    {
        uint32_t mask = 0;
        auto it = points.begin();
        event.MouseMove(nullptr, button, it->first, it->second);
        mask |= event.MouseDown(nullptr, button, it->first, it->second);
        double x = it->first, y = it->second;
        for (++it; it != points.end(); ++it) {
            clock.Advance(30);
            x = it->first;
            y = it->second;
            mask |= event.MouseMove(nullptr, button, x, y);
        }
        return mask | event.MouseUp(nullptr, button, x, y);
    }
    CMangaLayer& Layer() { return *doc.GetActiveLayer(); }
    std::string TopLabel() const
    {
        const TUndoData* r = undo.GetUndoRecord();
        return r ? r->label : std::string();
    }
};

// The pen's packets along `points`, 30 ms apart, each with the mouse move
// the pen sends, then a last packet of pressure 0 that lifts it; `pressure`
// gives each packet before the lift its pressure, in turn.
template <class TPressure>
void SendPenPackets(TControllerRig& rig, const std::vector<std::pair<double, double>>& points, double altitude,
                    TPressure pressure)
{
    bool handled = false;
    for (size_t i = 0; i <= points.size(); ++i) {
        const bool lift = i == points.size();
        const auto& p = points[lift ? i - 1 : i];
        TTabletPacket packet;
        packet.x = p.first;
        packet.y = p.second;
        packet.pressure = lift ? 0 : pressure();
        packet.altitude = altitude;
        rig.pen.AddPacket(packet);
        rig.clock.Advance(30);
        rig.event.TabletMessage(nullptr, CTablet::kMsgPacket, 0, 0, p.first, p.second, handled);
        rig.event.MouseMove(nullptr, kButtonLeft, p.first, p.second);
    }
}

}  // namespace vorn
