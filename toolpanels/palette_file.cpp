/*
 * Names palette files, shortens entry names, and writes and reads palettes as XML. Saving prints
 * the whole document to memory and passes the text on in one call. Loading collects entries in a
 * list of its own and moves it to the caller's palette only at the end, so a failure part way
 * leaves that palette as it was.
 */
#include "toolpanels/palette_file.h"

#include <tinyxml.h>

#include "foundation/text_convert.h"
#include "foundation/text_encoding.h"
#include "foundation/xml_access.h"
#include "platform/app_folder.h"
#include "platform/safe_save.h"

namespace vorn {

namespace {

constexpr const char* kSuffixes[kPaletteCount] = {"", "A", "B", "C", "D", "E"};

}  // namespace

std::string PaletteFileName(int index)
{
    // The range test keeps the lookup inside the table; index 2 gives "paletteB.xml" in the
    // program's folder.
    const char* suffix = index >= 0 && index < kPaletteCount ? kSuffixes[index] : "";
    return GetAppFolder() + "palette" + suffix + ".xml";
}

std::string PaletteEntryName(const std::string& name)
{
    size_t end = 0;
    while (end < name.size()) {
        const size_t next = end + static_cast<size_t>(Utf8CharLength(static_cast<uint8_t>(name[end])));
        // Stops before a character that would pass the limit, so that none is split: with 1 byte
        // left, a 3-byte character is dropped whole.
        if (next > kMaxPaletteNameBytes) break;
        end = next;
    }
    return name.substr(0, end);
}

bool SavePaletteXml(const std::string& path, const TPaletteList& palette)
{
    TiXmlDocument doc;
    // LinkEndChild hands each new node to its parent, which deletes it with the document, so
    // nothing is freed here.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("Palette");
    doc.LinkEndChild(root);
    for (const CMangaPalette& entry : palette) {
        auto* color = new TiXmlElement("Color");
        // The alpha is not written; loading makes every entry opaque.
        color->SetAttribute("r", std::to_string((entry.color >> 16) & 0xFF).c_str());
        color->SetAttribute("g", std::to_string((entry.color >> 8) & 0xFF).c_str());
        color->SetAttribute("b", std::to_string(entry.color & 0xFF).c_str());
        color->SetAttribute("name", SjisToUtf8(entry.name).c_str());
        root->LinkEndChild(color);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    const std::string text = printer.Str();
    return SaveFileReplacing(path, text.data(), text.size());
}

bool LoadPaletteXml(const std::string& path, TPaletteList& palette, bool* isPalette)
{
    // Cleared first, so that each early return reports no palette.
    if (isPalette) *isPalette = false;
    TiXmlDocument doc;
    if (!XmlLoadFile(doc, path, kMaxPaletteFileBytes)) return false;
    const TiXmlElement* root = doc.FirstChildElement("Palette");
    // A readable file with another root element counts as a success: the list stays as it was, and
    // only `isPalette` tells the two apart.
    if (!root) return true;
    TPaletteList read;
    for (const TiXmlElement* e = root->FirstChildElement("Color"); e; e = e->NextSiblingElement("Color")) {
        bool ok = true;
        uint32_t rgb = 0;
        for (const char* component : {"r", "g", "b"}) rgb = rgb << 8 | (StringToIntOrZero(XmlAttribute(e, component), &ok) & 0xFF);
        // Skips this entry alone; the rest of the file is still read.
        if (!ok) continue;
        // A file with more usable entries than the limit is refused as a whole instead of being
        // cut short; exactly the limit still loads.
        if (read.size() >= kMaxPaletteEntries) return false;
        read.push_back(CMangaPalette{0xFF000000u | rgb, PaletteEntryName(XmlAttributeSjis(e, "name"))});
    }
    // A palette element without usable entries also arrives here and empties the caller's list.
    palette = std::move(read);
    if (isPalette) *isPalette = true;
    return true;
}

}  // namespace vorn
