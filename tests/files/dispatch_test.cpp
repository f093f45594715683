#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/native_document.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "files/vector_layer_file.h"
#include "foundation/byte_order.h"
#include "imageio/bmp_file.h"
#include "imageio/png_file.h"
#include "imageio/tga_file.h"
#include "platform/file_status.h"
#include "scripted_host.h"
#include "support/column_page.h"
#include "support/fifo_watch.h"
#include "support/file_size_limit.h"
#include "support/hand_made_psd.h"
#include "support/temp_folder.h"
#include "support/vertical_column.h"

namespace vorn {
namespace {

class DispatchTest : public TempFolderTest {
protected:
    CScriptedHost host;

    void SavePair(const std::string& name)
    {
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(64, 48, kLayer32));
        doc.GetActiveLayer()->image32.SetPixel(3, 4, 0xFF102030);
        ASSERT_TRUE(SaveNativeDocument(doc, dir + name, nullptr));
    }
    // Makes the document the active window's.
    CMangaEngine& Adopt(std::unique_ptr<CMangaEngine> doc)
    {
        EXPECT_TRUE(host.AddDocumentWindow(std::move(doc)));
        return *host.GetActiveDocument();
    }
};

TEST_F(DispatchTest, PairOpensByEitherPartUnderTheXmlPath)
{
    SavePair("a.KEL");
    ASSERT_TRUE(OpenFile(host, dir + "a.KEL"));
    EXPECT_EQ(host.GetActiveDocument()->GetFilePath(), dir + "a.KEL");
    EXPECT_EQ(host.GetActiveDocument()->GetActiveLayer()->image32.GetPixel(3, 4), 0xFF102030u);

    SavePair("b.kel");
    ASSERT_TRUE(OpenFile(host, dir + "b.kelbin"));
    EXPECT_EQ(host.GetActiveDocument()->GetFilePath(), dir + "b.kel");
    EXPECT_EQ(host.recentFiles.front(), dir + "b.kel");
    EXPECT_EQ(host.recentFolders.front(), dir.substr(0, dir.size() - 1));
    EXPECT_EQ(host.lastOpenFile, dir + "b.kelbin");
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.progressDepth, 0);
    EXPECT_EQ(host.waitCursorDepth, 0);
}

// A pair copied from a disk that ignores case can carry its extensions in
// capitals: either part opens the page (the binary part, while the page is
// open from the other, after the already-open question), and a save writes
// into the parts that are there rather than beside them.
TEST_F(DispatchTest, APairWithCapitalExtensionsOpensAndSavesInPlace)
{
    SavePair("c.kel");
    ASSERT_EQ(rename((dir + "c.kel").c_str(), (dir + "c.KEL").c_str()), 0);
    ASSERT_EQ(rename((dir + "c.kelbin").c_str(), (dir + "c.KELBIN").c_str()), 0);
    for (const char* part : {"c.KEL", "c.KELBIN"}) {
        ASSERT_TRUE(OpenFile(host, dir + part)) << part;
        EXPECT_EQ(host.GetActiveDocument()->GetFilePath(), dir + "c.KEL");
        EXPECT_EQ(host.GetActiveDocument()->GetActiveLayer()->image32.GetPixel(3, 4), 0xFF102030u);
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, dir + "c.KELBIN\n\nT72");
    host.answers = {kAnswerCancel};
    EXPECT_FALSE(OpenFile(host, dir + "c.KELBIN"));
    EXPECT_EQ(host.windows.size(), 2u);
    host.GetActiveDocument()->GetActiveLayer()->image32.SetPixel(5, 5, 0xFF445566u);
    ASSERT_TRUE(SaveDocument(host, dir + "c.KEL"));
    EXPECT_FALSE(PathExists(dir + "c.kelbin"));
    CMangaEngine back;
    ASSERT_TRUE(LoadNativeDocument(back, dir + "c.KEL", nullptr, nullptr));
    EXPECT_EQ(back.GetActiveLayer()->image32.GetPixel(5, 5), 0xFF445566u);
}
TEST_F(DispatchTest, DamagedOrMismatchedPairsOpenWithAMessage)
{
    SavePair("a.kel");
    const std::string bin = Read("a.kelbin");
    Write("a.kelbin", bin.substr(0, bin.size() - 1));
    ASSERT_TRUE(OpenFile(host, dir + "a.kel"));
    const std::string name = host.GetActiveDocument()->GetLayer(0)->prop.name;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextDamagedLayers) + "\n" + (name.empty() ? "#1" : name));
    EXPECT_EQ(host.messages[0].icon, kIconWarning);
    // Closing asks before the loss is saved.
    EXPECT_TRUE(host.GetActiveDocument()->modified);
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());

    SavePair("b.kel");
    SavePair("c.kel");
    Write("b.kelbin", Read("c.kelbin"));
    ASSERT_TRUE(OpenFile(host, dir + "b.kel"));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, HostText(kTextPartsOfOtherSaves));
    // Parts of different saves are no document as it was saved: closing asks.
    EXPECT_TRUE(host.GetActiveDocument()->modified);
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());
    ASSERT_TRUE(OpenFile(host, dir + "c.kel"));
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(DispatchTest, ACompactFileCutShortOrOfTooManyLayersOpensWithAMessage)
{
    // A header of an 8 x 8 page, then a layer block whose pixels the file
    // no longer holds.
    std::string bytes(64 + 8 + 64, '\0');
    auto put = [&](size_t at, uint32_t v) { StoreLe32(reinterpret_cast<uint8_t*>(&bytes[at]), v); };
    put(8, 8), put(12, 8), put(16, 72);
    put(64 + 4, 8 + 64 + 100);
    put(64 + 8 + 4, 1), put(64 + 8 + 8, 1), put(64 + 8 + 24, 100);
    Write("a.kelmob", bytes);
    ASSERT_TRUE(OpenFile(host, dir + "a.kelmob"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextDamagedLayers) + "\n#1");
    EXPECT_EQ(host.messages[0].icon, kIconWarning);
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());

    // Layer blocks past the 64th are left out and counted.
    const std::string header = bytes.substr(0, 64);
    std::string block(8 + 64, '\0');
    StoreLe32(reinterpret_cast<uint8_t*>(&block[0]), 0);
    StoreLe32(reinterpret_cast<uint8_t*>(&block[4]), 8 + 64);
    std::string many = header;
    for (int i = 0; i < kMaxLayers + 2; ++i) many += block;
    Write("many.kelmob", many);
    host.messages.clear();
    ASSERT_TRUE(OpenFile(host, dir + "many.kelmob"));
    EXPECT_EQ(host.GetActiveDocument()->layers.count, kMaxLayers);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextLayersLeftOut) + " 2");
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());
}

