// Fuzz target: a single file split into its parts and read as a document
// and as a thumbnail; input that is no single file is read as the XML part
// over an empty chunk file.
#include "files/native_document.h"

#include "files/single_file.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(native_document)
{
    using namespace vorn;
    TSingleFileParts parts;
    CPackerDecode chunks;
    std::string xml;
    if (SplitSingleFile(data, size, parts)) {
        chunks.Attach(parts.chunks, parts.chunkLength);
        xml.assign(reinterpret_cast<const char*>(parts.xml), parts.xmlLength);
    } else {
        xml.assign(reinterpret_cast<const char*>(data), size);
    }
    CMangaEngine document;
    TNativeReadReport report;
    ReadNativeDocument(document, xml, chunks, nullptr, nullptr, &report);
    CImage32 thumb;
    int w = 0, h = 0;
    ReadNativeThumbnail(
        xml,
        [&](const std::string& name, uint64_t maxRawLength, TPackerHeader& header, TByteBlock& data) {
            return chunks.Find(name, header, data, maxRawLength);
        },
        thumb, w, h);
    return 0;
}
