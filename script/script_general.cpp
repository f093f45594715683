// The general script functions: clock, units, antialias, sleep, stop,
// vertex list and rotation.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <thread>

#include "foundation/numeric.h"
#include "platform/tick_clock.h"
#include "script/script_args.h"
#include "script/script_buffer.h"
#include "script/script_functions.h"
#include "script/script_host.h"
#include "script/script_message_text.h"

namespace vorn {

namespace {

// kel_sleep waits at most this long, in steps that ask the progress window
// whether the user cancelled.
constexpr int32_t kMaxSleepMs = 60000;
constexpr int32_t kSleepStepMs = 20;
// The vertex list stops growing here; more points are dropped.
constexpr size_t kMaxVertices = size_t(1) << 20;

int kel_ms(lua_State* L)
{
    lua_pushinteger(L, static_cast<int32_t>(GetTickMs()));
    return 1;
}

int kel_cm2pixel(lua_State* L)
{
    const TScriptArgs a(L, 2);
    lua_pushnumber(L, CmToPixel(a.Real(1), a.Int(0)));
    return 1;
}

int kel_pixel2cm(lua_State* L)
{
    const TScriptArgs a(L, 2);
    const int32_t dpi = a.Int(0);
    lua_pushnumber(L, dpi == 0 ? 0.0 : PixelToCm(a.Real(1), dpi));
    return 1;
}

int kel_setaa(lua_State* L)
{
    GetScriptBuffer().antialias = TScriptArgs(L, 1).Int(0) != 0;
    return 0;
}

int kel_sleep(lua_State* L)
{
    int32_t left = std::clamp(TScriptArgs(L, 1).Int(0), 0, kMaxSleepMs);
    while (left > 0 && !PollScriptCancel()) {
        const int32_t step = std::min(left, kSleepStepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
        left -= step;
    }
    return 0;
}

int kel_halt(lua_State* L)
{
    const std::string text = ShownScriptText(TScriptArgs(L, 1).Text(0));
    if (IScriptHost* host = CurrentScriptHost()) {
        host->Documents().ShowMessage(TMessageOwner::kNone, text, kIconWarning, kButtonsOk);
    }
    GetScriptBuffer().terminate = true;
    StopScriptBeforeNextLine(L);
    return 0;
}

int kel_vertex_add(lua_State* L)
{
    const TScriptArgs a(L, 2);
    TPointList& points = GetScriptBuffer().vertices.points;
    if (points.size() >= kMaxVertices) return 0;
    // A vertex the list has no memory for is dropped like one past its end.
    try {
        points.push_back(CVector2<double>(ClampScriptCoordinate(a.Real(0)), ClampScriptCoordinate(a.Real(1))));
    } catch (const std::bad_alloc&) {}
    return 0;
}

int kel_vertex_clear(lua_State*)
{
    TPointList& points = GetScriptBuffer().vertices.points;
    points.clear();
    points.shrink_to_fit();
    return 0;
}

// An angle that is not a finite number turns nothing.
void SetRotation(double radians)
{
    GetScriptBuffer().rotation = std::isfinite(radians) ? radians : 0;
}

int kel_shape_setrad(lua_State* L)
{
    SetRotation(TScriptArgs(L, 1).Real(0));
    return 0;
}

int kel_shape_setdeg(lua_State* L)
{
    SetRotation((1.0 / 180.0) * TScriptArgs(L, 1).Real(0) * kPi);
    return 0;
}

}  // namespace

const TScriptFunctionList& GeneralScriptFunctions()
{
    static const TScriptFunctionList list = {
        {"kel_ms", kel_ms},
        {"kel_cm2pixel", kel_cm2pixel},
        {"kel_pixel2cm", kel_pixel2cm},
        {"kel_setaa", kel_setaa},
        {"kel_sleep", kel_sleep},
        {"kel_halt", kel_halt},
        {"kel_terminate", kel_halt},
        {"kel_vertex_add", kel_vertex_add},
        {"kel_vertex_clear", kel_vertex_clear},
        {"kel_shape_setrad", kel_shape_setrad},
        {"kel_shape_setdeg", kel_shape_setdeg},
    };
    return list;
}

}  // namespace vorn
