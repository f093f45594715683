/*
 * Matches the two parts of a saved pair by the stamp each carries, to repair or tidy up after an
 * interrupted save. FindPairRecovery compares the parts in place and looks among the private files
 * beside them for one that completes either; RestorePairPart then renames that file into place.
 * SweepStalePairParts deletes private files whose stamp no listed pair part shares. An empty stamp
 * means that none could be read, and it never counts as a match for recovery.
 */
#include "files/pair_recovery.h"

#include <cstdio>
#include <set>
#include <vector>

#include <tinyxml.h>

#include "files/chunk_file.h"
#include "files/native_document.h"
#include "foundation/binary_file.h"
#include "foundation/file_enum.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "platform/file_status.h"
#include "platform/safe_save.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// The XML part's root start tag lies within its first bytes: the
// declaration and the root's own attributes come before any layer.
constexpr uint64_t kStartTagBytes = 1 << 16;
const char kRootOpening[] = "<Kelpad";
constexpr uint32_t kListingBudgetMs = 2000;

std::string BinaryPartStamp(const std::string& path)
{
    CFileSeek file;
    if (!file.OpenRead(path)) return std::string();
    TPackerHeader header;
    TByteBlock data;
    if (!FindChunkInFile(file, 0, file.GetFileSize(), kPairStampEntry, header, data, kMaxPairStampBytes))
        return std::string();
    return std::string(reinterpret_cast<const char*>(data.data()), data.size);
}

// Only the root's start tag is parsed, so the layers after it are neither loaded nor checked. The
// tag is cut before its ">" and closed again: <Kelpad a="1"> becomes <Kelpad a="1"/>, a complete
// document for TinyXML. A "/" already at the end is dropped first, so it is not doubled.
std::string XmlPartStamp(const std::string& path)
{
    CFileRead head;
    if (!head.LoadFirst(path, kStartTagBytes)) return std::string();
    const std::string text(reinterpret_cast<const char*>(head.data), static_cast<size_t>(head.size));
    const size_t start = text.find(kRootOpening);
    const size_t end = start == std::string::npos ? start : text.find('>', start);
    if (end == std::string::npos) return std::string();
    std::string tag = text.substr(start, end - start);
    if (!tag.empty() && tag.back() == '/') tag.pop_back();
    TiXmlDocument doc;
    if (!XmlParse(doc, tag + "/>") || !doc.RootElement() || doc.RootElement()->ValueStr() != "Kelpad")
        return std::string();
    return XmlAttribute(doc.RootElement(), kPairStampAttribute);
}

}  // namespace

// The content decides the kind of part, not the file name: a file without a binary stamp is tried
// as XML.
std::string PairPartStamp(const std::string& path)
{
    const std::string stamp = BinaryPartStamp(path);
    return stamp.empty() ? XmlPartStamp(path) : stamp;
}

bool FindPairRecovery(const std::string& xmlPath, TPairRecovery& found)
{
    const std::string xml = FollowLinks(xmlPath), bin = NativeBinaryPath(xmlPath);
    if (xml.empty() || bin.empty()) return false;
    const bool hasXml = IsRegularFile(xml), hasBin = IsRegularFile(bin);
    const std::string xmlStamp = hasXml ? XmlPartStamp(xml) : std::string();
    const std::string binStamp = hasBin ? BinaryPartStamp(bin) : std::string();
    // Equal stamps on two present parts need no repair, and with both stamps empty there is
    // nothing to match a private file against. A missing part has an empty stamp, so the other
    // part alone can still lead to a recovery.
    if ((hasXml && hasBin && xmlStamp == binStamp) || (xmlStamp.empty() && binStamp.empty())) return false;
    std::string newerXml, olderBin;
    // Each private file is tested against the opposite part. With XML stamp A and binary stamp B
    // in place, a private binary stamped A would replace the binary, and a private XML stamped B
    // would replace the XML.
    for (const std::string& part : StalePrivateFiles(DirectoryOf(xml), kPairPartTag)) {
        const std::string partBinStamp = BinaryPartStamp(part);
        if (!partBinStamp.empty()) {
            if (partBinStamp == xmlStamp) olderBin = part;
        } else if (!binStamp.empty() && XmlPartStamp(part) == binStamp) {
            newerXml = part;
        }
    }
    // When both repairs are possible, completing the binary in place wins over going back to the
    // XML's save.
    if (!newerXml.empty())
        found = {newerXml, xml};
    else if (!olderBin.empty())
        found = {olderBin, bin};
    else
        return false;
    return true;
}

bool RestorePairPart(const TPairRecovery& found)
{
    return std::rename(found.privatePart.c_str(), found.replaces.c_str()) == 0;
}

void SweepStalePairParts(const std::string& folder)
{
    const std::vector<std::string> stale = StalePrivateFiles(folder, kPairPartTag);
    if (stale.empty()) return;
    CFileEnum pairs;
    pairs.AddFilter(".kel");
    pairs.AddFilter(".kelbin");
    pairs.Enumerate(folder.empty() ? "./" : folder, false, GetTickMs(), kListingBudgetMs);
    // Stamps are gathered from both kinds of part, so a private file survives if either half of a
    // pair still carries its stamp and could be completed by it.
    std::set<std::string> named;
    for (const std::string& part : pairs.files) named.insert(PairPartStamp(part));
    for (const std::string& part : stale) {
        const std::string stamp = PairPartStamp(part);
        if (stamp.empty() || named.count(stamp) == 0) std::remove(part.c_str());
    }
}

}  // namespace vorn
