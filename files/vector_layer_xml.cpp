/*
 * Converts a layer's vector objects to "S" elements and back. In both directions an object passes
 * through the same stages: the common attributes, those of its kind, then its gradient fills, with
 * the "type" text choosing the kind's branch. The chunk container pointer decides how images
 * travel: with one, pixels go as row streams into entries named by prefix and element index;
 * without one, they are base64 text in the element. Much bad input falls back to defaults; lost
 * pictures show in the reader's result, and objects the layer has no room for in a separate count.
 */
#include "files/vector_layer_xml.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <tinyxml.h>

#include "document/manga_engine.h"
#include "files/base64.h"
#include "files/png_writer.h"
#include "files/tile_streams.h"
#include "files/vector_image_bytes.h"
#include "foundation/bit_stream.h"
#include "foundation/numeric.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "vector/object_coordinates.h"
#include "vector/vector_kind.h"

namespace vorn {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr int kColourDigits = 6;
constexpr int32_t kImageStreamBlock = 1024;
constexpr double kLineRoundRate = 0.5;
const char kPngExtension[] = "png";

// The "type" text of each kind that has one (strokes have none).
struct TKindText {
    int8_t kind;
    const char* text;
};
// Writing and reading both search this table. A kind missing here is written without a "type" and
// would read back as a stroke, so a new kind needs its row as well as its branches in WriteShape
// and ReadShape.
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

// The kind of a "type" text, strokes for none; kVectorNone for a text of no
// kind.
int8_t KindOfText(const std::string& text)
{
    if (text.empty()) return kVectorStroke;
    for (const TKindText& k : kKindTexts)
        if (text == k.text) return k.kind;
    return kVectorNone;
}

// The gradient choices, the text alignment and their texts, index = value.
const char* const kShapeTexts[] = {"linear", "circle", "circle2"};
const char* const kWrapTexts[] = {"clamp", "repeat", "mirror"};
const char* const kSourceTexts[] = {"forebg", "fore"};
const char* const kAlignTexts[] = {"top", "center", "bottom"};

// A value outside the table writes no attribute, which ReadChoice then reads as 0, the first
// choice.
template <size_t N>
void SetChoice(TiXmlElement& e, const char* name, const char* const (&texts)[N], int value)
{
    if (value >= 0 && static_cast<size_t>(value) < N) e.SetAttribute(name, texts[value]);
}

// The search starts at 1 because 0 is also the answer for missing or unknown text: among the wrap
// texts "mirror" gives 2, while "clamp" and "other" both give 0.
template <size_t N>
uint8_t ReadChoice(const TiXmlElement& e, const char* name, const char* const (&texts)[N])
{
    const std::string text = XmlAttribute(&e, name);
    for (size_t i = 1; i < N; ++i)
        if (text == texts[i]) return static_cast<uint8_t>(i);
    return 0;
}

// The mask drops the alpha byte, so 0xFF102030 is written as "102030"; ReadColour puts a full
// alpha back.
std::string ColourText(uint32_t colour) { return IntToHex(colour & kRgbMask, kColourDigits); }
uint32_t ReadColour(const TiXmlElement& e, const char* name) { return HexToInt(XmlAttribute(&e, name)) | kOpaque; }

// A number's text without the white space around it, which a person or
// another tool may put there ("1, 2" in a point list, a list wrapped over
// lines) and which the conversions take for malformed text.
std::string NumberText(const std::string& text)
{
    const char* const kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    // Text of nothing but white space ends here; without this return, substr would be given a
    // start past the end and throw.
    if (first == std::string::npos) return std::string();
    // For " 12 " the first kept position is 1 and the last is 2, so 2 - 1 + 1 = 2 characters are
    // taken.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}
std::string NumberText(const TiXmlElement& e, const char* name)
{
    return NumberText(XmlAttribute(&e, name));
}

// Empty text and malformed text both read as 0; coordinates and sizes are
// held within the coordinate range.
double ReadNumber(const TiXmlElement& e, const char* name)
{
    return BoundCoordinate(StringToDouble(NumberText(e, name)));
}
int32_t ReadInt(const TiXmlElement& e, const char* name)
{
    return StringToIntOrZero(NumberText(e, name));
}

// Sets `value` only from a present, well-formed number.
bool ReadNumberIfPresent(const TiXmlElement& e, const char* name, double& value)
{
    const std::string text = NumberText(e, name);
    if (text.empty()) return false;
    bool ok = true;
    const double v = StringToDouble(text, &ok);
    // The coordinate bound applies to ratios and rotations read here too; a caller with a narrower
    // range clamps again, as ReadRounding does. On malformed text the caller's own default stands.
    if (ok) value = BoundCoordinate(v);
    return ok;
}

// Sets the flag only from a present attribute.
void ReadFlagIfPresent(const TiXmlElement& e, const char* name, bool& flag)
{
    // An attribute that is there but empty counts as missing, so the flag keeps the value the
    // object already had.
    const std::string text = XmlAttribute(&e, name);
    if (!text.empty()) flag = StringToBool(text);
}

// Unlike ReadFlagIfPresent, this gives a value even for a missing attribute, so the caller's flag
// is replaced in any case.
uint8_t ReadFlag(const TiXmlElement& e, const char* name) { return StringToBool(XmlAttribute(&e, name)) ? 1 : 0; }

std::string JoinNumbers(const std::vector<double>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The comma goes before each number but the first, so the points (1, 2) and (3, 4) give
        // "1,2,3,4" and an empty list gives empty text.
        if (i) text += ',';
        text += DoubleToStringCompact(numbers[i]);
    }
    return text;
}

std::string VertexListText(const TPointList& points)
{
    std::vector<double> numbers;
    for (const auto& p : points) numbers.insert(numbers.end(), {p.x, p.y});
    return JoinNumbers(numbers);
}

// The file holds no pressure switch, and a stroke read back follows its
// pressures: one drawn at full width whatever its pressures writes them as
// full, so that it reads back as it was drawn.
std::string StrokeListText(const std::vector<CStrokePoint>& points, bool pressureWidth)
{
    std::vector<double> numbers;
    // With the switch off, a point at (10, 20) with pressure 0.25 is written as "10,20,1".
    for (const CStrokePoint& p : points) numbers.insert(numbers.end(), {p.x, p.y, pressureWidth ? p.pressure : 1.0});
    return JoinNumbers(numbers);
}

// The numbers of a point list in groups of `size`: split at every ",",
// empty items dropped; a last group that lacks numbers repeats the list's
// last number for them.
std::vector<double> ReadGroups(const TiXmlElement& e, size_t size, size_t& groups)
{
    std::vector<double> numbers;
    const std::string text = XmlAttribute(&e, "p");
    size_t start = 0;
    // The last item has no comma after it, so its end is the text's size and the next start lies
    // one past that, which ends the loop. Empty text runs through once and adds nothing.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = NumberText(text.substr(start, end - start));
        // Empty items are dropped but malformed ones still add a number, so a bad coordinate does
        // not shift those behind it into other points; "1,,2" gives two numbers.
        if (!item.empty()) numbers.push_back(BoundCoordinate(StringToDouble(item)));
        start = end + 1;
    }
    // The division rounds up: five numbers in groups of 2 give (5 + 1) / 2 = 3 groups. The resize
    // then adds one number, so "1,2,3,4,5" ends with the point (5, 5). An empty list gives 0
    // groups and stays empty.
    groups = (numbers.size() + size - 1) / size;
    numbers.resize(groups * size, numbers.empty() ? 0 : numbers.back());
    return numbers;
}