// Layers the file holds but cannot give are told: one whose size is no
// number or beyond the limit as damaged, those past the 64th by their count.
// Elements that describe no layer (a size of 0, an unknown type) are passed
// over.
TEST_F(DispatchTest, LayersAFileHoldsButCannotGiveAreTold)
{
    std::string xml = "<Kelpad width=\"64\" height=\"64\"><Layers>"
                      "<Layer width=\"0\" height=\"64\" type=\"32bpp\"/>"
                      "<Layer width=\"64\" height=\"64\" type=\"16bpp\"/>"
                      "<Layer width=\"40000\" height=\"64\" type=\"1bpp\"/>"
                      "<Layer width=\"64\" height=\"6x4\" type=\"8bpp\" name=\"線画\"/>";
    for (int i = 0; i < kMaxLayers + 2; ++i) xml += "<Layer width=\"8\" height=\"8\" type=\"vector\"/>";
    xml += "</Layers></Kelpad>";
    std::string kep = std::string("kelpack", 8) + std::string(12, '\0') + xml;
    StoreLe32(reinterpret_cast<uint8_t*>(&kep[12]), static_cast<uint32_t>(xml.size()));
    Write("a.kep", kep);
    ASSERT_TRUE(OpenFile(host, dir + "a.kep"));
    EXPECT_EQ(host.GetActiveDocument()->layers.count, kMaxLayers);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              HostText(kTextDamagedLayers) + "\n#3\n線画\n\n" + HostText(kTextLayersLeftOut) + " 2");
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());
}

TEST_F(DispatchTest, MissingPartsAndTheAlreadyOpenQuestion)
{
    Write("c.kelbin", "PAC ");
    EXPECT_FALSE(OpenFile(host, dir + "c.kelbin"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "XML part not found! \n\n" + dir + "c.kel");
    EXPECT_EQ(host.messages[0].owner, TMessageOwner::kNone);
    EXPECT_EQ(host.messages[0].icon, kIconWarning);
    Write("d.kel", "<Kelpad/>");
    EXPECT_FALSE(OpenFile(host, dir + "d.kel"));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "BINARY part not found! \n\n" + dir + "d.kelbin");
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(host.recentFiles.empty());

    SavePair("a.kel");
    ASSERT_TRUE(OpenFile(host, dir + "a.kel"));
    host.messages.clear();
    host.answers = {kAnswerCancel};
    EXPECT_FALSE(OpenFile(host, dir + "a.kelbin"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, dir + "a.kelbin\n\nT72");
    EXPECT_EQ(host.messages[0].buttons, kButtonsOkCancel);
    EXPECT_EQ(host.messages[0].owner, TMessageOwner::kMainWindow);
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(host.recentFiles.size(), 1u);
    host.answers = {kAnswerOk};
    EXPECT_TRUE(OpenFile(host, dir + "a.kel"));
    EXPECT_EQ(host.windows.size(), 2u);
}

// A picture file's reader tells why it refused the file below text 71;
// other files end with text 71 and the path alone.
TEST_F(DispatchTest, UnreadableFilesEndWithTextSeventyOne)
{
    Write("notes.txt", "hello");
    Write("bad.rvl", "<Other/>");
    Write("bad.kep", "kelpack");
    Write("bad.kelmob", "short");
    std::vector<uint8_t> deep = HandMadePsd(1, 1);
    deep[23] = 16;  // bits per channel
    Write("deep.psd", std::string(deep.begin(), deep.end()));
    Write("bad.tga", std::string(18, '\0'));
    const struct {
        const char* name;
        bool withReason;
    } files[] = {{"notes.txt", false}, {"bad.rvl", false}, {"bad.kep", false}, {"bad.kelmob", false},
                 {"gone.png", true},   {"deep.psd", true}, {"bad.tga", true}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        host.messages.clear();
        EXPECT_FALSE(OpenFile(host, dir + file.name));
        ASSERT_EQ(host.messages.size(), 1u);
        const std::string head = HostText(kTextOpenFailed) + "\n\n" + dir + file.name;
        if (file.withReason) {
            EXPECT_EQ(host.messages[0].text.rfind(head + "\n\n", 0), 0u) << host.messages[0].text;
            EXPECT_GT(host.messages[0].text.size(), head.size() + 2);
        } else {
            EXPECT_EQ(host.messages[0].text, head);
        }
        EXPECT_EQ(host.messages[0].icon, kIconWarning);
    }
    EXPECT_NE(host.messages[0].text.find("TGA: "), std::string::npos) << host.messages[0].text;
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(host.lastOpenFile.empty());
}

// Pipes, devices and folders named like every kind of file the program
// opens, and a pair whose binary part is a pipe: each is refused with text
// 71 and none is ever opened, so nothing waits for a writer.
TEST_F(DispatchTest, AnythingButARegularFileIsRefusedUnopened)
{
    SavePair("pair.kel");
    ASSERT_EQ(unlink((dir + "pair.kelbin").c_str()), 0);
    std::vector<std::unique_ptr<CFifoWatch>> pipes;
    std::vector<std::string> names = {"pair.kel"};
    for (const char* extension : {".kep", ".kel", ".kelbin", ".kelmob", ".rvl", ".psd", ".png", ".bmp", ".jpg", ".jpeg",
                                  ".tga", ".tif", ".txt"})
        names.push_back(std::string("pipe") + extension);
    for (const std::string& name : names) {
        if (name == "pipe.kel") continue;  // the pair of pipe.kelbin
        pipes.push_back(std::make_unique<CFifoWatch>(dir + (name == "pair.kel" ? "pair.kelbin" : name)));
        ASSERT_TRUE(pipes.back()->Made()) << name;
    }
    ASSERT_EQ(symlink((dir + "pipe.kelbin").c_str(), (dir + "pipe.kel").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "zeros.bmp").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "folder.png").c_str(), 0755), 0);
    names.push_back("zeros.bmp");
    names.push_back("folder.png");
    for (const std::string& name : names) {
        host.messages.clear();
        EXPECT_FALSE(OpenFile(host, dir + name)) << name;
        ASSERT_EQ(host.messages.size(), 1u) << name;
        EXPECT_EQ(host.messages[0].text, HostText(kTextOpenFailed) + "\n\n" + dir + name);
    }
    for (const auto& pipe : pipes) EXPECT_EQ(pipe->ReadersSeen(), 0);
    EXPECT_TRUE(host.windows.empty());
}

