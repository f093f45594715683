/*
 * Packs a document's XML part and its chunk data behind a 20-byte header and reads them back. The
 * header holds both lengths ahead of the parts, and they are known only once the document has been
 * written out, so a save collects the chunks in a scratch file and the XML in a string before it
 * writes the target. Loading a document and loading its thumbnail share one header check; the
 * first loads the file whole, while the second reads the header and XML and then looks up chunks
 * in the open file.
 */
#include "files/single_file.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "files/chunk_file.h"
#include "files/native_document.h"
#include "foundation/binary_file.h"
#include "foundation/byte_order.h"
#include "platform/file_status.h"
#include "platform/safe_save.h"
#include "platform/scratch_file.h"

namespace vorn {

namespace {

const uint8_t kMagic[8] = {'k', 'e', 'l', 'p', 'a', 'c', 'k', 0};
constexpr size_t kHeaderBytes = 20;
constexpr size_t kCopyBlock = 1 << 20;
// The largest length a 32-bit header field can hold, 4294967295 bytes, for each part.
constexpr uint64_t kMaxPartLength = std::numeric_limits<uint32_t>::max();

// unique_ptr calls this only for a non-null pointer, so a scratch file that failed to open is
// never passed to fclose.
struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TTempFile = std::unique_ptr<std::FILE, TFileCloser>;

// Copies the whole temporary file into the target.
bool CopyTemporary(std::FILE* temp, CReplacingFile& target)
{
    // The stream was just written to, and C requires a flush or a seek before reading from it; the
    // seek also goes back to the first byte.
    if (std::fflush(temp) != 0 || std::fseek(temp, 0, SEEK_SET) != 0) return false;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kCopyBlock]);
    if (!block) return false;
    size_t n;
    while ((n = std::fread(block.get(), 1, kCopyBlock, temp)) > 0)
        if (!target.Write(block.get(), n)) return false;
    // fread returns 0 both at the end and on an error, so only ferror tells a complete copy from a
    // broken one.
    return !std::ferror(temp);
}

// Loads a single file and reads its parts with `read`.
template <class TRead>
bool ReadSingleFile(const std::string& path, TRead read)
{
    CFileRead file;
    TSingleFileParts parts;
    if (!file.Load(path) || !SplitSingleFile(file.data, static_cast<size_t>(file.size), parts)) return false;
    CPackerDecode chunks;
    // The chunks are read where they lie in the loaded bytes, whereas the XML is copied into a
    // string.
    chunks.Attach(parts.chunks, parts.chunkLength, file.Share());
    return read(std::string(reinterpret_cast<const char*>(parts.xml), parts.xmlLength), chunks);
}

}  // namespace

namespace {

// Checks the 20-byte header against the file's size and gives the two
// lengths.
bool ReadHeader(const uint8_t* header, uint64_t size, uint64_t& xmlLength, uint64_t& chunkLength)
{
    // The size test must stay first: SplitSingleFile passes data of any length, and the later
    // tests read header bytes that a shorter buffer does not have.
    if (size < kHeaderBytes || std::memcmp(header, kMagic, sizeof kMagic) != 0 || LoadLe32(header + 8) != 0)
        return false;
    xmlLength = LoadLe32(header + 12);
    chunkLength = LoadLe32(header + 16);
    // The sum is taken in 64 bits, so two large lengths cannot wrap round to a matching size.
    // Lengths of 300 and 1000 need a file of exactly 1320 bytes.
    return xmlLength + chunkLength == size - kHeaderBytes;
}

}  // namespace

bool SplitSingleFile(const uint8_t* data, size_t size, TSingleFileParts& parts)
{
    uint64_t xmlLength = 0, chunkLength = 0;
    if (!ReadHeader(data, size, xmlLength, chunkLength)) return false;
    parts.xml = data + kHeaderBytes;
    parts.xmlLength = static_cast<size_t>(xmlLength);
    parts.chunks = parts.xml + xmlLength;
    parts.chunkLength = static_cast<size_t>(chunkLength);
    return true;
}

bool SaveSingleFileDocument(CMangaEngine& document, const std::string& path, const TProgressProc& progress)
{
    CReplacingFile target;
    if (!target.Open(path)) return false;
    TTempFile temp(OpenScratchFileIn(FolderOf(target.TargetPath())));
    if (!temp) return false;
    std::FILE* tempFile = temp.get();
    CPackerEncode chunks([tempFile](const void* p, size_t n) { return std::fwrite(p, 1, n, tempFile) == n; });
    std::string xml;
    TNativeSaveStamp stamp;
    if (!WriteNativeDocument(document, chunks, xml, stamp, progress)) return false;
    // Must come before the casts to 32 bits below, which would silently cut a longer length.
    if (xml.size() > kMaxPartLength || chunks.BytesWritten() > kMaxPartLength) return false;

    // Zeroed because bytes 8 to 11 are not set below and ReadHeader demands 0 there.
    uint8_t header[kHeaderBytes] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    StoreLe32(header + 12, static_cast<uint32_t>(xml.size()));
    StoreLe32(header + 16, static_cast<uint32_t>(chunks.BytesWritten()));
    if (!target.Write(header, sizeof header) || !target.Write(xml.data(), xml.size()) ||
        !CopyTemporary(tempFile, target) || !target.Commit())
        return false;
    // Runs only after Commit has succeeded, since each earlier failure returns without passing the
    // stamp to the document.
    CommitNativeSave(document, stamp);
    return true;
}

bool LoadSingleFileDocument(CMangaEngine& document, const std::string& path, const CFontList* fonts,
                            const TProgressProc& progress, TNativeReadReport* report)
{
    return ReadSingleFile(path, [&](const std::string& xml, const CPackerDecode& chunks) {
        return ReadNativeDocument(document, xml, chunks, fonts, progress, report);
    });
}

bool LoadSingleFileThumbnail(CImage32& image, const std::string& path, int& canvasWidth, int& canvasHeight)
{
    CFileSeek file;
    uint8_t header[kHeaderBytes];
    uint64_t xmlLength = 0, chunkLength = 0;
    if (!file.OpenRead(path) || !file.Read(header, sizeof header)) return false;
    const int64_t size = file.GetFileSize();
    // The XML length is also held to INT32_MAX because the read below takes a signed 32-bit count.
    if (size < 0 || !ReadHeader(header, static_cast<uint64_t>(size), xmlLength, chunkLength) ||
        xmlLength > INT32_MAX)
        return false;
    std::string xml(static_cast<size_t>(xmlLength), '\0');
    if (xmlLength > 0 && !file.Read(&xml[0], static_cast<int32_t>(xmlLength))) return false;
    // Chunks start right behind the XML: with 300 bytes of XML, at offset 320.
    const TChunkFinder find = [&](const std::string& name, uint64_t maxRawLength, TPackerHeader& h, TByteBlock& data) {
        return FindChunkInFile(file, static_cast<int64_t>(kHeaderBytes + xmlLength), static_cast<int64_t>(chunkLength),
                               name, h, data, maxRawLength);
    };
    return ReadNativeThumbnail(xml, find, image, canvasWidth, canvasHeight);
}

}  // namespace vorn
