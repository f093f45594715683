#include "files/native_document.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>

#include <tinyxml.h>

#include "document/layer_image.h"
#include "files/document_thumbnail.h"
#include "files/layer_texts.h"
#include "files/pair_recovery.h"
#include "files/tile_streams.h"
#include "files/vector_layer_xml.h"
#include "foundation/bit_stream.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "platform/file_status.h"
#include "platform/safe_save.h"

namespace vorn {

namespace {

constexpr int32_t kStreamBlock = 1 << 20;
constexpr int kColourDigits = 8;
constexpr int kMaxThumbnailSide = 256;
const char kTileStreamType[] = "2";
// The most a file's serial counter of layers or objects, or its revision
// counter, is taken as: past the count any document reaches, and far enough
// below the integer's end that numbering new layers and objects, or counting
// further saves, from it never overflows.
constexpr int32_t kMaxSerial = 1 << 30;

// The "type" text of each layer kind.
const char* const kKindTexts[] = {"1bpp", "8bpp", "32bpp", "vector"};

const char* LayerKindText(uint8_t kind) { return kind <= kLayerVector ? kKindTexts[kind] : ""; }

bool TextToLayerKind(const std::string& text, uint8_t& kind)
{
    for (uint8_t k = 0; k <= kLayerVector; ++k) {
        if (text == kKindTexts[k]) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::string EntryPrefix(int index) { return "layer" + IntToString(index); }

// An integer attribute: the default for empty or malformed text.
int32_t IntOr(const TiXmlElement& e, const char* name, int32_t fallback)
{
    const std::string text = XmlAttribute(&e, name);
    if (text.empty()) return fallback;
    bool ok = true;
    const int32_t v = StringToIntOrZero(text, &ok);
    return ok ? v : fallback;
}

void SetTimeAttributes(TiXmlElement& e, std::time_t t)
{
    e.SetAttribute("time", IntToString(static_cast<int32_t>(t)));
    e.SetAttribute("timeString", DateTimeStamp(t));
}

template <class TTiled>
bool AddTileEntry(CPackerEncode& chunks, const TTiled& image, const std::string& name)
{
    CBitStream stream(kStreamBlock);
    return WriteTileStream(image, stream) &&
           chunks.Add(stream.data, static_cast<size_t>(stream.bytePos), name, TPackerHeader::kStored);
}

bool WriteThumbnail(CMangaEngine& document, CPackerEncode& chunks, TiXmlElement& root)
{
    int tw = 0, th = 0;
    ThumbnailSize(document.width, document.height, tw, th);
    CImage32 thumb;
    if (!thumb.Create(tw, th) || !RenderStoredThumbnail(document, thumb)) return false;
    TiXmlElement e("Thumb");
    e.SetAttribute("width", IntToString(tw));
    e.SetAttribute("height", IntToString(th));
    e.SetAttribute("bin", "thumb");
    root.InsertEndChild(e);
    return chunks.Add(thumb.pixels, thumb.BufferBytes(), "thumb", TPackerHeader::kZlib);
}

bool WriteLayer(CMangaLayer& layer, int index, CPackerEncode& chunks, TiXmlElement& layers)
{
    const TMangaLayerProp& p = layer.prop;
    const std::string bin = EntryPrefix(index) + "img";
    TiXmlElement e("Layer");
    e.SetAttribute("ofsx", IntToString(p.ofsx));
    e.SetAttribute("ofsy", IntToString(p.ofsy));
    e.SetAttribute("width", IntToString(layer.GetWidth()));
    e.SetAttribute("height", IntToString(layer.GetHeight()));
    e.SetAttribute("mode", BlendModeToText(p.mode));
    e.SetAttribute("alpha", IntToString(p.alpha));
    e.SetAttribute("visible", BoolToString(p.visible));
    e.SetAttribute("protectAlpha", BoolToString(p.protectAlpha));
    e.SetAttribute("locked", BoolToString(p.locked));
    XmlSetAttributeUtf8(&e, "name", p.name);
    if (layer.kind == kLayerVector) {
        e.SetAttribute("vectorCount", IntToString(layer.vectorCount));
        e.SetAttribute("aa", AntialiasModeToText(p.aa));
    }
    e.SetAttribute("binType", kTileStreamType);
    e.SetAttribute("bin", bin);
    bool ok = true;
    switch (layer.kind) {
    case kLayer32: ok = AddTileEntry(chunks, layer.image32, bin); break;
    case kLayer8:
        ok = AddTileEntry(chunks, layer.image8, bin);
        e.SetAttribute("color", IntToHex(p.color, kColourDigits));
        if (p.halftoneType == kHalftoneNone) e.SetAttribute("halftoneType", "none");
        if (p.halftoneType == kHalftoneCircle) e.SetAttribute("halftoneType", "circle");
        e.SetAttribute("halftoneLine", IntToString(p.halftoneLine));
        break;
    case kLayer1:
        ok = AddTileEntry(chunks, layer.image1, bin);
        e.SetAttribute("color", IntToHex(p.color, kColourDigits));
        break;
    case kLayerVector: ok = WriteVectorLayerXml(layer, e, &chunks, EntryPrefix(index) + "vector"); break;
    default: break;
    }
    e.SetAttribute("type", LayerKindText(layer.kind));
    layers.InsertEndChild(e);
    return ok;
}

// Reads a raster layer's pixels from its entry by the stream kind into its
// image, sized first; false when the entry is missing or damaged.
template <class TTiled>
bool ReadLayerImage(TTiled& image, int width, int height, const CPackerDecode& chunks, const std::string& bin,
                    bool tileStream)
{
    // A layer without memory for its image is read as damaged.
    if (!image.Resize(width, height)) return false;
    TPackerHeader header;
    const uint8_t* data = nullptr;
    size_t size = 0;
    TByteBlock inflated;
    if (!chunks.FindInPlace(bin, header, data, size, inflated)) return false;
    if (size == 0) return true;
    // A stored entry's tile streams are kept where they lie in the file's bytes.
    const std::shared_ptr<const uint8_t> block = inflated.size == 0 ? chunks.Block() : nullptr;
    return tileStream ? ReadTileStream(image, data, size, block) : ReadRowStream(image, data, size);
}

CMangaLayer* AddLayerOfKind(CMangaEngine& document, uint8_t kind)
{
    switch (kind) {
    case kLayer32: return document.AddLayer32(nullptr);
    case kLayer8: return document.AddLayer8(nullptr);
    case kLayer1: return document.AddLayer1(nullptr);
    default: return document.AddLayerVector(nullptr);
    }
}

// A layer's side as the file gives it: 0 when missing, and for text that
// is no integer, which also sets `malformed`.
int32_t ReadSide(const TiXmlElement& e, const char* name, bool& malformed)
{
    bool ok = true;
    const int32_t v = StringToIntOrZero(XmlAttribute(&e, name), &ok);
    malformed = malformed || !ok;
    return ok ? v : 0;
}

// How the reading of a layer element ended: with nothing lost (also an
// element that describes no layer), with the layer's data missing or
// damaged, or with the layer left out past the 64th.
enum class TLayerRead { kFine, kDamaged, kPastLimit };

// Adds the layer an element describes.
TLayerRead ReadLayer(CMangaEngine& document, const TiXmlElement& e, int index, const CPackerDecode& chunks,
                     const CFontList* fonts)
{
    uint8_t kind = 0;
    if (!TextToLayerKind(XmlAttribute(&e, "type"), kind)) return TLayerRead::kFine;
    // A missing or non-positive side marks an element without a layer; a
    // side that is no number or beyond the limit is damage, and the layer
    // it would have been is left out.
    bool malformed = false;
    const int32_t width = ReadSide(e, "width", malformed), height = ReadSide(e, "height", malformed);
    if (malformed || width > kMaxCanvasSide || height > kMaxCanvasSide) return TLayerRead::kDamaged;
    if (width < kMinCanvasSide || height < kMinCanvasSide) return TLayerRead::kFine;
    CMangaLayer* layer = AddLayerOfKind(document, kind);
    // One without memory counts as damaged.
    if (!layer) return document.layers.count >= kMaxLayers ? TLayerRead::kPastLimit : TLayerRead::kDamaged;
    const bool tileStream = XmlAttribute(&e, "binType") == kTileStreamType;
    const std::string bin = XmlAttribute(&e, "bin");
    TMangaLayerProp& p = layer->prop;
    p.ofsx = IntOr(e, "ofsx", 0);
    p.ofsy = IntOr(e, "ofsy", 0);
    // A layer placed beyond reach is damage; it opens at the canvas corner.
    const bool placed = IsLayerOffset(p.ofsx) && IsLayerOffset(p.ofsy);
    if (!placed) p.ofsx = p.ofsy = 0;
    bool whole = placed;
    switch (kind) {
    case kLayer32: whole &= ReadLayerImage(layer->image32, width, height, chunks, bin, tileStream); break;
    case kLayer8: whole &= ReadLayerImage(layer->image8, width, height, chunks, bin, tileStream); break;
    case kLayer1: whole &= ReadLayerImage(layer->image1, width, height, chunks, bin, tileStream); break;
    default: {
        // Objects past the layer's limit count as lost, like a damaged image.
        int32_t leftOver = 0;
        whole &= ReadVectorLayerXml(*layer, e, &chunks, EntryPrefix(index) + "vector", fonts, nullptr, &leftOver) &&
                 leftOver == 0;
        layer->vectorCount = std::clamp(IntOr(e, "vectorCount", layer->objects.count), 0, kMaxSerial);
        break;
    }
    }
    if (kind == kLayer8 || kind == kLayer1) p.color = HexToInt(XmlAttribute(&e, "color"));
    if (kind == kLayer8) {
        const std::string halftone = XmlAttribute(&e, "halftoneType");
        const int32_t lines = IntOr(e, "halftoneLine", 0);
        if (halftone == "none") layer->SetHalftone(kHalftoneNone, lines);
        if (halftone == "circle") layer->SetHalftone(kHalftoneCircle, lines);
    }
    // A layer off the tile grid is trimmed onto it; its caches are refreshed
    // once, after the trim.
    layer->RefitToTileGrid();
    if (kind == kLayerVector) {
        layer->Update();
    } else {
        layer->RefreshLoaded();
    }
    layer->SetName(XmlAttributeSjis(&e, "name"));
    p.mode = TextToBlendMode(XmlAttribute(&e, "mode"));
    p.alpha = static_cast<uint8_t>(IntOr(e, "alpha", 255));
    p.visible = ParseBool(XmlAttribute(&e, "visible"), true);
    p.protectAlpha = ParseBool(XmlAttribute(&e, "protectAlpha"), false);
    p.locked = ParseBool(XmlAttribute(&e, "locked"), false);
    p.aa = TextToAntialiasMode(XmlAttribute(&e, "aa"));
    return whole ? TLayerRead::kFine : TLayerRead::kDamaged;
}

// How a damaged layer is named to the user: its name, or its place in the
// file counted from 1 when it has none.
std::string DamagedLayerLabel(const TiXmlElement& e, int index)
{
    const std::string name = XmlAttributeSjis(&e, "name");
    return name.empty() ? "#" + IntToString(index + 1) : name;
}

// Whether the stamps of the XML part and of the chunk file differ; parts
// that both have none (files of earlier versions, single files) agree.
bool StampsDiffer(const TiXmlElement& root, const CPackerDecode& chunks)
{
    TPackerHeader header;
    TByteBlock data;
    std::string binStamp;
    if (chunks.Find(kPairStampEntry, header, data, kMaxPairStampBytes))
        binStamp.assign(reinterpret_cast<const char*>(data.data()), data.size);
    return XmlAttribute(&root, kPairStampAttribute) != binStamp;
}

// A text no other save of the pair gives: the time of the save in
// nanoseconds, in hexadecimal.
std::string NewPairStamp()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const uint64_t ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    return IntToHex(static_cast<uint32_t>(ns >> 32), 8) + IntToHex(static_cast<uint32_t>(ns), 8);
}

bool ParseRoot(TiXmlDocument& doc, const std::string& xml, const TiXmlElement*& root)
{
    if (!XmlParse(doc, xml)) return false;
    root = doc.FirstChildElement("Kelpad");
    return root != nullptr;
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    CFileRead file;
    if (!file.Load(path)) return false;
    text.assign(reinterpret_cast<const char*>(file.data), static_cast<size_t>(file.size));
    return true;
}

}  // namespace

std::string NativeBinaryPath(const std::string& xmlPath)
{
    const std::string xml = FollowLinks(xmlPath);
    if (xml.empty()) return std::string();
    // A link may name a file without an extension, whose binary part then
    // takes the extension added; a file named as a binary part has none of
    // its own. Either way the two parts are never one file.
    const std::string bin =
        WithExtensionCaseFound(ExtensionOf(xml).empty() ? xml + ".kelbin" : ReplaceExtension(xml, ".kelbin"));
    return bin == xml ? std::string() : bin;
}

bool WriteNativeDocument(CMangaEngine& document, CPackerEncode& chunks, std::string& xml, TNativeSaveStamp& stamp,
                         const TProgressProc& progress)
{
    const std::time_t now = std::time(nullptr);
    stamp.createTime = document.createTime != 0 ? document.createTime : static_cast<int32_t>(now);
    stamp.revision = document.revision + 1;

    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("Kelpad");
    root.SetAttribute("width", IntToString(document.width));
    root.SetAttribute("height", IntToString(document.height));
    root.SetAttribute("dpi", IntToString(document.dpi));
    root.SetAttribute("layerCount", IntToString(document.layerSerial));
    if (!stamp.pairStamp.empty()) {
        root.SetAttribute(kPairStampAttribute, stamp.pairStamp);
        if (!chunks.Add(stamp.pairStamp.data(), stamp.pairStamp.size(), kPairStampEntry, TPackerHeader::kStored))
            return false;
    }
    TiXmlElement created("CreateTime");
    SetTimeAttributes(created, stamp.createTime);
    root.InsertEndChild(created);
    TiXmlElement updated("UpdateTime");
    SetTimeAttributes(updated, now);
    updated.SetAttribute("rev", IntToString(stamp.revision));
    root.InsertEndChild(updated);
    if (!WriteThumbnail(document, chunks, root)) return false;

    TiXmlElement layers("Layers");
    layers.SetAttribute("active", IntToString(document.layers.GetCurrentIndex()));
    const int32_t count = document.layers.count;
    for (int32_t i = 0; i < count; ++i) {
        ReportProgressStep(progress, i, count);
        if (!WriteLayer(*document.GetLayer(i), i, chunks, layers)) return false;
    }
    root.InsertEndChild(layers);
    doc.InsertEndChild(root);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    xml = printer.Str();
    return true;
}

void CommitNativeSave(CMangaEngine& document, const TNativeSaveStamp& stamp)
{
    document.createTime = stamp.createTime;
    document.revision = stamp.revision;
}

bool SaveNativeDocument(CMangaEngine& document, const std::string& xmlPath, const TProgressProc& progress)
{
    const std::string xmlTarget = FollowLinks(xmlPath);
    if (xmlTarget.empty()) return false;
    SweepStalePairParts(DirectoryOf(xmlTarget));
    CReplacingFile bin, xmlFile;
    if (!bin.Open(NativeBinaryPath(xmlTarget), kPairPartTag) || !xmlFile.Open(xmlTarget, kPairPartTag)) return false;
    CPackerEncode chunks([&bin](const void* p, size_t n) { return bin.Write(p, n); });
    std::string xml;
    TNativeSaveStamp stamp;
    stamp.pairStamp = NewPairStamp();
    if (!WriteNativeDocument(document, chunks, xml, stamp, progress)) return false;
    if (!xmlFile.Write(xml.data(), xml.size()) || !bin.Finish() || !xmlFile.Finish()) return false;
    CReplacingFile* parts[] = {&bin, &xmlFile};
    if (!PublishTogether(parts, 2)) return false;
    CommitNativeSave(document, stamp);
    return true;
}

bool ReadNativeDocument(CMangaEngine& document, const std::string& xml, const CPackerDecode& chunks,
                        const CFontList* fonts, const TProgressProc& progress, TNativeReadReport* report)
{
    TiXmlDocument doc;
    const TiXmlElement* root = nullptr;
    if (!ParseRoot(doc, xml, root)) return false;
    int32_t active = document.layers.count - 1;
    if (!document.Reset(IntOr(*root, "width", 0), IntOr(*root, "height", 0))) return false;
    const int32_t dpi = IntOr(*root, "dpi", 0);
    if (dpi > 0) document.dpi = dpi;
    if (const TiXmlElement* created = root->FirstChildElement("CreateTime"))
        document.createTime = IntOr(*created, "time", document.createTime);
    if (const TiXmlElement* updated = root->FirstChildElement("UpdateTime"))
        document.revision = std::clamp(IntOr(*updated, "rev", document.revision), 0, kMaxSerial);
    if (const TiXmlElement* layers = root->FirstChildElement("Layers")) {
        active = IntOr(*layers, "active", active);
        const int32_t count = XmlChildCount(layers, "Layer");
        int32_t i = 0;
        for (const TiXmlElement* e = layers->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer"), ++i) {
            ReportProgressStep(progress, i, count);
            const TLayerRead read = ReadLayer(document, *e, i, chunks, fonts);
            if (report && read == TLayerRead::kDamaged) report->damagedLayers.push_back(DamagedLayerLabel(*e, i));
            if (report && read == TLayerRead::kPastLimit) ++report->layersLeftOut;
        }
    }
    if (report) report->stampsDiffer = StampsDiffer(*root, chunks);
    document.layerSerial = std::clamp(IntOr(*root, "layerCount", document.layers.count), 0, kMaxSerial);
    document.SetActiveLayer(active);
    return true;
}

bool LoadNativeDocument(CMangaEngine& document, const std::string& xmlPath, const CFontList* fonts,
                        const TProgressProc& progress, TNativeReadReport* report)
{
    CPackerDecode chunks;
    std::string xml;
    return chunks.Open(NativeBinaryPath(xmlPath)) && ReadWholeFile(xmlPath, xml) &&
           ReadNativeDocument(document, xml, chunks, fonts, progress, report);
}

bool ReadNativeThumbnail(const std::string& xml, const TChunkFinder& find, CImage32& image, int& canvasWidth,
                         int& canvasHeight)
{
    TiXmlDocument doc;
    const TiXmlElement* root = nullptr;
    if (!ParseRoot(doc, xml, root)) return false;
    const TiXmlElement* thumb = root->FirstChildElement("Thumb");
    if (!thumb) return false;
    const int32_t w = IntOr(*thumb, "width", 0), h = IntOr(*thumb, "height", 0);
    if (w < 1 || h < 1 || w > kMaxThumbnailSide || h > kMaxThumbnailSide) return false;
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    TPackerHeader header;
    TByteBlock data;
    if (!find(XmlAttribute(thumb, "bin"), bytes, header, data)) return false;
    if (data.size != bytes || !image.Create(w, h)) return false;
    std::memcpy(image.pixels, data.data(), data.size);
    canvasWidth = IntOr(*root, "width", 0);
    canvasHeight = IntOr(*root, "height", 0);
    return true;
}

bool LoadNativeThumbnail(CImage32& image, const std::string& xmlPath, int& canvasWidth, int& canvasHeight)
{
    CFileSeek bin;
    std::string xml;
    if (!bin.OpenRead(NativeBinaryPath(xmlPath)) || !ReadWholeFile(xmlPath, xml)) return false;
    const int64_t size = bin.GetFileSize();
    const TChunkFinder find = [&](const std::string& name, uint64_t maxRawLength, TPackerHeader& header,
                                  TByteBlock& data) {
        return FindChunkInFile(bin, 0, size, name, header, data, maxRawLength);
    };
    return size > 0 && ReadNativeThumbnail(xml, find, image, canvasWidth, canvasHeight);
}

}  // namespace vorn