// The kernel's message log is a "regular file" to stat whose read waits for
// the next message. Opened on purpose under any name the program opens, it
// is refused with text 71 instead of hanging the program with every page it
// holds. A forked child does the opening, ended by an alarm if it waited;
// only root may open the log, so others skip.
TEST_F(DispatchTest, AKernelFileWhoseReadWaitsIsRefusedWithoutWaiting)
{
    constexpr const char* kKernelLog = "/proc/kmsg";
    const int probe = open(kKernelLog, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) GTEST_SKIP() << "cannot open " << kKernelLog;
    close(probe);
    std::vector<std::string> names;
    for (const char* extension : {"", ".kep", ".kelmob", ".rvl", ".psd", ".png", ".bmp", ".jpg", ".tga", ".tif"}) {
        names.push_back(std::string("log") + extension);
        ASSERT_EQ(symlink(kKernelLog, (dir + names.back()).c_str()), 0);
    }
    constexpr unsigned kWaitLimitSeconds = 20;
    for (const std::string& name : names) {
        EXPECT_EXIT(
            {
                alarm(kWaitLimitSeconds);
                host.messages.clear();
                const bool opened = OpenFile(host, dir + name);
                const bool told = host.messages.size() == 1 &&
                                  host.messages[0].text.rfind(HostText(kTextOpenFailed) + "\n\n" + dir + name, 0) == 0;
                std::_Exit(!opened && told && host.windows.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << name;
    }
}

TEST_F(DispatchTest, ADocumentWithoutRoomForItsWindowLeavesEverythingAsItWas)
{
    auto kept = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(kept->InitDocument(64, 48, kLayer32));
    kept->GetActiveLayer()->image32.SetPixel(3, 4, 0xFF102030);
    CMangaEngine& other = Adopt(std::move(kept));
    const char* names[] = {"a.png", "a.bmp", "a.tif", "a.jpg", "a.psd", "a.kep", "a.kel"};
    for (const char* name : names) ASSERT_TRUE(SaveDocument(host, dir + name)) << name;
    other.SetFilePath(dir + "kept.kep");
    host.messages.clear();
    host.recentFiles.clear();
    host.recentFolders.clear();
    host.windowFails = true;
    for (const char* name : names) {
        host.messages.clear();
        EXPECT_FALSE(OpenFile(host, dir + name)) << name;
        ASSERT_EQ(host.messages.size(), 1u) << name;  // once, not again by the generic import
        EXPECT_EQ(host.messages[0].text, HostText(kTextNoMemory)) << name;
    }
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(other.GetFilePath(), dir + "kept.kep");
    EXPECT_TRUE(host.recentFiles.empty());
    EXPECT_TRUE(host.recentFolders.empty());
}

TEST_F(DispatchTest, VectorLayerFileBecomesADocumentOfItsCanvas)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(2000, 3000, kLayerVector));
    CMangaVector* o = doc.AddVectorObject(doc.GetActiveLayer(), 0);
    o->prop.kind = kVectorRect;
    o->box.Set(1, 2, 3, 4);
    ASSERT_TRUE(SaveVectorLayerFile(2000, 3000, *doc.GetActiveLayer(), dir + "v.rvl"));
    ASSERT_TRUE(OpenFile(host, dir + "v.rvl"));
    CMangaEngine& opened = *host.GetActiveDocument();
    EXPECT_EQ(opened.width, 2000);
    EXPECT_EQ(opened.height, 3000);
    EXPECT_EQ(opened.dpi, 300);
    EXPECT_EQ(opened.GetActiveLayer()->objects.count, 1);
    EXPECT_EQ(opened.GetFilePath(), dir + "v.rvl");
    // The file keeps no object counter: as for a native file without one,
    // the next object is numbered after those read, not "1 ..." again.
    EXPECT_EQ(opened.GetActiveLayer()->vectorCount, 1);
}

// An image object without its picture (none, undecodable, or a size out of
// range in a pair) is reported and left out: never kept as an object of no
// kind that a save turns into an empty stroke.
TEST_F(DispatchTest, ImageObjectsWithoutTheirPictureAreLeftOutAndTold)
{
    Write("a.rvl",
          "<VL w=\"50\" h=\"40\"><S type=\"rect\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>"
          "<S type=\"img\" x=\"5\" y=\"6\"/><S type=\"img\" data=\"Zm9v\" ext=\"png\"/></VL>");
    ASSERT_TRUE(OpenFile(host, dir + "a.rvl"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextObjectsLeftOut) + "\n\n" + dir + "a.rvl");
    CMangaEngine& d = *host.GetActiveDocument();
    EXPECT_TRUE(d.modified);
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());
    const CMangaLayer& layer = *d.GetActiveLayer();
    ASSERT_EQ(layer.objects.count, 1);
    EXPECT_EQ(layer.objects.Get(0)->prop.kind, kVectorRect);

    ASSERT_TRUE(SaveDocument(host, dir + "a.kel"));
    ASSERT_TRUE(OpenFile(host, dir + "a.kel"));
    ASSERT_EQ(host.GetActiveDocument()->GetActiveLayer()->objects.count, 1);
    EXPECT_EQ(host.GetActiveDocument()->GetActiveLayer()->objects.Get(0)->prop.kind, kVectorRect);

    // The pair's image objects are read from chunk entries: one whose
    // stated size is out of range has no picture either.
    std::string xml = Read("a.kel");
    const size_t layerEnd = xml.find("</Layer>");
    ASSERT_NE(layerEnd, std::string::npos);
    xml.insert(layerEnd, "<S type=\"img\" width=\"0\" height=\"5\" bpp=\"32\"/>");
    Write("a.kel", xml);
    host.messages.clear();
    host.answers = {kAnswerOk};  // already open: open again
    ASSERT_TRUE(OpenFile(host, dir + "a.kel"));
    ASSERT_EQ(host.GetActiveDocument()->GetActiveLayer()->objects.count, 1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text.rfind(HostText(kTextDamagedLayers), 0), 0u);
    EXPECT_TRUE(host.GetActiveDocument()->modified);
}

