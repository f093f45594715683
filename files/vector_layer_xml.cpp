#include "files/vector_layer_xml.h"

#include <cmath>
#include <vector>

#include <tinyxml.h>

#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "vector/vector_kind.h"

namespace vorn {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr int kColourDigits = 6;

// The "type" text of each kind that has one (strokes have none).
struct TKindText {
    int8_t kind;
    const char* text;
};
const TKindText kKindTexts[] = {
    {kVectorRect, "rect"},  {kVectorEllipse, "ellipse"}, {kVectorPolygon, "poly"},
    {kVectorFrame, "frame"}, {kVectorLine, "line"},       {kVectorImage, "img"},
    {kVectorText, "text"},  {kVectorComicGuide, "comic"},
};

const char* KindText(int8_t kind)
{
    for (const TKindText& k : kKindTexts)
        if (k.kind == kind) return k.text;
    return nullptr;
}

// The gradient choices and their texts, index = value.
const char* const kShapeTexts[] = {"linear", "circle", "circle2"};
const char* const kWrapTexts[] = {"clamp", "repeat", "mirror"};
const char* const kSourceTexts[] = {"forebg", "fore"};

template <size_t N>
void SetChoice(TiXmlElement& e, const char* name, const char* const (&texts)[N], int value)
{
    if (value >= 0 && static_cast<size_t>(value) < N) e.SetAttribute(name, texts[value]);
}

template <size_t N>
uint8_t ReadChoice(const TiXmlElement& e, const char* name, const char* const (&texts)[N])
{
    const std::string text = XmlAttribute(&e, name);
    for (size_t i = 1; i < N; ++i)
        if (text == texts[i]) return static_cast<uint8_t>(i);
    return 0;
}

std::string ColourText(uint32_t colour) { return IntToHex(colour & kRgbMask, kColourDigits); }
uint32_t ReadColour(const TiXmlElement& e, const char* name) { return HexToInt(XmlAttribute(&e, name)) | kOpaque; }

// Empty text and malformed text both read as 0.
double ReadNumber(const TiXmlElement& e, const char* name) { return StringToDouble(XmlAttribute(&e, name)); }

// Sets `value` only from a present, well-formed number.
bool ReadNumberIfPresent(const TiXmlElement& e, const char* name, double& value)
{
    const std::string text = XmlAttribute(&e, name);
    if (text.empty()) return false;
    bool ok = true;
    const double v = StringToDouble(text, &ok);
    if (ok) value = v;
    return ok;
}

// Truncated toward zero into the int range; NaN gives 0.
int32_t TruncateToInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

std::string PointListText(const std::vector<CVector2<double>>& points)
{
    std::string text;
    for (const CVector2<double>& p : points) {
        if (!text.empty()) text += ',';
        text += DoubleToStringCompact(p.x) + ',' + DoubleToStringCompact(p.y);
    }
    return text;
}

// The numbers of a point list: split at every ",", empty items dropped.
std::vector<double> ReadNumberList(const TiXmlElement& e, const char* name)
{
    std::vector<double> numbers;
    const std::string text = XmlAttribute(&e, name);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) numbers.push_back(StringToDouble(text.substr(start, end - start)));
        start = end + 1;
    }
    return numbers;
}

// Groups of `size` numbers; a last group that lacks numbers repeats the
// list's last number for them.
std::vector<double> GroupNumbers(const std::vector<double>& numbers, size_t size, size_t& groups)
{
    groups = (numbers.size() + size - 1) / size;
    std::vector<double> padded = numbers;
    padded.resize(groups * size, numbers.empty() ? 0 : numbers.back());
    return padded;
}

std::vector<CVector2<double>> ReadVertices(const TiXmlElement& e)
{
    size_t groups = 0;
    const std::vector<double> n = GroupNumbers(ReadNumberList(e, "p"), 2, groups);
    std::vector<CVector2<double>> points(groups);
    for (size_t i = 0; i < groups; ++i) points[i] = CVector2<double>(n[2 * i], n[2 * i + 1]);
    return points;
}

void WriteFills(const CFiller& filler, TiXmlElement& s)
{
    if (filler.entries.count == 0) return;
    TiXmlElement fill("Fill");
    for (int32_t i = 0; i < filler.entries.count; ++i) {
        const CFillerInfo& entry = *filler.entries.Get(i);
        TiXmlElement layer("Layer");
        if (entry.kind == CFillerInfo::kGradient) {
            const TFillerGradient& g = entry.gradient;
            layer.SetAttribute("type", "grad");
            layer.SetAttribute("x0", DoubleToString(g.p0.x));
            layer.SetAttribute("y0", DoubleToString(g.p0.y));
            layer.SetAttribute("c0", ColourText(g.c0));
            layer.SetAttribute("x1", DoubleToString(g.p1.x));
            layer.SetAttribute("y1", DoubleToString(g.p1.y));
            layer.SetAttribute("c1", ColourText(g.c1));
            layer.SetAttribute("visible", BoolToString(entry.enabled != 0));
            SetChoice(layer, "grad", kShapeTexts, g.shape);
            SetChoice(layer, "wrap", kWrapTexts, g.wrap);
            SetChoice(layer, "fill", kSourceTexts, g.source);
        } else if (entry.kind == CFillerInfo::kTexture) {
            layer.SetAttribute("type", "texture");
        }
        fill.InsertEndChild(layer);
    }
    s.InsertEndChild(fill);
}

