// The text object dialog holding a long text: the settings of 2000 lines
// read back when OK applies them, and the vertical column of 200 lines
// drawn again, as on every change of the text, at 10 points of a 600-dpi
// page, and of a title in lines 4000 pixels high. Runs on Qt's offscreen
// platform unless a display is chosen.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_memory.h"
#include "layerpanels/gui/object_text_win.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {
namespace {

std::string LongText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += (i ? "\n" : "") + std::string("吹き出しのテキスト line ") + std::to_string(i);
    return text;
}

// The dialog on a 600-dpi page showing the vertical column of the text at
// the size in points.
void ShowColumn(TFormObjectText& form, const char* points, const std::string& text)
{
    form.DoCreate();
    form.Dpi = 600;
    form.ComboBoxSize->Text = points;
    form.Memo->Visible = true;
    form.CheckBoxColumn->Checked = true;
    form.Memo->Text = text;
    form.UpdatePreviewFont();
}

// Settings as OK reads them. Measured on the 8-core build machine (Release):
// 805 ms while every line was read through the memo's line list, which
// reads the whole text again for each line; 0.17 ms reading the text once.
void BM_TextDialogReadsLines(benchmark::State& state)
{
    TFormObjectText form;
    form.DoCreate();
    form.Memo->Text = LongText(2000);
    for (auto _ : state) benchmark::DoNotOptimize(form.Settings());
}
BENCHMARK(BM_TextDialogReadsLines)->Unit(benchmark::kMillisecond);

// The column of 200 lines 83 pixels apart, 120 pixels wide. Measured on the
// 8-core build machine (Release): 141 ms while every line was rendered
// (1.4 s and 1.5 GB for 2000 lines), 1.2 ms rendering the lines that reach
// into the column.
void BM_TextDialogColumn(benchmark::State& state)
{
    TFormObjectText form;
    ShowColumn(form, "10", LongText(200));
    for (auto _ : state) form.FormResize(nullptr);
}
BENCHMARK(BM_TextDialogColumn)->Unit(benchmark::kMillisecond);

// The column of a title at 480 points of a 600-dpi page, lines 4000 pixels
// high, of which the column shows a corner of the first glyph; "peak_MB" is
// the resident memory it adds at its peak. Measured on the 8-core build
// machine (Debug, sanitizers): 24.4 s and 3536 MB while the whole lines were
// drawn and then turned, 0.78 s and 82 MB drawing only the column's part.
void BM_TextDialogColumnOfLargeText(benchmark::State& state)
{
    TFormObjectText form;
    ShowColumn(form, "480", "吹き出しのテキスト\nもう一行");
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    for (auto _ : state) form.FormResize(nullptr);
    state.counters["peak_MB"] = static_cast<double>(StatusKb("VmHWM:") - before) / 1024;
}
BENCHMARK(BM_TextDialogColumnOfLargeText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