// A vector layer file of more objects than a layer holds opens with the
// first 1024 and says how many were left out, beside any image left out for
// want of its picture; one that fits opens without a word.
TEST_F(DispatchTest, VectorObjectsPastTheLayerLimitAreToldAndLeaveItUnsaved)
{
    auto file = [](int rects, const std::string& tail) {
        std::string xml = "<VL w=\"50\" h=\"40\">";
        for (int i = 0; i < rects; ++i) xml += "<S type=\"rect\" x=\"" + std::to_string(i) + "\" w=\"3\" h=\"4\"/>";
        return xml + tail + "</VL>";
    };
    Write("full.rvl", file(kMaxVectorObjects, ""));
    Write("over.rvl", file(kMaxVectorObjects + 2, ""));
    Write("both.rvl", file(kMaxVectorObjects - 1,
                           "<S type=\"img\" data=\"Zm9v\" ext=\"png\"/><S type=\"rect\"/>"
                           "<S type=\"rect\"/><S type=\"poly\"/>"));
    ASSERT_TRUE(OpenFile(host, dir + "full.rvl"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(host.GetActiveDocument()->modified);

    ASSERT_TRUE(OpenFile(host, dir + "over.rvl"));
    const CMangaLayer& layer = *host.GetActiveDocument()->GetActiveLayer();
    ASSERT_EQ(layer.objects.count, kMaxVectorObjects);
    EXPECT_EQ(layer.objects.Get(kMaxVectorObjects - 1)->box.x, kMaxVectorObjects - 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextObjectsOverLimit) + " 2\n\n" + dir + "over.rvl");
    EXPECT_TRUE(host.GetActiveDocument()->modified);

    host.messages.clear();
    ASSERT_TRUE(OpenFile(host, dir + "both.rvl"));
    EXPECT_EQ(host.GetActiveDocument()->GetActiveLayer()->objects.count, kMaxVectorObjects);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              HostText(kTextObjectsLeftOut) + "\n\n" + HostText(kTextObjectsOverLimit) + " 2\n\n" + dir + "both.rvl");
}

// A PSD of more layers than a document holds opens with the first 64, and
// says how many were left out; one whose layers cannot be read opens its
// merged picture and says why. Closing then asks before the layers are
// lost. One that fits opens without a word.
TEST_F(DispatchTest, PsdLayersLostInTheOpenAreToldAndLeaveItUnsaved)
{
    const std::vector<uint8_t> many = HandMadePsd(70, 1), few = HandMadePsd(64, 1);
    Write("many.psd", std::string(many.begin(), many.end()));
    Write("few.psd", std::string(few.begin(), few.end()));
    ASSERT_TRUE(OpenFile(host, dir + "few.psd"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(host.GetActiveDocument()->modified);

    ASSERT_TRUE(OpenFile(host, dir + "many.psd"));
    EXPECT_EQ(host.GetActiveDocument()->layers.count, 64);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextLayersLeftOut) + " 6\n\n" + dir + "many.psd");
    EXPECT_EQ(host.messages[0].icon, kIconWarning);
    EXPECT_TRUE(host.GetActiveDocument()->modified);
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());

    const std::vector<uint8_t> huge = HandMadePsd(1, 30000);  // a layer larger than its data
    Write("huge.psd", std::string(huge.begin(), huge.end()));
    ASSERT_TRUE(OpenFile(host, dir + "huge.psd"));
    EXPECT_EQ(host.GetActiveDocument()->layers.count, 1);
    EXPECT_EQ(host.GetActiveDocument()->GetLayer(0)->image32.GetPixel(0, 0), 0xFFC8C8C8u);  // the merged picture
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, HostText(kTextLayersUnread) +
                                         "\n\nPSD: a layer rectangle is larger than its data\n\n" + dir + "huge.psd");
    EXPECT_TRUE(host.GetActiveDocument()->modified);
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());
}

