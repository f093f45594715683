#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace vorn {

// A drawing target of 32-bit pixels 0xAARRGGBB: a window's retained surface,
// an off-screen picture, or a printer page. Windows ignore the alpha byte.
// Engine code draws through this interface and never sees a window system.
//
// Every operation clips to the target; positions outside draw nothing.
class CDeviceContext {
public:
    virtual ~CDeviceContext() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // The pixel rows when the target keeps its pixels in memory, else null.
    virtual uint32_t* Bits() { return nullptr; }
    virtual const uint32_t* Bits() const { return nullptr; }
    // Bytes from one row to the next (only with Bits()).
    virtual int Stride() const { return 0; }

    // Copies a w x h block of the source (whose rows are srcStride bytes apart
    // and which is srcWidth x srcHeight) from (sx, sy) to (dx, dy).
    virtual void Blit(int dx, int dy, const uint32_t* src, int srcStride, int srcWidth,
                      int srcHeight, int sx, int sy, int w, int h);

    // Copies a w x h block from (sx, sy) of this target into dst. Pixels that
    // lie outside this target are left as they are in dst. False when the
    // target cannot be read back (a printer).
    virtual bool Read(int sx, int sy, uint32_t* dst, int dstStride, int w, int h) const;

    // A one-pixel pen line from (x1, y1) towards (x2, y2); the end point itself
    // is not drawn, so joined lines meet without overdraw.
    virtual void PenLine(int x1, int y1, int x2, int y2, uint32_t colour);

    // The outline of the ellipse inscribed in the box from (left, top) to
    // (right, bottom), the right column and bottom row excluded.
    virtual void PenEllipse(int left, int top, int right, int bottom, uint32_t colour);

    virtual void SetPixel(int x, int y, uint32_t colour);
    // 0 outside the target or when it cannot be read.
    virtual uint32_t GetPixel(int x, int y) const;

protected:
    // Tells the owner that pixels of the rectangle changed.
    virtual void Changed(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
};

// A device context over pixels owned by someone else (an off-screen image).
class CMemoryDC : public CDeviceContext {
public:
    CMemoryDC() = default;
    CMemoryDC(uint32_t* bits, int width, int height, int stride) { Attach(bits, width, height, stride); }

    void Attach(uint32_t* bits, int width, int height, int stride);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    uint32_t* Bits() override { return bits_; }
    const uint32_t* Bits() const override { return bits_; }
    int Stride() const override { return stride_; }

private:
    uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
};

// The retained picture of a window's client area. Whatever is drawn into it
// stays until drawn over; the window shows it whenever it repaints. The
// window system installs a hook that schedules the repaint of changed areas.
// The pixels of a new size are made when first read or drawn, so that the
// many sizes a window passes through while it is laid out, and the windows
// never shown, cost no memory.
class CWindowSurface : public CDeviceContext {
public:
    using TRepaintHook = std::function<void(int x, int y, int w, int h)>;

    CWindowSurface() = default;
    CWindowSurface(const CWindowSurface&) = delete;
    CWindowSurface& operator=(const CWindowSurface&) = delete;

    // New size; the old pixels stay where both sizes overlap, the rest takes
    // the background colour.
    void Resize(int width, int height);
    void Fill(uint32_t colour);
    // The colour of pixels a later Resize adds.
    void SetBackground(uint32_t colour);
    uint32_t Background() const { return background_; }
    // True when every pixel is the background: nothing drawn since a
    // Resize that kept none, without making the pixels.
    bool IsBlank() const { return pending_ && (keptWidth_ == 0 || keptHeight_ == 0); }
    void SetRepaintHook(TRepaintHook hook) { repaint_ = std::move(hook); }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    uint32_t* Bits() override;
    const uint32_t* Bits() const override;
    int Stride() const override { return width_ * 4; }

protected:
    void Changed(int x, int y, int w, int h) override;

private:
    // Makes the pixels of the current size when a Resize left them pending.
    void Settle() const;

    // The pixels made, madeWidth_ wide; those of a pending size keep the
    // made ones in keptWidth_ x keptHeight_, the smallest extent every
    // Resize since has kept.
    mutable std::vector<uint32_t> pixels_;
    mutable bool pending_ = false;
    mutable int madeWidth_ = 0;
    mutable int keptWidth_ = 0;
    mutable int keptHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    uint32_t background_ = 0xFFF0F0F0u;
    TRepaintHook repaint_;
};

// Clips a block copy of w x h from (sx, sy) of a source to (dx, dy) of a
// destination; false when nothing remains.
bool ClipBlock(int dstWidth, int dstHeight, int srcWidth, int srcHeight, int& dx, int& dy,
               int& sx, int& sy, int& w, int& h);

}  // namespace vorn
