#include "vector/manga_vector.h"

#include <cmath>

#include "foundation/blit_desc.h"

namespace vorn {

namespace {

constexpr int kThumbnailSide = 40;
constexpr int kGuideThumbnailWidth = 28;

}  // namespace

void CMangaVector::Assign(const CMangaVector& source, CMangaEngine* doc)
{
    document = doc;
    if (&source == this) return;
    prop = source.prop;
    box = source.box;
    points = source.points;
    angle = source.angle;
    filler.Assign(source.filler);
    thumb32.CopyFrom(source.thumb32);
    thumb8.CopyFrom(source.thumb8);
}

int CMangaVector::Draw(CImage32& target, const TVectorDrawParam& param)
{
    if (!prop.IsBoxObject() || box.IsEmpty()) return 1;
    double x = box.x * param.scaleX + param.offsetX;
    double y = box.y * param.scaleY + param.offsetY;
    TSpanOp32 fill;
    fill.mode = prop.alpha == 255 ? kFillSet : kFillPaint;
    fill.opacity = 255;
    fill.color = (prop.color & 0x00FFFFFFu) | (static_cast<uint32_t>(prop.alpha) << 24);
    target.SpanFillRect(fill, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                        static_cast<int>(std::ceil(box.width * param.scaleX)),
                        static_cast<int>(std::ceil(box.height * param.scaleY)));
    return 1;
}

void CMangaVector::GetCenter(double& x, double& y) const
{
    x = box.x + box.width / 2;
    y = box.y + box.height / 2;
}

void CMangaVector::PrepareThumbnail()
{
    NRECT fit;
    if (prop.kind == kVectorComicGuide)
        fit.Set(0, 0, kGuideThumbnailWidth, kThumbnailSide);
    else
        FitAspect(kThumbnailSide, kThumbnailSide, box.width, box.height, fit);
    thumb32.Create(fit.width, fit.height);
    thumb8.Create(fit.width, fit.height);
    thumb32.Fill(0xFFFFFFFF);
    thumb8.Fill(0);
}

void CMangaVector::UpdateThumbnail()
{
    if (box.IsEmpty()) return;
    NRECT grown = box;
    grown.Inflate(box.width / 8, box.height / 8);
    TVectorDrawParam param;
    param.scaleX = static_cast<double>(thumb32.width) / grown.width;
    param.scaleY = static_cast<double>(thumb32.height) / grown.height;
    param.offsetX = -param.scaleX * grown.x;
    param.offsetY = -param.scaleY * grown.y;
    param.antialias = 1;
    thumb32.Fill(0);
    Draw(thumb32, param);
}

}  // namespace vorn