TEST_F(DispatchTest, OpenDialogOpensEveryChoiceAndRemembersItsIndexOnSuccess)
{
    SavePair("a.kel");
    SavePair("b.kel");
    EXPECT_FALSE(OpenWithDialog(host));  // cancelled
    ASSERT_EQ(host.openDialogs.size(), 1u);
    EXPECT_EQ(host.openDialogs[0].folder, "");
    EXPECT_EQ(host.openDialogs[0].filter.substr(0, 36),
              HostText(kTextImageFiles) + "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*");
    EXPECT_TRUE(host.openDialogs[0].multiple);

    host.openAnswer = {dir + "a.kel", dir + "b.kel", dir + "none.png"};
    host.openIndexAnswer = 3;
    EXPECT_FALSE(OpenWithDialog(host));
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_EQ(host.lastOpenIndex, 1);
    EXPECT_EQ(host.openDialogs[1].folder, "");

    host.openAnswer = {dir + "b.kel"};
    EXPECT_TRUE(OpenWithDialog(host));
    EXPECT_EQ(host.lastOpenIndex, 3);
    EXPECT_EQ(host.openDialogs[2].folder, dir);
}

TEST(RecentFolder, FolderWithoutItsSeparator)
{
    EXPECT_EQ(RecentFolderOf("/a/b.png"), "/a");
    EXPECT_EQ(RecentFolderOf("/b.png"), "/");
    EXPECT_EQ(RecentFolderOf("b.png"), "");
}

TEST_F(DispatchTest, SingleLayersKeepTheirDepthWithoutADialog)
{
    auto grey = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(grey->InitDocument(40, 30, kLayer8));
    grey->GetActiveLayer()->image8.SetPixel(1, 1, 200);
    CMangaEngine& g = Adopt(std::move(grey));
    ASSERT_TRUE(SaveDocument(host, dir + "g.png"));
    EXPECT_EQ(host.exportDialogs, 0);
    const std::string png = Read("g.png");
    EXPECT_EQ(png[25], 0);  // colour type grey
    EXPECT_EQ(std::system(("pngcheck -q '" + dir + "g.png' > /dev/null").c_str()), 0);
    EXPECT_EQ(g.GetFilePath(), dir + "g.png");
    EXPECT_FALSE(host.GetActiveUndo()->IsChanged());

    auto mono = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(mono->InitDocument(300, 200, kLayer1));
    CMangaLayer& layer = *mono->GetActiveLayer();
    ASSERT_TRUE(layer.image1.Resize(50, 40));
    layer.image1.SetPixel(0, 0, 1);
    layer.prop.ofsx = 130;
    layer.prop.ofsy = 7;
    Adopt(std::move(mono));
    ASSERT_TRUE(SaveDocument(host, dir + "m.bmp"));
    const std::string bmp = Read("m.bmp");
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bmp.data());
    EXPECT_EQ(LoadLe32(b + 18), 300u);
    EXPECT_EQ(LoadLe32(b + 22), 200u);
    EXPECT_EQ(LoadLe16(b + 28), 1);
    CImageTile1 back;
    ASSERT_TRUE(LoadBmpTile1(back, dir + "m.bmp", nullptr));
    EXPECT_EQ(back.GetPixel(130, 7), 1);
    EXPECT_EQ(back.GetPixel(0, 0), 0);
    EXPECT_EQ(host.exportDialogs, 0);
}

TEST_F(DispatchTest, ExportsOfWholeDocumentsLeaveThemUnsaved)
{
    auto doc = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(doc->InitDocument(60, 50, kLayer32));
    ASSERT_NE(doc->AddLayer8(nullptr), nullptr);
    doc->modified = true;
    CMangaEngine& d = Adopt(std::move(doc));
    host.keepTransparencyAnswer = false;
    ASSERT_TRUE(SaveDocument(host, dir + "two.png"));
    EXPECT_EQ(host.exportDialogs, 1);
    EXPECT_TRUE(host.exportSeen.transparencyOffered);
    EXPECT_TRUE(host.exportSeen.keepTransparency);
    EXPECT_EQ(Read("two.png")[25], 2);  // RGB on white
    EXPECT_EQ(d.GetFilePath(), "Untitled");
    EXPECT_TRUE(d.modified);

    host.exportAnswer = false;  // a cancelled export writes nothing and says nothing
    host.saveAnswer = dir + "three.png";
    EXPECT_FALSE(SaveDocumentAs(host));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(PathExists(dir + "three.png"));

    host.saveAnswer = dir + "whole.kep";
    ASSERT_TRUE(SaveDocumentAs(host));
    EXPECT_EQ(d.GetFilePath(), dir + "whole.kep");
    EXPECT_FALSE(d.modified);
    EXPECT_EQ(host.lastSaveFile, dir + "whole.kep");
}

// A 64 x 40 page's colour layer made an opaque 20 x 10 block inside it.
void OpaqueInsideTheCanvas(CMangaLayer& l)
{
    ASSERT_TRUE(l.image32.Resize(20, 10));
    ASSERT_TRUE(l.image32.Fill(0xFF204080));
    l.prop.ofsx = 30;
    l.prop.ofsy = 20;
}

