#include "shell/canvas_styles.h"

#include <cmath>
#include <tinyxml.h>

#include "commands/canvas_commands.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "platform/safe_save.h"
#include "vector/canvas_info.h"

namespace vorn {

namespace {

constexpr const char* kRootName = "Styles";
constexpr const char* kStyleName = "Style";
// The unit words in the order of their codes; other codes are written as
// the first.
constexpr const char* kUnitWords[] = {"pixel", "cm", "inch"};
constexpr int32_t kUnitCount = 3;
// Sides closer than this count as the same size.
constexpr double kSameSideTolerance = 0.01;
// Attribute defaults: an empty or missing text reads as these.
constexpr double kDefaultSide = 512.0;
constexpr int kLineDecimals = 2;
// No one types a canvas side this small; above it, six significant digits
// always read back as a normal number.
constexpr double kMinSide = 0.001;

const char* UnitWord(int32_t unit) { return unit >= 0 && unit < kUnitCount ? kUnitWords[unit] : kUnitWords[0]; }

// Exact words only; anything else is pixel.
int32_t UnitFromWord(const std::string& word)
{
    for (int32_t unit = 0; unit < kUnitCount; ++unit)
        if (word == kUnitWords[unit]) return unit;
    return kStyleUnitPixel;
}

// The default for an empty text; false when the text is no number.
bool StringToDoubleDefault(const std::string& text, double defaultValue, double& value)
{
    if (text.empty()) {
        value = defaultValue;
        return true;
    }
    bool ok = true;
    value = StringToDouble(text, &ok);
    return ok;
}

bool StringToIntDefault(const std::string& text, int32_t defaultValue, int32_t& value)
{
    if (text.empty()) {
        value = defaultValue;
        return true;
    }
    bool ok = true;
    value = StringToIntOrZero(text, &ok);
    return ok;
}

// One "Style" element; false when a number does not convert or the size is
// not one the dialog can take.
bool ReadStyle(const TiXmlElement* element, TMangaStyle& style)
{
    const bool converted =
        StringToDoubleDefault(XmlAttribute(element, "width"), kDefaultSide, style.Width) &&
        StringToDoubleDefault(XmlAttribute(element, "height"), kDefaultSide, style.Height) &&
        StringToIntDefault(XmlAttribute(element, "dpi"), kDefaultDpi, style.Dpi);
    style.WidthUnit = UnitFromWord(XmlAttribute(element, "widthUnit"));
    style.HeightUnit = UnitFromWord(XmlAttribute(element, "heightUnit"));
    return converted && IsValidStyle(style);
}

// A side as the list shows it in its unit.
std::string SideText(double value, int32_t unit)
{
    if (unit == kStyleUnitCm || unit == kStyleUnitInch)
        return DoubleToStringFixed(value, kLineDecimals) + " " + UnitWord(unit);
    return DoubleToStringFixed(std::trunc(value) + 0.0, 0) + " pixel";
}

}  // namespace

bool IsValidStyle(const TMangaStyle& style)
{
    return std::isfinite(style.Width) && style.Width >= kMinSide && std::isfinite(style.Height) &&
           style.Height >= kMinSide && IsValidResolution(style.Dpi);
}

std::string StyleLineText(const TMangaStyle& style)
{
    return SideText(style.Width, style.WidthUnit) + " * " + SideText(style.Height, style.HeightUnit) + " / " +
           IntToString(style.Dpi) + " dpi";
}

bool CMangaStyles::Add(const TMangaStyle& style)
{
    size_t at = 0;
    while (at < styles.size() && !IsSame(styles[at], style)) ++at;
    const bool inserted = at == styles.size();
    if (inserted) {
        // A longer list read from a file is cut back here.
        if (styles.size() >= static_cast<size_t>(kCapacity)) styles.resize(kCapacity - 1);
    } else {
        styles.erase(styles.begin() + static_cast<std::ptrdiff_t>(at));
    }
    styles.insert(styles.begin(), style);
    return inserted;
}

void CMangaStyles::Erase(int32_t index)
{
    if (index < 0 || index >= GetCount()) return;
    styles.erase(styles.begin() + index);
}

bool CMangaStyles::IsSame(const TMangaStyle& a, const TMangaStyle& b)
{
    return std::fabs(a.Width - b.Width) < kSameSideTolerance && std::fabs(a.Height - b.Height) < kSameSideTolerance &&
           a.WidthUnit == b.WidthUnit && a.HeightUnit == b.HeightUnit && a.Dpi == b.Dpi;
}

TStylesFileStatus CMangaStyles::Load(const std::string& path, int32_t& skipped)
{
    skipped = 0;
    TiXmlDocument doc;
    if (!XmlLoadFile(doc, path)) return TStylesFileStatus::kStylesUnreadable;
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::string(root->Value()) != kRootName) return TStylesFileStatus::kStylesNoRoot;
    for (const TiXmlElement* e = root->FirstChildElement(kStyleName); e; e = e->NextSiblingElement(kStyleName)) {
        TMangaStyle style;
        if (ReadStyle(e, style))
            styles.push_back(style);
        else
            ++skipped;
    }
    return skipped ? TStylesFileStatus::kStylesSkipped : TStylesFileStatus::kStylesRead;
}

std::string CMangaStyles::ToXml() const
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement(kRootName);
    doc.LinkEndChild(root);
    for (const TMangaStyle& style : styles) {
        auto* e = new TiXmlElement(kStyleName);
        e->SetAttribute("width", DoubleToString(style.Width).c_str());
        e->SetAttribute("height", DoubleToString(style.Height).c_str());
        e->SetAttribute("widthUnit", UnitWord(style.WidthUnit));
        e->SetAttribute("heightUnit", UnitWord(style.HeightUnit));
        e->SetAttribute("dpi", IntToString(style.Dpi).c_str());
        root->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

bool CMangaStyles::Save(const std::string& path) const
{
    const std::string text = ToXml();
    return SaveFileReplacing(path, text.data(), text.size());
}

}  // namespace vorn