// The rounding up in ReadGroups guarantees 2 * groups numbers, so the indexing needs no check of
// its own.
TPointList ReadVertices(const TiXmlElement& e)
{
    size_t groups = 0;
    const std::vector<double> n = ReadGroups(e, 2, groups);
    TPointList points(groups);
    for (size_t i = 0; i < groups; ++i) points[i] = CVector2<double>(n[2 * i], n[2 * i + 1]);
    return points;
}

// Takes the numbers in threes, as StrokeListText writes them: x, y and pressure. Here too
// ReadGroups has filled up the last group.
std::vector<CStrokePoint> ReadStrokePoints(const TiXmlElement& e)
{
    size_t groups = 0;
    const std::vector<double> n = ReadGroups(e, 3, groups);
    std::vector<CStrokePoint> points(groups);
    for (size_t i = 0; i < groups; ++i) points[i] = CStrokePoint{n[3 * i], n[3 * i + 1], n[3 * i + 2]};
    return points;
}

void WriteFills(const CFiller& filler, TiXmlElement& s)
{
    // An object without fills gets no "Fill" element at all, which ReadFills takes as nothing to
    // add.
    if (filler.entries.count == 0) return;
    TiXmlElement fill("Fill");
    // Entries are written in list order and ReadFills adds them in document order, so gradients
    // keep their order among themselves.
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
            // Of a texture only the type is written; ReadFills passes over such an entry, so it
            // does not come back on reading.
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
        // A null entry ends the reading of fills: the gradients already added stay, the rest are
        // passed over, and the object itself is kept.
        if (!entry) break;
        entry->enabled = StringToBool(XmlAttribute(e, "visible")) ? 1 : 0;
    }
}