TEST_F(DispatchTest, ExportsThatLoseTheOneLayersSettingsLeaveItUnsaved)
{
    // A page of one layer, changed as the case says, then exported: only a
    // file that reads back as the same layer may count as the saved page.
    const struct {
        const char* what;
        uint8_t kind;
        void (*change)(CMangaLayer&);
        const char* file;
        bool saved;
        bool keepTransparency = true;  // the answer of the export options
    } cases[] = {
        {"plain grey", kLayer8, [](CMangaLayer&) {}, "a.png", true},
        {"plain colour, transparent", kLayer32, [](CMangaLayer&) {}, "a.png", true},
        {"plain colour, opaque", kLayer32, [](CMangaLayer& l) { ASSERT_TRUE(l.image32.Fill(0xFFFFFFFF)); }, "a.bmp",
         true},
        {"mono inside the canvas", kLayer1,
         [](CMangaLayer& l) {
             ASSERT_TRUE(l.image1.Resize(20, 10));
             l.prop.ofsx = 30;
             l.prop.ofsy = 20;
         },
         "a.tif", true},
        {"halftone screen", kLayer8, [](CMangaLayer& l) { l.SetHalftone(kHalftoneCircle, 60); }, "a.png", false},
        {"halftone screen", kLayer8, [](CMangaLayer& l) { l.SetHalftone(kHalftoneCircle, 60); }, "a.bmp", false},
        {"halftone screen", kLayer8, [](CMangaLayer& l) { l.SetHalftone(kHalftoneCircle, 60); }, "a.tif", false},
        {"halftone screen", kLayer8, [](CMangaLayer& l) { l.SetHalftone(kHalftoneCircle, 60); }, "a.jpg", false},
        {"halftone screen", kLayer8, [](CMangaLayer& l) { l.SetHalftone(kHalftoneCircle, 60); }, "a.tga", false},
        {"red ink", kLayer8, [](CMangaLayer& l) { l.prop.color = 0xFFE01020; }, "a.png", false},
        {"white ink", kLayer1, [](CMangaLayer& l) { l.prop.color = 0xFFFFFFFF; }, "a.bmp", false},
        {"half opacity", kLayer32, [](CMangaLayer& l) { l.prop.alpha = 128; }, "a.png", false},
        {"multiply", kLayer8, [](CMangaLayer& l) { l.prop.mode = kLayerMultiply; }, "a.tif", false},
        {"hidden", kLayer8, [](CMangaLayer& l) { l.prop.visible = false; }, "a.jpg", false},
        {"past the canvas", kLayer8, [](CMangaLayer& l) { l.prop.ofsx = 10; }, "a.png", false},
        {"transparent colour", kLayer32, [](CMangaLayer&) {}, "a.bmp", false},
        {"transparent colour", kLayer32, [](CMangaLayer&) {}, "a.jpg", false},
        {"transparent colour", kLayer32, [](CMangaLayer&) {}, "a.tga", true},
        {"transparent colour, flattened", kLayer32, [](CMangaLayer&) {}, "a.tga", false, false},
        {"plain grey", kLayer8, [](CMangaLayer&) {}, "a.jpg", false},
        // An opaque colour layer short of the canvas leaves the rest of it
        // transparent; only a file that keeps transparency holds that.
        {"opaque colour short of the canvas", kLayer32, OpaqueInsideTheCanvas, "a.png", true},
        {"opaque colour short of the canvas", kLayer32, OpaqueInsideTheCanvas, "a.bmp", false},
        {"opaque colour short of the canvas", kLayer32, OpaqueInsideTheCanvas, "a.tif", false},
        {"opaque colour short of the canvas", kLayer32, OpaqueInsideTheCanvas, "a.jpg", false},
        {"opaque colour short of the canvas", kLayer32, OpaqueInsideTheCanvas, "a.tga", true},
        {"opaque colour short of the canvas, flattened", kLayer32, OpaqueInsideTheCanvas, "a.tga", false, false},
        {"plain mono", kLayer1, [](CMangaLayer&) {}, "a.tga", true},
        {"plain mono, flattened", kLayer1, [](CMangaLayer&) {}, "a.tga", false, false},
        // Only TIFF carries the resolution: the other files read as 600 dpi.
        {"350 dpi", kLayer8, [](CMangaLayer& l) { l.owner->dpi = 350; }, "a.tif", true},
        {"350 dpi", kLayer8, [](CMangaLayer& l) { l.owner->dpi = 350; }, "a.png", false},
        {"350 dpi", kLayer32, [](CMangaLayer& l) { l.owner->dpi = 350; }, "a.tga", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " + c.file);
        host.keepTransparencyAnswer = c.keepTransparency;
        auto doc = std::make_unique<CMangaEngine>();
        ASSERT_TRUE(doc->InitDocument(64, 40, c.kind));
        c.change(*doc->GetActiveLayer());
        doc->modified = true;
        CMangaEngine& d = Adopt(std::move(doc));
        const std::string path = dir + c.file;
        ASSERT_TRUE(SaveDocument(host, path));
        EXPECT_EQ(d.GetFilePath(), c.saved ? path : "Untitled");
        EXPECT_EQ(d.modified, !c.saved);
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

TEST_F(DispatchTest, SaveAsDialogSetUpAndFailures)
{
    auto doc = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(doc->InitDocument(20, 20, kLayer32));
    CMangaEngine& d = Adopt(std::move(doc));
    host.lastSaveFile = "/saved/before/x.kep";
    EXPECT_FALSE(SaveDocumentAs(host));  // cancelled: nothing else
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].fileName, "Untitled");
    EXPECT_EQ(host.saveDialogs[0].folder, "/saved/before/");
    EXPECT_EQ(host.saveDialogs[0].filterIndex, 1);
    EXPECT_EQ(host.saveDialogs[0].defaultExtension, ".kep");
    EXPECT_EQ(host.saveDialogs[0].filter, kSaveAsFilter);
    EXPECT_TRUE(host.messages.empty());

    d.SetFilePath("/pics/pic.jpeg");
    SaveDocumentAs(host);
    EXPECT_EQ(host.saveDialogs[1].filterIndex, 7);
    EXPECT_EQ(host.saveDialogs[1].fileName, "pic");
    EXPECT_EQ(host.saveDialogs[1].folder, "/pics/");

    host.saveAnswer = dir + "odd.xyz";
    EXPECT_FALSE(SaveDocumentAs(host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextSaveFailed) + "\n\n" + dir + "odd.xyz");
    EXPECT_EQ(host.messages[0].owner, TMessageOwner::kDocumentWindow);

    d.SetFilePath(dir + "c.kelmob");
    host.messages.clear();
    EXPECT_FALSE(SaveDocument(host, d.GetFilePath()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextCannotOverwrite));
    EXPECT_FALSE(PathExists(dir + "c.kelmob"));
}

TEST_F(DispatchTest, FailedSavesKeepTheOldFilesAndSaySo)
{
    auto doc = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(doc->InitDocument(300, 300, kLayer32));
    for (int i = 0; i < 300; ++i) doc->GetActiveLayer()->image32.SetPixel(i, i, 0xFF000000u | (i * 7919));
    CMangaEngine& d = Adopt(std::move(doc));
    host.saveAnswer = dir + "k.kep";
    ASSERT_TRUE(SaveDocumentAs(host));
    const std::string before = Read("k.kep");
    ASSERT_TRUE(SaveDocument(host, dir + "k.kel"));
    const std::string pairXml = Read("k.kel"), pairBin = Read("k.kelbin");
    d.modified = true;
    d.GetActiveLayer()->image32.SetPixel(5, 6, 0xFFABCDEF);
    // A full disk: Save As, and plain Save of either form (which said
    // nothing, so that closing went on unwarned), tell the person.
    {
        CFileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(SaveDocumentAs(host));
        EXPECT_FALSE(SaveDocument(host, dir + "k.kep"));
        EXPECT_FALSE(SaveDocument(host, dir + "k.kel"));
    }
    ASSERT_EQ(host.messages.size(), 3u);
    const char* const told[] = {"k.kep", "k.kep", "k.kel"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(host.messages[i].text, HostText(kTextSaveFailed) + "\n\n" + dir + told[i]);
    EXPECT_EQ(Read("k.kep"), before);
    EXPECT_EQ(Read("k.kel"), pairXml);
    EXPECT_EQ(Read("k.kelbin"), pairBin);
    EXPECT_TRUE(d.modified);
    // An export fails the same way.
    ASSERT_TRUE(SaveDocument(host, dir + "k.png"));
    const std::string png = Read("k.png");
    host.messages.clear();
    {
        CFileSizeLimit limit(png.size() / 2);
        EXPECT_FALSE(SaveDocument(host, dir + "k.png"));
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextSaveFailed) + "\n\n" + dir + "k.png");
    EXPECT_EQ(Read("k.png"), png);
    chmod(dir.c_str(), 0555);
    if (access(dir.c_str(), W_OK) != 0) {
        EXPECT_FALSE(SaveDocument(host, dir + "k.kep"));
        EXPECT_FALSE(SaveDocument(host, dir + "k.png"));
    }
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Read("k.kep"), before);
}

