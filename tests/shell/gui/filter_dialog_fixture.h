#pragma once
#include <functional>
#include <string>

#include "document/manga_engine.h"
#include "platform/gui/menus.h"
#include "platform/modal_script.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/menu_states.h"

namespace vorn {

// A document window for the Filter menu's commands, filled pixel by pixel.
class FilterDialogTest : public ProgramFormsTest {
public:
    static constexpr int kWidth = 200, kHeight = 150;
    TMDIChild* child = nullptr;

    // A new document of the kind whose layer takes `colour` (32-bit) or
    // `ink` (8-bit) at each pixel.
    void OpenFilled(uint8_t kind, const std::function<TBpp32(int x, int y)>& colour,
                    const std::function<uint8_t(int x, int y)>& ink)
    {
        child = NewDocument(kWidth, kHeight, kind);
        ASSERT_NE(child, nullptr);
        CMangaLayer& layer = Layer();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (kind == kLayer32) layer.image32.SetPixel(x, y, colour(x, y));
                if (kind == kLayer8) layer.image8.SetPixel(x, y, ink(x, y));
            }
    }
    CMangaLayer& Layer() { return *child->Engine->GetActiveLayer(); }
    std::string TopLabel() { return child->Undo.CanUndo() ? child->Undo.GetUndoRecord()->label : ""; }
    // Opens the Filter menu and clicks the item when it is enabled.
    bool ClickFilter(TFilterItem item)
    {
        MainForm->FilterItem->Click();
        if (!MainForm->FilterItems[item]->Enabled()) return false;
        MainForm->FilterItems[item]->Click();
        return true;
    }
};

}  // namespace vorn
