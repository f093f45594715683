// Files the main window cannot open: the person is told, and the documents
// already open stay as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {
namespace {

using OpenRefusalTest = ProgramFormsTest;

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v)
{
    // The highest byte goes first, as PNG requires: 30000, which is 0x7530, becomes 00 00 75 30.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends one PNG chunk: length, type, data and checksum. The type has to be four characters long,
// as exactly four are copied.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG that declares a side x side RGBA picture and holds no pixel data.
void WriteHeaderOnlyPng(const std::string& path, uint32_t side)
{
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian32(header, side);
    PutBigEndian32(header, side);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, not interlaced
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);
}

long PeakKilobytes()
{
    // The peak never falls during the life of the process. A difference of two readings therefore
    // shows only growth beyond the highest use so far, which is why the test takes one just before
    // opening the file. Linux gives the value in kilobytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(OpenRefusalTest, AHugePictureIsRefusedWithAMessageAndTheOpenDocumentsStay)
{
    TMDIChild* first = NewDocument(300, 200, kLayer32);
    TMDIChild* second = NewDocument(120, 80, kLayer8);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A single marked pixel and a file path make the first document recognisable, so the checks at
    // the end can tell that its content was left alone.
    first->Engine->GetActiveLayer()->image32.SetPixel(7, 9, 0xFF123456u);
    first->Engine->SetFilePath(dir + "kept.kep");
    const std::string path = dir + "huge.png";
    // At four bytes a pixel, 30000 x 30000 would need 3.6 GB, far above the 256 MB of growth that
    // is allowed below.
    WriteHeaderOnlyPng(path, 30000);
    const int recent = MainForm->MruFiles.GetCount();
    // The count runs on over the whole program, so only the difference from this value tells how
    // many boxes the call showed.
    const int shown = GetLastMessageBox().shownCount;
    TModalAnswer ok;
    ok.kind = TModalKind::MessageBox;
    ok.result = kAnswerOk;
    PushModalAnswer(ok);
    const long peakBefore = PeakKilobytes();

    EXPECT_FALSE(MainForm->OpenFile(path));

    // Told once, and no more memory taken than a small picture needs.
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_NE(GetLastMessageBox().text.find(path), std::string::npos) << GetLastMessageBox().text;
    EXPECT_EQ(GetLastMessageBox().icon, kMbIconWarning);
    EXPECT_LT(PeakKilobytes() - peakBefore, 256L * 1024);
    const std::vector<TMDIChild*> windows = MainForm->DocumentWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), first), 1);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), second), 1);
    EXPECT_EQ(first->Engine->width, 300);
    EXPECT_EQ(first->Engine->GetActiveLayer()->image32.GetPixel(7, 9), 0xFF123456u);
    EXPECT_EQ(first->Engine->GetFilePath(), dir + "kept.kep");
    EXPECT_EQ(second->Engine->GetActiveLayer()->kind, kLayer8);
    // The refused file must not enter the list of recent files either.
    EXPECT_EQ(MainForm->MruFiles.GetCount(), recent);
}

}  // namespace
}  // namespace vorn
