#pragma once
// The independent readers and writers the exchange-format tests check us
// against: ImageMagick's command-line tools and psd-tools, called as the
// Debian packages install them (/usr/bin, not a stand-in earlier on PATH).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace vorn {

constexpr const char* kMagickConvert = "/usr/bin/convert";
constexpr const char* kMagickIdentify = "/usr/bin/identify";
constexpr const char* kSystemPython = "/usr/bin/python3";
constexpr const char* kFfprobe = "/usr/bin/ffprobe";
constexpr const char* kFfmpeg = "/usr/bin/ffmpeg";

inline bool HavePeerTool(const char* path) { return access(path, X_OK) == 0; }

// The command's standard output; `ok` false when it exits non-zero.
inline std::string RunCommand(const std::string& command, bool* ok = nullptr)
{
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (ok) *ok = false;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    if (ok) *ok = status == 0;
    return out;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A picture as ImageMagick decodes it: 8-bit red, green, blue, alpha.
struct TPeerPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint32_t Argb(int x, int y) const
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
};

// Whether two colours differ by at most `tolerance` in every channel.
inline bool NearColour(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// Decodes `source` (a path, with "[0]" for a PSD's merged image) through
// ImageMagick; false when it refuses the file.
inline bool MagickDecode(const std::string& source, TPeerPicture& out)
{
    bool ok = false;
    const std::string size =
        RunCommand(std::string(kMagickIdentify) + " -format '%w %h' " + Quote(source) + " 2>/dev/null", &ok);
    if (!ok || std::sscanf(size.c_str(), "%d %d", &out.width, &out.height) != 2) return false;
    const std::string raw = RunCommand(std::string(kMagickConvert) + " " + Quote(source) +
                                           " -auto-orient -depth 8 rgba:- 2>/dev/null", &ok);
    if (!ok || raw.size() != static_cast<size_t>(out.width) * out.height * 4) return false;
    out.rgba.assign(raw.begin(), raw.end());
    return true;
}

// One field of the first video stream as ffprobe reads it ("width",
// "r_frame_rate", "nb_frames", ...); empty when ffprobe refuses the file.
inline std::string ProbeVideoStream(const std::string& path, const std::string& field)
{
    std::string out = RunCommand(std::string(kFfprobe) + " -v error -select_streams v:0 -show_entries stream=" +
                                 field + " -of default=noprint_wrappers=1:nokey=1 " + Quote(path) + " 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Runs convert with the arguments; true when it succeeds.
inline bool MagickConvert(const std::string& arguments)
{
    bool ok = false;
    RunCommand(std::string(kMagickConvert) + " " + arguments + " 2>&1", &ok);
    return ok;
}

}  // namespace vorn
