/*
 * Converts a brush set between its list of records and XML, in memory or in a file. Saving builds
 * the whole text first and then hands it to a replacing write. Both readers parse into a document
 * and share ReadDocument, which empties the list only once a proper root is found and then appends
 * the readable records. Numbers are brought into range on reading, so code that uses the brushes
 * can rely on those limits.
 */
#include "toolpanels/brush_set_file.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "platform/file_status.h"
#include "platform/safe_save.h"

namespace vorn {

namespace {

// Kinds by their names in the file; any other name is a pen.
struct TKindName {
    int8_t kind;
    const char* name;
};
constexpr TKindName kKindNames[] = {
    {kBrushEraser, "erase"}, {kBrushWatercolor, "wc"}, {kBrushAirbrush, "air"}, {kBrushEdgePen, "edge"}};

// A kind missing from the table is written as a pen and so reads back as one.
const char* KindName(int8_t kind)
{
    for (const TKindName& k : kKindNames) {
        if (k.kind == kind) return k.name;
    }
    return "pen";
}

int8_t KindFromName(const std::string& name)
{
    for (const TKindName& k : kKindNames) {
        if (name == k.name) return k.kind;
    }
    return kBrushPen;
}

// The value clamped to the range, or the fallback when it is not finite.
double FiniteIn(double v, double lo, double hi, double fallback)
{
    // The finite test comes first because clamping cannot bring a NaN into range. An infinity also
    // takes the fallback instead of the nearer limit.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// One "Brush" element; false when a numeric attribute is no number.
bool ReadBrush(const TiXmlElement* element, CBrushInfo& brush)
{
    // A default record supplies the fallbacks for values that are not finite.
    const CBrushInfo fresh;
    bool ok = true;
    const double r = StringToDouble(XmlAttribute(element, "R"), &ok);
    const double minR = StringToDouble(XmlAttribute(element, "minR"), &ok);
    const double control = StringToDouble(XmlAttribute(element, "control"), &ok);
    const double alpha = StringToDouble(XmlAttribute(element, "alpha"), &ok);
    // All four numbers are parsed before the brush is written to, so a rejected record is never
    // half filled.
    if (!ok) return false;
    brush.name = XmlAttributeSjis(element, "name");
    brush.type = KindFromName(XmlAttribute(element, "type"));
    brush.pressWidth = StringToBool(XmlAttribute(element, "pressWidth"));
    brush.pressTrans = StringToBool(XmlAttribute(element, "pressTrans"));
    // A number out of range is corrected, not rejected: an R of 900 becomes 500.
    brush.R = FiniteIn(r, kBrushSizeMin, kBrushSizeMax, fresh.R);
    brush.size = brush.R;
    brush.minR = FiniteIn(minR, 0.0, 1.0, fresh.minR);
    brush.control = FiniteIn(control, kBrushControlMin, kBrushControlMax, fresh.control);
    brush.alpha = FiniteIn(alpha, 0.0, 1.0, fresh.alpha);
    // Other kinds keep the default softEdge, matching the writer, which stores it only for
    // erasers.
    if (brush.IsEraser()) brush.softEdge = ParseBool(XmlAttribute(element, "softEdge"), false);
    return true;
}

TBrushSetRead ReadDocument(const TiXmlDocument& doc, bool parsed, TBrushList& brushes)
{
    TBrushSetRead result;
    const TiXmlElement* root = parsed ? doc.FirstChildElement("Brushes") : nullptr;
    // Returning before the clear keeps the caller's existing brushes when the text is unusable.
    if (!root) {
        result.damaged = true;
        return result;
    }
    brushes.clear();
    // One walk over the records; those past the set's capacity are dropped.
    for (const TiXmlElement* e = root->FirstChildElement("Brush"); e; e = e->NextSiblingElement("Brush")) {
        auto brush = std::make_unique<CBrushInfo>();
        // The capacity test comes first, so surplus records are counted without being parsed. Only
        // accepted records raise `read`, so a bad one takes no place: 4096 good records and a bad
        // one among them all fit, with one dropped.
        if (result.read >= kMaxBrushesPerSet || !ReadBrush(e, *brush)) {
            ++result.dropped;
            continue;
        }
        brushes.push_back(std::move(brush));
        ++result.read;
    }
    // Damaged does not mean empty here: the records that could be read are in the list.
    result.damaged = result.dropped > 0;
    return result;
}

}  // namespace

// 0.1 becomes 0.25, 750 becomes 500, and NaN or an infinity becomes the default size.
double ClampBrushSize(double size) { return FiniteIn(size, kBrushSizeMin, kBrushSizeMax, CBrushInfo::kDefaultSize); }

std::string BrushSetXmlText(const TBrushList& brushes)
{
    TiXmlDocument doc;
    // LinkEndChild hands the node to its parent, which deletes it, so the nodes made with new here
    // need no delete.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("Brushes");
    for (const auto& b : brushes) {
        auto* e = new TiXmlElement("Brush");
        e->SetAttribute("type", KindName(b->type));
        XmlSetAttributeUtf8(e, "name", b->name);
        // The working size is not written, so a size that differs from R is lost on saving.
        e->SetAttribute("R", DoubleToString(b->R).c_str());
        e->SetAttribute("minR", DoubleToString(b->minR).c_str());
        e->SetAttribute("control", DoubleToString(b->control).c_str());
        e->SetAttribute("alpha", DoubleToString(b->alpha).c_str());
        e->SetAttribute("pressWidth", BoolToString(b->pressWidth != 0).c_str());
        e->SetAttribute("pressTrans", BoolToString(b->pressTrans != 0).c_str());
        if (b->IsEraser()) e->SetAttribute("softEdge", BoolToString(b->softEdge != 0).c_str());
        root->LinkEndChild(e);
    }
    doc.LinkEndChild(root);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

bool SaveBrushSetXml(const std::string& path, const TBrushList& brushes)
{
    const std::string text = BrushSetXmlText(brushes);
    return SaveFileReplacing(path, text.data(), text.size());
}

TBrushSetRead ParseBrushSetXml(const std::string& text, TBrushList& brushes)
{
    TiXmlDocument doc;
    const bool parsed = XmlParse(doc, text);
    return ReadDocument(doc, parsed, brushes);
}

TBrushSetRead LoadBrushSetXml(const std::string& path, TBrushList& brushes)
{
    // Tested first to tell a missing file from a bad one. If the file exists but cannot be loaded,
    // `parsed` is false and ReadDocument reports damage, leaving the list as it was.
    if (!PathExists(path)) {
        TBrushSetRead result;
        result.missing = true;
        return result;
    }
    TiXmlDocument doc;
    const bool parsed = XmlLoadFile(doc, path, kMaxBrushSetFileBytes);
    return ReadDocument(doc, parsed, brushes);
}

}  // namespace vorn
