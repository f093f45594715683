#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "platform/clipboard.h"
#include "shell/clipboard_probe.h"

namespace vorn {
namespace {

// Puts one text on a fresh process clipboard, or nothing for null.
void PutText(const char* text)
{
    SetClipboardBackend(std::make_shared<CProcessClipboard>());
    if (!text) return;
    ASSERT_TRUE(OpenClipboardHold());
    const std::string s = text;
    PutClipboardData(CF_TEXT, TClipBytes(s.begin(), s.end()));
    CloseClipboardHold();
}

TEST(ClipboardProbeTest, OnlyTextThatParsesAsXml)
{
    const struct {
        const char* text;
        bool xml;
    } cases[] = {{nullptr, false},
                 {"abc", false},
                 {"<VL><Object/></VL>", true},
                 {"<?xml version=\"1.0\"?><Config><A type=\"num\" value=\"1\"/></Config>", true},
                 {"<VL><Object></VL>", false}};
    for (const auto& c : cases) {
        PutText(c.text);
        EXPECT_EQ(ClipboardHasXml(), c.xml) << (c.text ? c.text : "(empty)");
    }
    SetClipboardBackend(nullptr);
}

// A clipboard whose text is too large for the memory left.
class CClipboardWithoutRoom : public CProcessClipboard {
public:
    bool Get(TClipFormat, TClipBytes&) override { throw std::bad_alloc(); }
};

TEST(ClipboardProbeTest, TextTooLargeForTheMemoryIsNoXml)
{
    SetClipboardBackend(std::make_shared<CClipboardWithoutRoom>());
    bool xml = true;
    EXPECT_NO_THROW(xml = ClipboardHasXml());
    EXPECT_FALSE(xml);
    // The clipboard was let go: a write of the next command holds it anew.
    EXPECT_FALSE(PutClipboardData(CF_TEXT, TClipBytes(1, 'a')));
    SetClipboardBackend(nullptr);
}

}  // namespace
}  // namespace vorn
