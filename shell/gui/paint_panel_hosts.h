#pragma once
#include "layerpanels/gui/object_filler_win.h"

namespace vorn {

class CTexturePage;

// The object fill window's way to the object window it stands on.
class CShellObjectFillerHost : public IObjectFillerHost {
public:
    bool ObjectWindowVisible() override;
    const TForm* ObjectWindow() override;
};

// The texture library's page on the brush window.
void InstallTexturePage();
// The brush window's texture page when one is selected; null otherwise.
CTexturePage* ChosenTexturePage();

}  // namespace vorn