// A document saved over a file marked read-only (the single file, a PNG, or
// one part of the pair) fails and is told; every file stays as it was and
// the document stays unsaved.
TEST_F(DispatchTest, SavesOverReadOnlyFilesAreRefusedAndTold)
{
    auto doc = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(doc->InitDocument(30, 20, kLayer32));
    CMangaEngine& d = Adopt(std::move(doc));
    for (const char* name : {"r.kep", "r.png", "r.kel"}) ASSERT_TRUE(SaveDocument(host, dir + name));
    d.GetActiveLayer()->image32.SetPixel(1, 1, 0xFF00FF00);
    d.modified = true;
    const struct {
        const char* save;
        const char* readOnly;
    } cases[] = {{"r.kep", "r.kep"}, {"r.png", "r.png"}, {"r.kel", "r.kelbin"}, {"r.kel", "r.kel"}};
    for (const auto& c : cases) {
        const std::string kel = Read("r.kel"), bin = Read("r.kelbin"), target = Read(c.readOnly);
        chmod((dir + c.readOnly).c_str(), 0444);
        host.messages.clear();
        EXPECT_FALSE(SaveDocument(host, dir + c.save)) << c.readOnly;
        ASSERT_EQ(host.messages.size(), 1u) << c.readOnly;
        EXPECT_EQ(host.messages[0].text, HostText(kTextSaveFailed) + "\n\n" + dir + c.save);
        EXPECT_EQ(Read(c.readOnly), target) << c.readOnly;
        EXPECT_EQ(Read("r.kel"), kel) << c.readOnly;
        EXPECT_EQ(Read("r.kelbin"), bin) << c.readOnly;
        EXPECT_TRUE(d.modified) << c.readOnly;
        chmod((dir + c.readOnly).c_str(), 0644);
    }
}

