#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/manga_engine.h"
#include "files/native_document.h"
#include "foundation/image32.h"
#include "foundation/progress.h"
#include "vector/font_list.h"

namespace vorn {

// The single-file form (".kep"): the native pair in one file. Integers are
// 32-bit little-endian.
//
//   0   8  "kelpack" and a zero byte
//   8   4  0
//  12   4  length of the XML part
//  16   4  length of the chunk file
//  20      the XML part, then the chunk file; nothing follows
//
// Both directions work in memory and through private files only: the chunk
// file is written to an unnamed scratch file in the target's folder (so a
// save needs room on the target's disk alone) while the XML part is built,
// then both go behind the header into a private file in that folder, which
// replaces the target once complete. Reading takes the whole
// file into memory and reads the parts where they lie.

// The two parts of a single file's bytes, pointing into them.
struct TSingleFileParts {
    const uint8_t* xml = nullptr;
    size_t xmlLength = 0;
    const uint8_t* chunks = nullptr;
    size_t chunkLength = 0;
};

// False unless the bytes start with the magic and the zero word and the two
// lengths account for exactly the bytes after the header.
bool SplitSingleFile(const uint8_t* data, size_t size, TSingleFileParts& parts);

// False, with the old file and the document as they were, when anything
// fails or either part would pass the 32-bit lengths.
bool SaveSingleFileDocument(CMangaEngine& document, const std::string& path, const TProgressProc& progress);

// Reads the single file's parts with ReadNativeDocument, which fills the
// report when one is given.
bool LoadSingleFileDocument(CMangaEngine& document, const std::string& path, const CFontList* fonts,
                            const TProgressProc& progress, TNativeReadReport* report = nullptr);
bool LoadSingleFileThumbnail(CImage32& image, const std::string& path, int& canvasWidth, int& canvasHeight);

}  // namespace vorn
