/*
 * Puts a plain stdio file and a buffered replacing write behind one set of calls, and loads files
 * into shared memory. Each open closes first, so at most one of `file` and `writeBuffer` is set,
 * and a non-null `writeBuffer` selects the replacing path. There, small writes collect in the
 * buffer, which is handed to `replacing` before a seek, before a write that does not fit, and on
 * Commit.
 */
#include "foundation/binary_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "foundation/byte_order.h"
#include "foundation/shared_bytes.h"
#include "platform/file_status.h"

namespace vorn {

CFileSeek::~CFileSeek() { Close(); }

namespace {

// Bytes gathered before a replacing write reaches the file.
constexpr int32_t kWriteBufferBytes = 1 << 16;

}  // namespace

void CFileSeek::Close()
{
    if (file) std::fclose(file);
    file = nullptr;
    replacing.Abandon();
    writeBuffer.reset();
    buffered = 0;
    pos = 0;
}

bool CFileSeek::OpenWriteReplacing(const std::string& path)
{
    Close();
    // The nothrow form turns a lack of memory into null and so into false. The Close after a
    // failure also frees the buffer, as IsReplacing looks at nothing else.
    writeBuffer.reset(new (std::nothrow) uint8_t[kWriteBufferBytes]);
    if (writeBuffer && replacing.Open(path)) return true;
    Close();
    return false;
}

bool CFileSeek::FlushWriteBuffer()
{
    const int32_t n = buffered;
    buffered = 0;
    return n == 0 || replacing.Write(writeBuffer.get(), static_cast<size_t>(n));
}

bool CFileSeek::Commit()
{
    bool ok = false;
    if (IsReplacing()) {
        ok = FlushWriteBuffer() && replacing.Commit();
    } else if (file) {
        // The error flag must be read before fclose ends the stream. fclose stands left of && so
        // that it runs even after a failed write, and `file` is nulled so that Close does not
        // close it again.
        ok = std::ferror(file) == 0;
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
    }
    Close();
    return ok;
}

bool CFileSeek::Seek(int64_t offset)
{
    pos = offset;
    // The buffered bytes belong at the old position, so they must go out before the file moves.
    if (IsReplacing()) return FlushWriteBuffer() && replacing.Seek(offset);
    return file && offset >= 0 && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t CFileSeek::GetFileSize() const
{
    struct stat st;
    if (!file || fstat(fileno(file), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool CFileSeek::OpenRead(const std::string& path)
{
    Close();
    file = OpenRegularFileForReading(path);
    return file != nullptr;
}

bool CFileSeek::OpenWrite(const std::string& path)
{
    Close();
    file = std::fopen(path.c_str(), "wb");
    return file != nullptr;
}

bool CFileSeek::Skip(int32_t n)
{
    if (IsReplacing()) return Seek(pos + n);
    pos += n;
    return file && fseeko(file, n, SEEK_CUR) == 0;
}

bool CFileSeek::Rewind()
{
    if (IsReplacing()) return Seek(0);
    pos = 0;
    return file && std::fseek(file, 0, SEEK_SET) == 0;
}

bool CFileSeek::Read(void* destination, int32_t n)
{
    if (n < 1) return false;
    pos += n;
    // Reading one item of n bytes returns 1 only when all n arrived, so a short read counts as
    // failure.
    return file && std::fread(destination, static_cast<size_t>(n), 1, file) == 1;
}

bool CFileSeek::Write(const void* source, int32_t n)
{
    if (n < 1) return false;
    pos += n;
    if (IsReplacing()) {
        // With 65530 bytes buffered, 6 more still fit, while 7 force a flush first.
        if (n > kWriteBufferBytes - buffered && !FlushWriteBuffer()) return false;
        // The buffer is empty here: a block this large exceeds the free space unless nothing was
        // buffered, so byte order in the file is kept.
        if (n >= kWriteBufferBytes) return replacing.Write(source, static_cast<size_t>(n));
        std::memcpy(writeBuffer.get() + buffered, source, static_cast<size_t>(n));
        buffered += n;
        return true;
    }
    return file && std::fwrite(source, static_cast<size_t>(n), 1, file) == 1;
}

bool CFileSeek::WriteValue(uint32_t value, int32_t n)
{
    if (n < 1 || n > 4) return false;
    uint8_t bytes[4];
    // Little-endian order puts the low bytes first, so 0x1234 with n = 2 writes 34 12.
    StoreLe32(bytes, value);
    return Write(bytes, n);
}

bool CFileSeek::AlignRead(int32_t n)
{
    if (n < 1) return false;
    // At position 10 with n = 4 the remainder is 2, so 2 bytes are skipped.
    int32_t r = static_cast<int32_t>(pos % n);
    return r ? Skip(n - r) : true;
}

bool CFileSeek::AlignWrite(int32_t n)
{
    if (n < 1) return false;
    static const uint8_t kZeros[64] = {};
    int32_t r = static_cast<int32_t>(pos % n);
    if (!r) return true;
    // Padding longer than the zero block goes out in pieces: 100 bytes become 64 and 36.
    for (int32_t left = n - r; left > 0; left -= 64) {
        if (!Write(kZeros, left < 64 ? left : 64)) return false;
    }
    return true;
}

bool CFileRead::Load(const std::string& path)
{
    return LoadFirst(path, UINT64_MAX);
}

bool CFileRead::LoadFirst(const std::string& path, uint64_t maxBytes)
{
    std::FILE* f = OpenRegularFileForReading(path);
    if (!f) return false;
    struct stat st;
    std::shared_ptr<uint8_t> loaded;
    bool ok = fstat(fileno(f), &st) == 0 && st.st_size > 0 && maxBytes > 0;
    const uint64_t size = ok ? std::min(static_cast<uint64_t>(st.st_size), maxBytes) : 0;
    if (ok) loaded = NewSharedBytes(static_cast<size_t>(size));
    ok = loaded && std::fread(loaded.get(), static_cast<size_t>(size), 1, f) == 1;
    std::fclose(f);
    if (!ok) return false;
    // The members change only after the complete read, which is why a failed load keeps the
    // earlier data. `data` must follow `block`, which owns the bytes.
    block = std::move(loaded);
    data = block.get();
    this->size = static_cast<int64_t>(size);
    return true;
}

}  // namespace vorn
