// Windows whose title bar offers no buttons. Minimised from its title bar, a
// modal dialog took the main window with it while the program waited for its
// answer; the dialogs close by their own buttons and keys, and the program
// shows and hides its tool windows itself.
#include <gtest/gtest.h>

#include "document/gui/dither_win.h"
#include "filters/gui/filter_channel_win.h"
#include "filters/gui/filter_gauss_win.h"
#include "filters/gui/filter_hsv_win.h"
#include "filters/gui/filter_level_win.h"
#include "filters/gui/filter_mosaic_win.h"
#include "filters/gui/filter_poster_win.h"
#include "filters/gui/filter_reduction_win.h"
#include "filters/gui/filter_tonecurve_win.h"
#include "layerpanels/gui/filler_property_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "program_forms_fixture.h"
#include "shell/gui/align_win.h"
#include "shell/gui/export_win.h"
#include "shell/gui/grid_set_win.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/rasterize_option_win.h"
#include "shell/gui/resize_win.h"
#include "shell/gui/select_extend_win.h"
#include "shell/gui/toolbar_win.h"
#include "toolpanels/gui/brush_design_win.h"
#include "toolpanels/gui/control_win.h"

namespace vorn {
namespace {

using TitleBarButtonsTest = ProgramFormsTest;

TEST_F(TitleBarButtonsTest, TitleOnlyWindowsOfferNoButtons)
{
    const TForm* forms[] = {FormObjectFiller,  FormFillerProperty,  FormDither,          FormToolbar,
                            FormAlign,         FormControl,         FormFilterLevel,     FormFilterHSV,
                            FormFilterChannel, FormFilterPoster,    FormFilterTonecurve, FormFilterGauss,
                            FormFilterMosaic,  FormFilterReduction, FormResize2,         FormSelectExtend,
                            FormGridSet,       FormPrintOut,        FormRasterizeOption, FormExport,
                            FormBrushDesign};
    for (const TForm* form : forms) {
        ASSERT_NE(form, nullptr);
        SCOPED_TRACE(form->Name);
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
            EXPECT_FALSE(flags & button) << button;
    }
}

}  // namespace
}  // namespace vorn
