#pragma once
// A page holding the vertical test column as a text object.
#include <string>

#include "document/manga_engine.h"
#include "platform/vertical_forms.h"
#include "support/vertical_column.h"

namespace vorn {

// White paper of 160 x 320 under a vector layer whose one text object sets
// the test column (vertical writing in the vertical variant of `face`,
// `cell` pixels a character) with its corner at (left, top). False when the
// page cannot be made.
inline bool BuildColumnPage(CMangaEngine& doc, const std::string& face, bool antialias, int cell, int left, int top)
{
    constexpr int kWidth = 160, kHeight = 320;
    if (!doc.Reset(kWidth, kHeight)) return false;
    int32_t at = 0;
    CMangaLayer* paper = doc.AddLayer32(&at);
    if (!paper) return false;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) paper->image32.SetPixel(x, y, 0xFFFFFFFF);
    paper->Update();
    CMangaLayer* layer = doc.AddLayerVector(&at);
    CMangaVector* text = layer ? doc.AddVectorObject(layer, 0) : nullptr;
    if (!text) return false;
    text->MakeText("column");
    text->prop.antialias = antialias;
    text->balloon.faceName = kVerticalFacePrefix + face;
    text->balloon.pixelUnit = 1;
    text->balloon.size = cell;
    text->balloon.vertical = 1;
    text->balloon.lines = {ColumnText()};
    text->box.x = left;
    text->box.y = top;
    if (!text->RenderText(text->balloon)) return false;
    layer->UpdateVectorImage();
    return true;
}

}  // namespace vorn