void WriteCommon(const CMangaVector& object, TiXmlElement& s)
{
    // Opaque black is the default and is left out; ReadCommon gives that colour to an object
    // without the attribute.
    if (object.prop.color != kOpaque) s.SetAttribute("c", ColourText(object.prop.color));
    s.SetAttribute("aa", BoolToString(object.prop.antialias));
    XmlSetAttributeUtf8(&s, "name", object.prop.name);
    s.SetAttribute("visible", BoolToString(object.prop.visible));
    s.SetAttribute("alpha", DoubleToStringCompact(object.prop.alpha));
    // A rotation of 0 is left out, and reading then leaves the rotation a new object starts with.
    if (object.rotation != 0) s.SetAttribute("rot", DoubleToString(object.rotation));
    if (const char* type = KindText(object.prop.kind)) s.SetAttribute("type", type);
}

void ReadCommon(CMangaVector& object, const TiXmlElement& s)
{
    const std::string colour = XmlAttribute(&s, "c");
    // The OR forces the alpha byte to 255 whatever the text holds; the object's opacity comes from
    // the separate "alpha" attribute.
    object.prop.color = colour.empty() ? kOpaque : HexToInt(colour) | kOpaque;
    ReadNumberIfPresent(s, "rot", object.rotation);
    object.prop.antialias = StringToBool(XmlAttribute(&s, "aa"));
    object.SetName(XmlAttributeSjis(&s, "name"));
    ReadFlagIfPresent(s, "visible", object.prop.visible);
    const std::string alpha = NumberText(s, "alpha");
    // Missing or malformed text must leave the alpha the object was created with.
    // StringToIntOrZero alone could not tell such text from a real 0, hence the two checks below.
    bool ok = true;
    const int32_t a = StringToIntOrZero(alpha, &ok);
    if (!alpha.empty() && ok) object.prop.alpha = static_cast<uint8_t>(a);
}

void WriteRounding(const CMangaVector& object, TiXmlElement& s)
{
    // Without rounding neither attribute is written, and on reading both properties stay as the
    // shape's setter left them.
    if (!object.prop.round) return;
    s.SetAttribute("round", "true");
    s.SetAttribute("roundRate", DoubleToString(object.prop.roundRate));
}

// Runs after the shape's setter in ReadShape, so that the file's values have the last word over
// the setter's defaults. Moved before it, they could be overwritten.
void ReadRounding(CMangaVector& object, const TiXmlElement& s)
{
    ReadFlagIfPresent(s, "round", object.prop.round);
    // A rate is a fraction (the property dialog sets 0 to 100 %); a file's
    // larger one would stretch the outline's arcs and curve handles past
    // anything that can be traced.
    if (ReadNumberIfPresent(s, "roundRate", object.prop.roundRate))
        object.prop.roundRate = std::clamp(object.prop.roundRate, 0.0, 1.0);
}

// The embedded image of the object's depth and its size (1 x 1 without one).
void ImageSize(const CMangaVector& object, int32_t& w, int32_t& h)
{
    w = h = 1;
    if (object.depth == 32) w = object.image32.width, h = object.image32.height;
    if (object.depth == 8) w = object.image8.width, h = object.image8.height;
    if (object.depth == 1) w = object.image1.width, h = object.image1.height;
}

