/*
 * Carries a stroke's paint colour in doubles, so that small pulls add up from dab to dab instead
 * of being lost to rounding. Begin has to come first, as it stores the brush colour that Step
 * pulls back to; GetColor reads the result without changing it. Begin8, Step8 and GetValue8 work
 * the same way on one ink channel, held in r.
 */
#include "brush/color_mix.h"

namespace vorn {

namespace {

// The carried channels and the byte position of the same channel in a pixel.
struct TChannel {
    double TColorMix::*carried;
    int shift;
};
constexpr TChannel kChannels[3] = {{&TColorMix::r, 16}, {&TColorMix::g, 8}, {&TColorMix::b, 0}};

// Ink values of 1-bit layers start at this 8-bit ink.
constexpr int kInkThreshold = 128;

int ChannelOf(TBpp32 c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}

}  // namespace

void TColorMix::Begin(TBpp32 sample, TBpp32 brush, double ratio)
{
    brushColor = brush;
    // A sample that is even slightly transparent gives 0 here, so the stroke starts with the
    // brush's own colour.
    const double c = AlphaOf(sample) == 255 ? ratio : 0.0;
    for (const TChannel& ch : kChannels) {
        const int own = ChannelOf(brush, ch.shift);
        this->*ch.carried = own + c * (ChannelOf(sample, ch.shift) - own);
    }
}

void TColorMix::Step(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double ws, double wb)
{
    const TBpp32 samples[4] = {s0, s1, s2, s3};
    int alphaSum = 0;
    for (TBpp32 s : samples) alphaSum += AlphaOf(s);
    const double meanAlpha = (alphaSum / 4.0) / 255.0;
    for (const TChannel& ch : kChannels) {
        double mean = 0;
        // With four fully transparent samples the mean stays 0, but meanAlpha is 0 as well, so
        // nothing is pulled toward black.
        if (alphaSum != 0) {
            int weighted = 0;
            for (TBpp32 s : samples) weighted += ChannelOf(s, ch.shift) * AlphaOf(s);
            mean = static_cast<double>(weighted) / alphaSum;
        }
        double& carried = this->*ch.carried;
        // One opaque sample of 200 and three transparent ones give mean 200 and meanAlpha 0.25:
        // with ws 0.4, a carried 100 becomes 110, and wb 0.1 toward a brush value of 100 then
        // makes it 109.
        carried += meanAlpha * ws * (mean - carried);
        carried += wb * (ChannelOf(brushColor, ch.shift) - carried);
    }
}

TBpp32 TColorMix::GetColor() const
{
    TBpp32 c = 0xFF000000u;
    for (const TChannel& ch : kChannels)
        c += (static_cast<TBpp32>(static_cast<int>(this->*ch.carried)) & 0xFF) << ch.shift;
    return c;
}

void TColorMix::Begin8(uint8_t sample, TBpp32 brush, double ratio)
{
    const int ink = 255 - RgbLuminance(brush);
    brushColor = static_cast<TBpp32>(ink) << 16;
    r = ink + ratio * (sample - ink);
}

void TColorMix::Step8(uint8_t s0, uint8_t s1, uint8_t s2, uint8_t s3, double ws, double wb)
{
    const double mean = (s0 + s1 + s2 + s3) * 0.25;
    r += (mean - r) * ws;
    r += (RedOf(brushColor) - r) * wb;
}

uint8_t TColorMix::GetValue8() const
{
    return static_cast<uint8_t>(static_cast<int>(r));
}

uint8_t ColorToInk8(TBpp32 colour)
{
    return static_cast<uint8_t>(255 - RgbAverage(colour));
}

uint8_t ColorToInk1(TBpp32 colour)
{
    return RgbAverage(colour) < kInkThreshold ? 1 : 0;
}

}  // namespace vorn
