// Scripts against their own cost: a 10^7-iteration loop in a bare Lua state
// against the same loop run by the script host (its sandbox and its
// progress and cancel hook), in the main chunk and inside a coroutine, and a
// script that fills and blurs an A4 layer at 300 dpi against the same two
// calls from C++.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <lua.hpp>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "../tests/files/scripted_host.h"
#include "document/manga_engine.h"
#include "foundation/filter_area.h"
#include "foundation/gauss_blur.h"
#include "script/script_host.h"
#include "bench_require.h"

namespace vorn {
namespace {

// By argument: nothing, the loop in the main chunk, the loop in a coroutine.
constexpr const char* kLoops[] = {
    "",
    "local n = 0\nfor i = 1, 10000000 do\n  n = n + i\nend\n",
    "coroutine.wrap(function()\n  local n = 0\n  for i = 1, 10000000 do\n    n = n + i\n  end\nend)()\n",
};
constexpr int kA4Width = 2480, kA4Height = 3508;
constexpr double kSigma = 3.0;

class CBenchScriptHost : public IScriptHost {
public:
    CScriptedHost documents;
    IDocumentHost& Documents() override { return documents; }
    void BeginScriptProgress() override {}
    void EndScriptProgress() override {}
    TProgressProc GetScriptProgress() override
    {
        return [](TProgressInfo) { return true; };
    }
    void RefreshAfterScript() override {}
};

std::string WriteScript(const char* name, const std::string& text)
{
    const std::string path = "/tmp/kelpad_bench_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << text;
    return path;
}

// Against argument 0, an empty script, the others give the loop's own
// time, without the cost of making and closing the state.
void BM_LoopInBareLua(benchmark::State& state)
{
    const char* text = kLoops[state.range(0)];
    for (auto _ : state) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        if (luaL_dostring(L, text) != 0) state.SkipWithError("loop failed");
        lua_close(L);
    }
}
BENCHMARK(BM_LoopInBareLua)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// With the progress window on, as scripts run by default.
void BM_LoopInScriptHost(benchmark::State& state)
{
    CBenchScriptHost host;
    TScriptRunOptions options;
    options.path = WriteScript("loop.lua", kLoops[state.range(0)]);
    options.showProgress = true;
    for (auto _ : state) {
        lua_State* L = nullptr;
        if (RunScriptFile(host, options, L) != 0) state.SkipWithError("loop failed");
    }
    std::remove(options.path.c_str());
}
BENCHMARK(BM_LoopInScriptHost)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Freed memory stays with the process. Otherwise the allocator gives the
// blur's and the snapshot's tens of megabytes back to the system after each
// run, or keeps them, depending on what else lies at the top of the heap (a
// closed script's state does), and the page faults of taking them again
// decide the comparison instead of the script's own cost.
void KeepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// The fill-and-blur pair times the runs after a first, untimed one, which
// alone makes the layer's tiles.
CMangaEngine& OpenA4(CBenchScriptHost& host)
{
    KeepFreedMemory();
    auto document = std::make_unique<CMangaEngine>();
    BenchRequire(document->InitDocument(kA4Width, kA4Height, kLayer32));
    document->dpi = 300;
    host.documents.AddDocumentWindow(std::move(document));
    return *host.documents.GetActiveDocument();
}

void BM_FillAndBlurScript(benchmark::State& state)
{
    CBenchScriptHost host;
    OpenA4(host);
    TScriptRunOptions options;
    options.path = WriteScript("blur.lua",
                               "local layer = kel_img_layer(0)\n"
                               "kel_img32_fill(layer, 40, 80, 160, 200)\n"
                               "kel_img32_gaussblur(layer, layer, 3.0)\n");
    options.showProgress = false;
    auto fillAndBlur = [&] {
        lua_State* L = nullptr;
        if (RunScriptFile(host, options, L) != 0) state.SkipWithError("script failed");
    };
    fillAndBlur();
    for (auto _ : state) fillAndBlur();
    std::remove(options.path.c_str());
}
BENCHMARK(BM_FillAndBlurScript)->Unit(benchmark::kMillisecond);

// The same work, with the refresh of the layer and the re-selection of the
// active layer that the host does after a run.
void BM_FillAndBlurCpp(benchmark::State& state)
{
    CBenchScriptHost host;
    CMangaEngine& document = OpenA4(host);
    CMangaLayer& layer = *document.GetLayer(0);
    TFilterArea area;
    area.rect.Set(0, 0, kA4Width, kA4Height);
    auto fillAndBlur = [&] {
        layer.image32.Fill(0xC82850A0u);
        GaussBlur32(area, layer.image32, layer.image32, kSigma);
        layer.Update();
        layer.UpdateHistogram();
        document.SetActiveLayer(document.layers.GetCurrentIndex());
    };
    fillAndBlur();
    for (auto _ : state) fillAndBlur();
}
BENCHMARK(BM_FillAndBlurCpp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