bool WriteImageEntry(const CMangaVector& object, CPackerEncode& chunks, const std::string& name)
{
    // The rows are gathered in memory and packed as one entry. An object whose depth is none of
    // the three gives an empty stream, which ReadImageFromEntry takes as no image rather than as
    // damage.
    CBitStream stream(kImageStreamBlock);
    bool ok = true;
    if (object.depth == 32) ok = WriteRowStream(object.image32, stream);
    if (object.depth == 8) ok = WriteRowStream(object.image8, stream);
    if (object.depth == 1) ok = WriteRowStream(object.image1, stream);
    return ok && chunks.Add(stream.data, static_cast<size_t>(stream.bytePos), name, TPackerHeader::kZlib);
}

// The inline image: the source file's bytes, or the image as an RGB PNG.
void WriteInlineImage(const CMangaVector& object, TiXmlElement& s)
{
    // The source bytes go first when the object holds them: they are stored as they are, so
    // nothing is encoded anew and the image keeps its own format and extension.
    if (!object.fileData.empty()) {
        s.SetAttribute("data", Base64Encode(object.fileData.data(), object.fileData.size()));
        s.SetAttribute("ext", object.GetFileExt());
        return;
    }
    CImage32 picture;
    std::string png;
    // If the conversion fails, the PNG text stays empty and so does "data". DecodeImageBytes
    // refuses empty bytes, so on reading ReadVectorLayerXml leaves that object out.
    if (ObjectImageToPicture(object, picture)) EncodePngRgb(picture, png, nullptr);
    s.SetAttribute("data", Base64Encode(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    s.SetAttribute("ext", kPngExtension);
}

// Writes placement and size the same way for both forms, then the pixels inline or as an entry.
// The row stream has no header, so ReadImageFromEntry depends on "width", "height" and "bpp" to
// make sense of it, while an inline image file carries its own size.
bool WriteImage(const CMangaVector& object, TiXmlElement& s, CPackerEncode* chunks, const std::string& name)
{
    int32_t w = 1, h = 1;
    ImageSize(object, w, h);
    s.SetAttribute("x", DoubleToStringCompact(object.box.x));
    s.SetAttribute("y", DoubleToStringCompact(object.box.y));
    s.SetAttribute("width", DoubleToStringCompact(w));
    s.SetAttribute("height", DoubleToStringCompact(h));
    s.SetAttribute("bpp", DoubleToStringCompact(object.depth));
    s.SetAttribute("dpi", DoubleToStringCompact(object.prop.dpi));
    s.SetAttribute("zoomx", DoubleToStringCompact(object.prop.zoomx));
    s.SetAttribute("zoomy", DoubleToStringCompact(object.prop.zoomy));
    if (!chunks) {
        WriteInlineImage(object, s);
        return true;
    }
    // ReadImage does not look at this attribute; the reading loop builds the name again from the
    // prefix and the element index. The writer's numbering and the reader's must therefore stay
    // alike.
    s.SetAttribute("bin", name);
    return WriteImageEntry(object, *chunks, name);
}

// False when the rows did not end on a whole record.
template <class TTiled, class TSet>
bool ReadImageEntry(const TByteBlock& data, int32_t w, int32_t h, TSet set)
{
    TTiled image;
    // The result speaks only of the entry's data, so a failed resize still returns true. The
    // object is then left without a picture, which ReadVectorLayerXml detects by its kind.
    if (!image.Resize(w, h)) return true;
    // The image is handed over even when a partial record ends the stream: the rows read until
    // then are kept, and only the result tells of the damage.
    const bool whole = ReadRowStream(image, data.data(), data.size);
    set(image);
    return whole;
}

// The image of an image object from its chunk entry; false when the entry
// was missing or damaged.
bool ReadImageFromEntry(CMangaVector& object, const TiXmlElement& s, const CPackerDecode& chunks,
                        const std::string& name)
{
    const int32_t w = ReadInt(s, "width"), h = ReadInt(s, "height");
    const std::string bpp = XmlAttribute(&s, "bpp");
    // The size comes from the file and is checked before any memory is taken by it. Malformed text
    // reads as 0 and fails here, which leaves the object without a picture.
    const bool sized = w >= kMinCanvasSide && h >= kMinCanvasSide && w <= kMaxCanvasSide && h <= kMaxCanvasSide;
    if (!sized) return true;
    TPackerHeader header;
    TByteBlock data;
    if (!chunks.Find(name, header, data)) return false;
    if (data.size == 0) return true;
    // The setter is given the image kind along with the pixels. ReadVectorLayerXml relies on that
    // kind to tell a loaded image from a failed one, so a "bpp" matching none of the three leads
    // to the object being left out.
    if (bpp == "32")
        return ReadImageEntry<CImageTile32>(data, w, h, [&](auto& i) { object.SetImageTile32(i, kVectorImage); });
    if (bpp == "8")
        return ReadImageEntry<CImageTile8>(data, w, h, [&](auto& i) { object.SetImageTile8(i, kVectorImage); });
    if (bpp == "1")
        return ReadImageEntry<CImageTile1>(data, w, h, [&](auto& i) { object.SetImageTile1(i, kVectorImage); });
    return true;
}

// False when the image's chunk entry was missing or damaged.
bool ReadImage(CMangaVector& object, const TiXmlElement& s, const CPackerDecode* chunks, const std::string& name)
{
    // Inline images leave this true even when they fail to decode; the caller finds that failure
    // by the object's kind instead.
    bool whole = true;
    if (chunks) {
        whole = ReadImageFromEntry(object, s, *chunks, name);
    } else {
        TByteBlock bytes;
        CImage32 picture;
        const std::string ext = XmlAttribute(&s, "ext");
        // Each step runs only if the one before it succeeded. The source bytes are attached last,
        // once the picture they decode to is in the object, so a failed decode does not leave file
        // data without an image.
        if (Base64Decode(XmlAttribute(&s, "data"), bytes) && DecodeImageBytes(bytes.data(), bytes.size, ext, picture) &&
            object.SetImage32(picture, kVectorImage))
            object.SetImageFile(bytes.data(), bytes.size, ext);
    }
    // Placement follows the image, so that the file's position, zoom and resolution stand over
    // whatever setting the image put there. The position is cut to whole pixels: "10.7" gives 10.
    object.SetPosition(TruncateToInt32(ReadNumber(s, "x")), TruncateToInt32(ReadNumber(s, "y")));
    object.prop.zoomx = ReadNumber(s, "zoomx");
    object.prop.zoomy = ReadNumber(s, "zoomy");
    object.prop.dpi = ReadInt(s, "dpi");
    return whole;
}

// Writes the text and its settings but not the rendered picture, which ReadText makes anew from
// these attributes. A new setting therefore needs its line in both methods, or it is lost on a
// save.
void WriteText(const CMangaVector& object, TiXmlElement& s)
{
    const CTextBalloon& b = object.balloon;
    XmlSetAttributeUtf8(&s, "font", b.faceName);
    s.SetAttribute("unit", b.pixelUnit ? "pixel" : "pt");
    s.SetAttribute("cs", DoubleToString(b.size));
    s.SetAttribute("lm", DoubleToString(b.lineSpacing));
    s.SetAttribute("cm", DoubleToString(b.charSpacing));
    s.SetAttribute("column", BoolToString(b.vertical));
    s.SetAttribute("bold", BoolToString(b.bold));
    s.SetAttribute("italic", BoolToString(b.italic));
    s.SetAttribute("strike", BoolToString(b.strikeOut));
    s.SetAttribute("under", BoolToString(b.underline));
    // An alignment of 3 or more is written as "top", which keeps the index within the table.
    s.SetAttribute("align", kAlignTexts[b.alignment < 3 ? b.alignment : 0]);
    s.SetAttribute("ofsx", IntToString(object.box.x));
    s.SetAttribute("ofsy", IntToString(object.box.y));
    for (const std::string& line : b.lines) {
        TiXmlElement e("Line");
        XmlSetAttributeUtf8(&e, "text", line);
        s.InsertEndChild(e);
    }
}

// The face, size, spacings and position, read as one block that stops at
// the first malformed number, as the text's own reader always has.
void ReadTextBlock(CMangaVector& object, CTextBalloon& b, const TiXmlElement& s, const CFontList* fonts)
{
    b.faceName = XmlAttributeSjis(&s, "font");
    // Without a font list the character set is 0; the face name is kept either way.
    b.charSet = fonts ? fonts->GetCharSet(b.faceName) : 0;
    double size = 0, charSpacing = 0, lineSpacing = 0, x = 0, y = 0;
    bool ok = true;
    // The order of reading decides what survives a bad number. Each value goes into a local first
    // and reaches the balloon only when well-formed: with a malformed "cm" the new size stands,
    // while both spacings and the position stay as they were.
    size = StringToDouble(NumberText(s, "cs"), &ok);
    if (!ok) return;
    b.size = size;
    charSpacing = StringToDouble(NumberText(s, "cm"), &ok);
    if (!ok) return;
    b.charSpacing = charSpacing;
    lineSpacing = StringToDouble(NumberText(s, "lm"), &ok);
    if (!ok) return;
    b.lineSpacing = lineSpacing;
    x = StringToDouble(NumberText(s, "ofsx"), &ok);
    if (ok) y = StringToDouble(NumberText(s, "ofsy"), &ok);
    // The position is set only when both coordinates are good, so x does not move without y.
    if (ok) object.SetPosition(TruncateToInt32(x), TruncateToInt32(y));
}

// False when memory for the text's picture ran out.
bool ReadText(CMangaVector& object, const TiXmlElement& s, const CFontList* fonts)
{
    // The object is made a text first and its balloon then filled in place. The lines must be
    // complete before RenderText at the end, since the picture is made from the balloon.
    object.MakeText("");
    CTextBalloon& b = object.balloon;
    b.vertical = ReadFlag(s, "column");
    b.bold = ReadFlag(s, "bold");
    b.italic = ReadFlag(s, "italic");
    b.strikeOut = ReadFlag(s, "strike");
    b.underline = ReadFlag(s, "under");
    const std::string unit = XmlAttribute(&s, "unit");
    if (unit == "pixel") b.pixelUnit = 1;
    const std::string align = XmlAttribute(&s, "align");
    if (align == "center") b.alignment = CTextBalloon::kAlignCentre;
    // The writer uses "bottom" for this value; "right" is taken as the same. Text that matches
    // neither test, "top" included, leaves the alignment MakeText gave.
    if (align == "bottom" || align == "right") b.alignment = CTextBalloon::kAlignRight;
    ReadTextBlock(object, b, s, fonts);
    for (const TiXmlElement* e = s.FirstChildElement("Line"); e; e = e->NextSiblingElement("Line")) {
        b.lines.push_back(XmlAttributeSjis(e, "text"));
        // The first line becomes the object's name, over the one ReadCommon took from the "name"
        // attribute.
        if (b.lines.size() == 1) object.SetName(b.lines[0]);
    }
    return object.RenderText(b);
}

void WriteComic(const CMangaVector& object, TiXmlElement& s)
{
    const TComicGuide& g = object.prop.comic;
    s.SetAttribute("innerWidth", DoubleToString(g.innerWidth));
    s.SetAttribute("innerHeight", DoubleToString(g.innerHeight));
    s.SetAttribute("outerWidth", DoubleToString(g.outerWidth));
    s.SetAttribute("outerHeight", DoubleToString(g.outerHeight));
    s.SetAttribute("cutSize", DoubleToString(g.cutSize));
}

void ReadComic(CMangaVector& object, const TiXmlElement& s)
{
    // The name is passed again because making the guide takes one; the sizes are then set straight
    // in the object's guide.
    object.MakeComicGuide(XmlAttributeSjis(&s, "name"));
    TComicGuide& g = object.prop.comic;
    g.innerWidth = ReadNumber(s, "innerWidth");
    g.innerHeight = ReadNumber(s, "innerHeight");
    g.outerWidth = ReadNumber(s, "outerWidth");
    g.outerHeight = ReadNumber(s, "outerHeight");
    g.cutSize = ReadNumber(s, "cutSize");
}

// The attributes of the object's kind after the common ones; false only
// when the chunk writer fails.
bool WriteShape(const CMangaVector& object, TiXmlElement& s, CPackerEncode* chunks, const std::string& name)
{
    const TMangaVectorProp& p = object.prop;
    switch (p.kind) {
    case kVectorStroke:
        s.SetAttribute("r", DoubleToStringCompact(p.lineWidth));
        // A minimum ratio of 0 is left out, and ReadShape starts from 0 when the attribute is
        // missing.
        if (p.minRatio != 0) s.SetAttribute("m", DoubleToStringCompact(p.minRatio));
        // This repeats the common "alpha", which is the one ReadCommon reads back.
        if (p.alpha != 255) s.SetAttribute("a", DoubleToStringCompact(p.alpha));
        // The attribute "p" holds number triples for strokes but pairs for polygons, frames and
        // lines; only the kind tells the reader which, so ReadShape must pick the matching list
        // reader.
        s.SetAttribute("p", StrokeListText(object.strokePoints, p.pressureWidth));
        break;
    case kVectorRect:
    case kVectorEllipse:
        s.SetAttribute("x", DoubleToStringCompact(object.box.x));
        s.SetAttribute("y", DoubleToStringCompact(object.box.y));
        s.SetAttribute("w", DoubleToStringCompact(object.box.width));
        s.SetAttribute("h", DoubleToStringCompact(object.box.height));
        if (p.kind == kVectorRect) WriteRounding(object, s);
        break;
    case kVectorPolygon:
        WriteRounding(object, s);
        s.SetAttribute("oddEven", BoolToString(p.oddEven));
        s.SetAttribute("p", VertexListText(object.vertices));
        break;
    case kVectorFrame:
    case kVectorLine:
        s.SetAttribute("r", DoubleToStringCompact(p.lineWidth));
        s.SetAttribute("p", VertexListText(object.vertices));
        break;
    // This is the one branch that can fail, through its chunk entry; the others end at the true
    // below.
    case kVectorImage: return WriteImage(object, s, chunks, name);
    case kVectorText: WriteText(object, s); break;
    case kVectorComicGuide: WriteComic(object, s); break;
    default: break;
    }
    return true;
}

// False when the object's image entry was missing or damaged, or its text
// could not be rendered.
bool ReadShape(CMangaVector& object, const TiXmlElement& s, const CPackerDecode* chunks, const std::string& name,
               const CFontList* fonts)
{
    const std::string type = XmlAttribute(&s, "type");
    // Read ahead of the switch because strokes, frames and lines share it; for the other kinds it
    // goes unused. The fraction is cut off, so "2.5" gives a width of 2.
    const int32_t width = TruncateToInt32(ReadNumber(s, "r"));
    switch (KindOfText(type)) {
    case kVectorStroke: {
        double minRatio = 0;
        ReadNumberIfPresent(s, "m", minRatio);
        // Passes the pressure switch as on, since the file has none. StrokeListText has already
        // turned the pressures of a full-width stroke into 1 to suit this.
        object.SetStroke(ReadStrokePoints(s), width, minRatio, true);
        break;
    }
    case kVectorRect:
    case kVectorEllipse: {
        const double x = ReadNumber(s, "x"), y = ReadNumber(s, "y"), w = ReadNumber(s, "w"), h = ReadNumber(s, "h");
        if (type == "rect") object.SetRect(x, y, w, h);
        else object.SetEllipse(x, y, w, h);
        ReadRounding(object, s);
        break;
    }
    case kVectorPolygon:
        // Made with fixed rounding arguments, which ReadRounding replaces where the file has its
        // own values.
        object.SetPolygon(ReadVertices(s), false, 1.0);
        ReadRounding(object, s);
        ReadFlagIfPresent(s, "oddEven", object.prop.oddEven);
        break;
    case kVectorFrame: object.SetFrame(ReadVertices(s), width); break;
    // WriteShape stores no rounding for lines, so fixed values are passed here.
    case kVectorLine: object.SetLine(ReadVertices(s), false, kLineRoundRate, width); break;
    case kVectorImage: return ReadImage(object, s, chunks, name);
    case kVectorText: return ReadText(object, s, fonts);
    case kVectorComicGuide: ReadComic(object, s); break;
    default: break;
    }
    return true;
}

}  // namespace

std::string DoubleToStringCompact(double v)
{
    if (FractionalPart(v) == 0) return IntToString(TruncateToInt32(v));
    return DoubleToStringFixed(v, 3);
}

bool WriteVectorLayerXml(const CMangaLayer& layer, TiXmlElement& parent, CPackerEncode* chunks,
                         const std::string& prefix)
{
    bool ok = true;
    for (int32_t i = 0; i < layer.objects.count; ++i) {
        const CMangaVector& object = *layer.objects.Get(i);
        TiXmlElement s("S");
        WriteCommon(object, s);
        // WriteShape stands before the && so that it runs for each object even after a failure;
        // the other way round, the objects after a failed image would be written without their
        // shape.
        ok = WriteShape(object, s, chunks, prefix + IntToString(i)) && ok;
        WriteFills(object.filler, s);
        // TinyXML inserts a copy of the element, so this comes after everything has been added to
        // it; later changes to `s` would not reach the document.
        parent.InsertEndChild(s);
    }
    return ok;
}

// Adds to whatever the layer already holds, so a caller that wants to replace the objects clears
// both lists first, as LoadVectorLayerDocument does. The result turns false for a damaged or
// dropped object but not for one the layer had no room for, which only `leftOver` tells.
bool ReadVectorLayerXml(CMangaLayer& layer, const TiXmlElement& parent, const CPackerDecode* chunks,
                        const std::string& prefix, const CFontList* fonts, const TProgressProc& progress,
                        int32_t* leftOver)
{
    // The count serves the progress report alone; the loop ends with the last sibling.
    const int32_t count = XmlChildCount(&parent, "S");
    bool whole = true;
    int32_t i = 0, noRoom = 0;
    // The index of the element, not of the object made, names the image
    // entry, as the writer numbered them.
    for (const TiXmlElement* s = parent.FirstChildElement("S"); s; s = s->NextSiblingElement("S"), ++i) {
        ReportProgressStep(progress, i, count);
        const uint8_t kind = KindOfText(XmlAttribute(s, "type"));
        if (kind == kVectorNone) continue;
        int32_t index = 0;
        CMangaVector* object = layer.objects.AddNew(&index);
        if (!object) {
            // The loop goes on instead of stopping here, so that the count covers each further
            // object that finds no room.
            ++noRoom;
            continue;
        }
        // Each object has its flags entry at the same index, so an add or delete in one list needs
        // its twin in the other.
        layer.objects.flags.AddNew();
        layer.objects.ClearSelection();
        object->SetDocument(layer.owner);
        // The common attributes come first so that ReadShape can override them, as it does with a
        // text's name.
        ReadCommon(*object, *s);
        const bool read = ReadShape(*object, *s, chunks, prefix + IntToString(i), fonts);
        whole = read && whole;
        // An image object whose picture is missing or does not decode is
        // left out: kept, it would be an object of no kind, and a save would
        // turn it into an empty stroke. So is a text without memory for its
        // picture, which would show as nothing.
        if ((kind == kVectorImage && object->prop.kind != kVectorImage) || (kind == kVectorText && !read)) {
            layer.objects.Delete(index);
            layer.objects.flags.Delete(index);
            layer.objects.ValidateSelection();
            // Needed although `read` was already taken in above: an inline image that fails to
            // decode, or an entry with an unusable size, comes back from ReadShape as true.
            whole = false;
            continue;
        }
        layer.objects.ValidateSelection();
        ReadFills(object->filler, *s);
        // The thumbnail is redrawn last, when properties, shape and fills are all in place; a
        // dropped object does not get this far.
        object->RedrawThumbnail();
    }
    // The layer's own thumbnail is brought up to date once after the loop rather than for each
    // object.
    layer.ResizeThumbnail();
    layer.UpdateThumbnail();
    // Also set when it is 0, so a value the caller had there before does not remain.
    if (leftOver) *leftOver = noRoom;
    return whole;
}

}  // namespace vorn
