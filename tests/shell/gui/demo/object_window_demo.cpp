// The object window on a real (virtual) X display, listing one object of
// every kind on a vector layer: text, rectangle, polygon, ellipse, image,
// stroke, frame, line and comic page guide, the polygon selected and
// current, the line cut to the clipboard (faded). Exits 0 when the shot
// shows nine rows, the current row's blue tint and the faded row.
//   screenshot_demos object_window <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <memory>

#include "commands/clipboard_exchange.h"
#include "commands/vector_clipboard.h"
#include "document/manga_engine.h"
#include "layerpanels/gui/object_win.h"
#include "layerpanels/object_window_host.h"
#include "platform/gui/paint_box.h"
#include "program_demo.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

void AddObjects(CMangaEngine& doc, CMangaLayer& layer)
{
    auto add = [&]() { return doc.AddVectorObject(&layer, layer.objects.count); };
    CMangaVector* text = add();
    text->MakeText("台詞");
    text->balloon.faceName = "ＭＳ ゴシック";
    text->balloon.pixelUnit = 1;
    text->balloon.size = 24;
    text->balloon.lines = {"こんにちは"};
    text->prop.antialias = true;
    text->RenderText(text->balloon);
    text->SetName("台詞");
    add()->SetRect(20, 20, 120, 80);
    layer.objects.Get(1)->prop.color = 0xFF3060E0;
    add()->SetPolygon({{200, 40}, {300, 60}, {260, 160}, {180, 120}}, false, 1.0);
    layer.objects.Get(2)->prop.color = 0xFFE04040;
    layer.objects.Get(2)->prop.antialias = true;
    add()->SetEllipse(40, 200, 140, 90);
    layer.objects.Get(3)->prop.color = 0xFF30A050;
    CImage32 picture(64, 48);
    for (int y = 0; y < 48; ++y) picture.FillRect(0, y, 64, 1, 0xFF000000u | (y * 5) << 8 | 0xC0);
    add()->SetImage32(picture, kVectorImage);
    std::vector<CStrokePoint> stroke;
    for (int i = 0; i < 40; ++i) stroke.push_back({300.0 + i * 4, 250.0 + (i % 10) * 3, 0.5 + (i % 5) * 0.1});
    add()->SetStroke(stroke, 6, 0.2, true);
    layer.objects.Get(5)->prop.color = 0xFF8020A0;
    add()->SetFrame({{20, 320}, {380, 320}, {380, 460}, {20, 460}}, 5);
    add()->SetLine({{420, 40}, {520, 140}, {560, 60}}, false, 1.0, 3);
    layer.objects.Get(7)->prop.color = 0xFF209040;
    add()->MakeComicGuide("B4");
    const char* names[] = {"台詞",         "矩形 1",     "多角形 2", "楕円 3", "写真.png",
                           "ストローク 5", "フレーム 6", "ライン 7", "B4"};
    for (int i = 0; i < layer.objects.count; ++i) {
        CMangaVector* object = layer.objects.Get(i);
        object->SetName(names[i]);
        object->PrepareThumbnail();
        object->UpdateThumbnail();
    }
    layer.UpdateVectorImage();
}

int Run(const char* pngPath)
{
    if (!StartProgramDemo(1024, 768, 600, 500)) return 1;
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(600, 500, kLayer32)) return 1;
    int32_t index;
    CMangaLayer& layer = *document->AddLayerVector(&index);
    AddObjects(*document, layer);
    MainForm->AddDocumentWindow(std::move(document));
    // The line is cut (its row fades); the polygon is the current object.
    IObjectWindowHost& host = *GetObjectWindowHost();
    layer.SetSelection({7});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, host.GetActiveClipDocument(), host.GetOpenDocuments());
    layer.objects.SelectOnly(2);

    TFormObject& form = *FormObject;
    form.SetPlace(QRect(700, 80, 260, 470));
    form.Show();
    PumpDemoEvents(60);
    form.FormResize(&form);
    PumpDemoEvents(20);

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const QPoint list = form.PaintBox->mapTo(&form, QPoint(0, 0));
    int rows = 0;
    for (int y = list.y(); y < shot.height(); ++y) {
        if (qGray(shot.pixel(list.x() + 100, y)) < 40 && qGray(shot.pixel(list.x() + 150, y)) < 40) ++rows;
    }
    // The polygon is the third object: the seventh row from the top.
    const QRgb current = shot.pixel(list.x() + 150, list.y() + 6 * 40 + 36);
    const QRgb cut = shot.pixel(list.x() + 150, list.y() + 1 * 40 + 36);
    std::printf("row lines %d, current row %06X, cut row %06X\n", rows, current & 0xFFFFFF, cut & 0xFFFFFF);
    DestroyProgramForms();
    const bool tinted = qBlue(current) > qRed(current) + 20;
    const bool faded = qRed(cut) < 240 && qRed(cut) > 160;
    return rows >= 9 && tinted && faded ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(object_window, vorn::Run);
