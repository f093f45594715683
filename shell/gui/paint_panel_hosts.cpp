/*
 * Lets the texture page and the object fill window reach the brush and object windows through
 * small host classes. The window pointers are tested at each call, so without a window the calls
 * do nothing or return null or false.
 */
#include "shell/gui/paint_panel_hosts.h"

#include "layerpanels/gui/object_win.h"
#include "platform/gui/application.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/texture_library_page.h"

namespace vorn {

namespace {

// The texture page's way to the brush window that holds it.
class CShellTexturePageHost : public ITexturePageHost {
public:
    void RedrawOwner() override
    {
        if (FormBrush) FormBrush->FormResize(FormBrush);
    }
    void PumpMessages() override { Application->ProcessMessages(); }
};

}  // namespace

bool CShellObjectFillerHost::ObjectWindowVisible()
{
    return FormObject && FormObject->Visible();
}

const TForm* CShellObjectFillerHost::ObjectWindow()
{
    return FormObject;
}

void InstallTexturePage()
{
    // Static, because the page calls back through this host long after the function has returned.
    static CShellTexturePageHost host;
    if (!FormBrush) return;
    FormBrush->SetTexturePage(
        std::make_unique<CTexturePage>(FormBrush, FormBrush->PanelTexture, FormBrush->TextureItem, host));
}

CTexturePage* ChosenTexturePage()
{
    // The cast gives null for another kind of page, and a page whose library is not selected
    // counts as none.
    auto* page = FormBrush ? dynamic_cast<CTexturePage*>(FormBrush->TexturePage()) : nullptr;
    return page && page->library.Selected() ? page : nullptr;
}

}  // namespace vorn
