// Names typed in the Save As dialog: one whose extension a save writes
// keeps it, even where no type of the dialog's list shows that extension;
// any other takes the chosen type's.
#include <gtest/gtest.h>

#include "files/save_dispatch.h"
#include "platform/gui/dialogs.h"

namespace vorn {
namespace {

TEST(SaveAsNames, EveryExtensionASaveWritesIsKeptAsTyped)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"/d/pic.jpeg", "/d/pic.jpeg"}, {"/d/scan.tiff", "/d/scan.tiff"}, {"/d/PIC.JPEG", "/d/PIC.JPEG"},
                 {"/d/page.kel", "/d/page.kel"}, {"/d/page.v2", "/d/page.v2.jpg"}, {"/d/page", "/d/page"}};
    for (const auto& c : cases) EXPECT_EQ(WithTypeSuffix(SaveAsTypeFilter(), c.typed, "jpg"), c.written) << c.typed;
}

}  // namespace
}  // namespace vorn