void ReadFills(CFiller& filler, const TiXmlElement& s)
{
    const TiXmlElement* fill = s.FirstChildElement("Fill");
    if (!fill) return;
    for (const TiXmlElement* e = fill->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer")) {
        if (XmlAttribute(e, "type") != "grad") continue;
        CFillerInfo* entry = filler.AddGradient(ReadNumber(*e, "x0"), ReadNumber(*e, "y0"), ReadColour(*e, "c0"),
                                                ReadNumber(*e, "x1"), ReadNumber(*e, "y1"), ReadColour(*e, "c1"),
                                                ReadChoice(*e, "grad", kShapeTexts), ReadChoice(*e, "wrap", kWrapTexts),
                                                ReadChoice(*e, "fill", kSourceTexts));
        if (!entry) break;
        entry->enabled = StringToBool(XmlAttribute(e, "visible")) ? 1 : 0;
    }
}

void WriteCommon(const CMangaVector& object, TiXmlElement& s)
{
    if (object.prop.color != kOpaque) s.SetAttribute("c", ColourText(object.prop.color));
    s.SetAttribute("aa", BoolToString(object.prop.antialias));
    XmlSetAttributeUtf8(&s, "name", object.prop.name);
    s.SetAttribute("visible", BoolToString(object.prop.visible));
    s.SetAttribute("alpha", DoubleToStringCompact(object.prop.alpha));
    if (object.rotation != 0) s.SetAttribute("rot", DoubleToString(object.rotation));
    if (const char* type = KindText(object.prop.kind)) s.SetAttribute("type", type);
}

void ReadCommon(CMangaVector& object, const TiXmlElement& s)
{
    const std::string colour = XmlAttribute(&s, "c");
    object.prop.color = colour.empty() ? kOpaque : HexToInt(colour) | kOpaque;
    ReadNumberIfPresent(s, "rot", object.rotation);
    object.prop.antialias = StringToBool(XmlAttribute(&s, "aa"));
    object.prop.name = XmlAttributeSjis(&s, "name");
    const std::string visible = XmlAttribute(&s, "visible");
    if (!visible.empty()) object.prop.visible = StringToBool(visible);
    const std::string alpha = XmlAttribute(&s, "alpha");
    bool ok = true;
    const int32_t a = StringToIntOrZero(alpha, &ok);
    if (!alpha.empty() && ok) object.prop.alpha = static_cast<uint8_t>(a);
}

void WriteShape(const CMangaVector& object, TiXmlElement& s)
{
    switch (object.prop.kind) {
    case kVectorRect:
    case kVectorEllipse:
        s.SetAttribute("x", DoubleToStringCompact(object.box.x));
        s.SetAttribute("y", DoubleToStringCompact(object.box.y));
        s.SetAttribute("w", DoubleToStringCompact(object.box.width));
        s.SetAttribute("h", DoubleToStringCompact(object.box.height));
        break;
    case kVectorPolygon:
    case kVectorFrame:
    case kVectorLine:
        s.SetAttribute("p", PointListText(object.vertices));
        break;
    default: break;
    }
}

void ReadShape(CMangaVector& object, const TiXmlElement& s)
{
    const std::string type = XmlAttribute(&s, "type");
    for (const TKindText& k : kKindTexts) {
        if (type != k.text) continue;
        switch (k.kind) {
        case kVectorRect:
        case kVectorEllipse:
            object.prop.kind = k.kind;
            object.box.Set(TruncateToInt(ReadNumber(s, "x")), TruncateToInt(ReadNumber(s, "y")),
                           TruncateToInt(ReadNumber(s, "w")), TruncateToInt(ReadNumber(s, "h")));
            break;
        case kVectorPolygon:
        case kVectorFrame:
        case kVectorLine:
            object.prop.kind = k.kind;
            object.vertices = ReadVertices(s);
            break;
        default: break;
        }
    }
}

}  // namespace

std::string DoubleToStringCompact(double v)
{
    if (FractionalPart(v) == 0) return IntToString(TruncateToInt(v));
    return DoubleToStringFixed(v, 3);
}

bool WriteVectorLayerXml(const CMangaLayer& layer, TiXmlElement& parent, CPackerEncode* /*chunks*/,
                         const std::string& /*prefix*/)
{
    for (int32_t i = 0; i < layer.objects.count; ++i) {
        const CMangaVector& object = *layer.objects.Get(i);
        TiXmlElement s("S");
        WriteCommon(object, s);
        WriteShape(object, s);
        WriteFills(object.filler, s);
        parent.InsertEndChild(s);
    }
    return true;
}

void ReadVectorLayerXml(CMangaLayer& layer, const TiXmlElement& parent, const CPackerDecode* /*chunks*/,
                        const std::string& /*prefix*/, const TProgressProc& progress)
{
    const int32_t count = XmlChildCount(&parent, "S");
    int32_t i = 0;
    for (const TiXmlElement* s = parent.FirstChildElement("S"); s; s = s->NextSiblingElement("S"), ++i) {
        CMangaVector* object = layer.objects.AddNew();
        if (!object) break;
        layer.objects.flags.AddNew();
        layer.objects.ClearSelection();
        layer.objects.ValidateSelection();
        object->SetDocument(layer.owner);
        ReadCommon(*object, *s);
        ReadShape(*object, *s);
        ReadFills(object->filler, *s);
        object->PrepareThumbnail();
        object->UpdateThumbnail();
        ReportProgressStep(progress, i, count);
    }
    layer.ResizeThumbnail();
    layer.UpdateThumbnail();
}

}  // namespace vorn
