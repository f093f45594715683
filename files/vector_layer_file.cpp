/*
 * Saves one vector layer as an XML document of its own and loads it back. The object elements come
 * from the vector layer XML functions, called here without a chunk container and with an empty
 * prefix, so images travel inline. Saving builds the document, prints it to memory and hands the
 * bytes to a replacing save. Loading finds the root first and only then resets the layer and reads
 * the objects into it.
 */
#include "files/vector_layer_file.h"

#include <algorithm>
#include <string>

#include <tinyxml.h>

#include "document/manga_core.h"
#include "files/vector_layer_xml.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "platform/safe_save.h"

namespace vorn {

namespace {

// A missing side reads as 0 and so becomes the smallest side; "40000" is cut to the largest.
int32_t CanvasSide(const TiXmlElement& root, const char* name)
{
    return std::clamp(StringToIntOrZero(XmlAttribute(&root, name)), kMinCanvasSide, kMaxCanvasSide);
}

}  // namespace

void BuildVectorLayerDocument(int canvasWidth, int canvasHeight, const CMangaLayer& layer, TiXmlDocument& doc)
{
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("VL");
    root.SetAttribute("w", IntToString(canvasWidth));
    root.SetAttribute("h", IntToString(canvasHeight));
    WriteVectorLayerXml(layer, root, nullptr, "");
    doc.InsertEndChild(root);
}

bool SaveVectorLayerFile(int canvasWidth, int canvasHeight, const CMangaLayer& layer, const std::string& path)
{
    TiXmlDocument doc;
    BuildVectorLayerDocument(canvasWidth, canvasHeight, layer, doc);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return SaveFileReplacing(path, printer.Str().data(), printer.Str().size());
}

bool LoadVectorLayerDocument(CMangaLayer& layer, const TiXmlDocument& doc, const CFontList* fonts,
                             const TProgressProc& progress, bool* whole, int32_t* leftOver)
{
    const TiXmlElement* root = doc.FirstChildElement("VL");
    if (!root) return false;
    layer.SetVectorSize(CanvasSide(*root, "w"), CanvasSide(*root, "h"));
    // The flags run parallel to the objects, one entry each, so both lists are emptied together.
    layer.objects.flags.Clear();
    layer.objects.Clear();
    const bool read = ReadVectorLayerXml(layer, *root, nullptr, "", fonts, progress, leftOver);
    layer.vectorCount = layer.objects.count;
    if (whole) *whole = read;
    return true;
}

bool LoadVectorLayerFile(CMangaLayer& layer, const std::string& path, const CFontList* fonts,
                         const TProgressProc& progress, bool* whole, int32_t* leftOver)
{
    TiXmlDocument doc;
    return XmlLoadFile(doc, path) && LoadVectorLayerDocument(layer, doc, fonts, progress, whole, leftOver);
}

std::string ObjectsLostText(bool whole, int32_t leftOver, const std::string& leftOutText,
                            const std::string& overLimitText)
{
    // With `whole` false and `leftOver` 3 the result is the damage text, a blank line, the limit
    // text followed by " 3", and another blank line.
    std::string lost = whole ? "" : leftOutText + "\n\n";
    if (leftOver > 0) lost += overLimitText + " " + std::to_string(leftOver) + "\n\n";
    return lost;
}

}  // namespace vorn