// A save over a pipe, a folder or a link to a pipe, or of a pair whose
// binary part is a pipe, is refused with text 183 naming that target, and
// nothing is written: the pipe is not put aside for a file.
TEST_F(DispatchTest, SavesOverAnythingButAFileAreRefusedAndTold)
{
    auto doc = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(doc->InitDocument(30, 20, kLayer32));
    Adopt(std::move(doc));
    ASSERT_EQ(mkfifo((dir + "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir + "pair.kelbin").c_str(), 0600), 0);
    ASSERT_EQ(symlink("pipe.png", (dir + "link.bmp").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "folder.tif").c_str(), 0755), 0);
    const struct {
        const char* save;
        const char* refused;
    } cases[] = {{"pipe.png", "pipe.png"}, {"link.bmp", "link.bmp"}, {"folder.tif", "folder.tif"},
                 {"pair.kel", "pair.kelbin"}};
    for (const auto& c : cases) {
        host.messages.clear();
        EXPECT_FALSE(SaveDocument(host, dir + c.save)) << c.save;
        ASSERT_EQ(host.messages.size(), 1u) << c.save;
        EXPECT_EQ(host.messages[0].text, HostText(kTextNotAFile) + "\n\n" + dir + c.refused);
    }
    host.saveAnswer = dir + "pipe.png";
    host.messages.clear();
    EXPECT_FALSE(SaveDocumentAs(host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextNotAFile) + "\n\n" + dir + "pipe.png");
    struct stat st;
    for (const char* pipe : {"pipe.png", "pair.kelbin"}) {
        ASSERT_EQ(stat((dir + pipe).c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << pipe;
    }
    EXPECT_FALSE(PathExists(dir + "pair.kel"));
}

TEST_F(DispatchTest, PsdJpegAndTargaGoThroughTheirOptions)
{
    auto doc = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(doc->InitDocument(64, 40, kLayer8));
    doc->GetActiveLayer()->prop.color = 0xFF336699;
    doc->GetActiveLayer()->image8.SetPixel(2, 2, 255);
    doc->AddLayer32(nullptr)->image32.SetPixel(5, 5, 0xFF00FF00);
    CMangaEngine& d = Adopt(std::move(doc));

    host.psdAnswer = false;
    host.saveAnswer = dir + "p.psd";
    EXPECT_FALSE(SaveDocumentAs(host));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.psdSeen.colourEnabled);
    host.psdAnswer = true;
    ASSERT_TRUE(SaveDocumentAs(host));
    EXPECT_EQ(d.GetFilePath(), dir + "p.psd");
    ASSERT_TRUE(OpenFile(host, dir + "p.psd"));  // after the already-open question
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.GetActiveDocument()->layers.count, 2);

    auto grey = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(grey->InitDocument(30, 20, kLayer8));
    Adopt(std::move(grey));
    ASSERT_TRUE(SaveDocument(host, dir + "g.jpg"));
    EXPECT_EQ(host.exportSeen.quality, 80);
    EXPECT_FALSE(host.exportSeen.keepTransparency);
    EXPECT_EQ(Read("g.jpg").substr(0, 2), "\xFF\xD8");

    auto opaque = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(opaque->InitDocument(30, 20, kLayer32));
    TSpanOp32 fill;
    fill.color = 0xFF808080;
    opaque->GetActiveLayer()->image32.FillRect(fill, 0, 0, 30, 20);
    Adopt(std::move(opaque));
    ASSERT_TRUE(SaveDocument(host, dir + "o.tga"));
    EXPECT_FALSE(host.exportSeen.transparencyOffered);
    EXPECT_FALSE(host.exportSeen.keepTransparency);
    // One transparent pixel: the box is offered and checked, and left so the
    // alpha goes into the file unflattened.
    host.GetActiveDocument()->GetActiveLayer()->image32.SetPixel(3, 2, 0x00000000);
    ASSERT_TRUE(SaveDocument(host, dir + "t.tga"));
    EXPECT_TRUE(host.exportSeen.transparencyOffered);
    EXPECT_TRUE(host.exportSeen.keepTransparency);
    CImage32 targa;
    ASSERT_TRUE(LoadTgaImage32(targa, dir + "t.tga"));
    EXPECT_EQ(targa.GetPixel(3, 2) >> 24, 0u);
    EXPECT_EQ(targa.GetPixel(4, 2), 0xFF808080u);

    // The generic import opens what no branch of its own reads.
    ASSERT_TRUE(OpenFile(host, dir + "g.jpg"));
    EXPECT_EQ(host.GetActiveDocument()->width, 30);
    EXPECT_EQ(host.GetActiveDocument()->dpi, kDefaultDpi);
}

TEST_F(DispatchTest, PsdSavesThatLoseLayerSettingsLeaveTheDocumentUnsaved)
{
    // A page of a black 8-bit layer and a red 8-bit one, changed as the
    // case says: what the PSD cannot carry keeps the document unsaved, so
    // closing it still asks.
    const struct {
        const char* what;
        void (*change)(CMangaEngine&);
        bool ignoreColour;
        bool saved;
    } cases[] = {
        {"plain layers", [](CMangaEngine&) {}, false, true},
        {"a vector layer", [](CMangaEngine& d) { ASSERT_NE(d.AddLayerVector(nullptr), nullptr); }, false, false},
        {"a multiply layer", [](CMangaEngine& d) { d.GetLayer(0)->prop.mode = kLayerMultiply; }, false, false},
        {"a halftone layer", [](CMangaEngine& d) { d.GetLayer(0)->SetHalftone(kHalftoneCircle, 60); }, false, false},
        {"the red layer's colour ignored", [](CMangaEngine&) {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = std::make_unique<CMangaEngine>();
        ASSERT_TRUE(doc->InitDocument(64, 40, kLayer8));
        doc->GetActiveLayer()->image8.SetPixel(2, 2, 255);
        CMangaLayer* red = doc->AddLayer8(nullptr);
        red->prop.color = 0xFFE01020;
        red->image8.SetPixel(5, 5, 200);
        c.change(*doc);
        doc->modified = true;
        CMangaEngine& d = Adopt(std::move(doc));
        host.psdIgnoreColourAnswer = c.ignoreColour;
        host.saveAnswer = dir + "page.psd";
        ASSERT_TRUE(SaveDocumentAs(host));
        EXPECT_TRUE(PathExists(dir + "page.psd"));
        EXPECT_EQ(d.GetFilePath(), c.saved ? dir + "page.psd" : "Untitled");
        EXPECT_EQ(d.modified, !c.saved);
        ASSERT_EQ(unlink((dir + "page.psd").c_str()), 0);
    }
}

TEST_F(DispatchTest, AnExportedVerticalColumnStandsAsPrinted)
{
    constexpr int kCell = 40, kLeft = 50, kTop = 30;
    auto doc = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(BuildColumnPage(*doc, "ＭＳ ゴシック", true, kCell, kLeft, kTop));
    Adopt(std::move(doc));
    ASSERT_TRUE(SaveDocument(host, dir + "column.png"));
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.Open(dir + "column.png"));
    CImage32 page;
    ASSERT_TRUE(PngToImage32(decoder, page, nullptr));
    const auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < page.width && y < page.height && DarkInk(page.GetPixel(x, y));
    };
    EXPECT_EQ(ColumnFaults("ＭＳ ゴシック", kCell, true, ink, kLeft, kTop), "");
}

}  // namespace
}  // namespace vorn
