#include "shell/gui/program_forms.h"

#include "document/gui/dither_win.h"
#include "filters/gui/filter_balance_win.h"
#include "filters/gui/filter_channel_win.h"
#include "filters/gui/filter_concent_win.h"
#include "filters/gui/filter_gauss_win.h"
#include "filters/gui/filter_hsv_win.h"
#include "filters/gui/filter_level_win.h"
#include "filters/gui/filter_mosaic_win.h"
#include "filters/gui/filter_motion_win.h"
#include "filters/gui/filter_noise_win.h"
#include "filters/gui/filter_poster_win.h"
#include "filters/gui/filter_radial_win.h"
#include "filters/gui/filter_reduction_win.h"
#include "filters/gui/filter_tonecurve_win.h"
#include "filters/gui/filter_uni_win.h"
#include "foundation/dib_picture.h"
#include "imageio/gui/psd_option_win.h"
#include "layerpanels/gui/filler_property_win.h"
#include "layerpanels/gui/layer_halftone_win.h"
#include "layerpanels/gui/layer_property_win.h"
#include "layerpanels/gui/layer_select_win.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_add_polygon_win.h"
#include "layerpanels/gui/object_add_win.h"
#include "layerpanels/gui/object_comic_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_img_win.h"
#include "layerpanels/gui/object_property_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/application.h"
#include "platform/system_hooks.h"
#include "script/gui/script_about_win.h"
#include "script/gui/script_manage_win.h"
#include "script/gui/script_new_win.h"
#include "shell/gui/about_win.h"
#include "shell/gui/align_win.h"
#include "shell/gui/analyze_win.h"
#include "shell/gui/capture_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/export_win.h"
#include "shell/gui/grid_set_win.h"
#include "shell/gui/last_win.h"
#include "shell/gui/main.h"
#include "shell/gui/move_win.h"
#include "shell/gui/movie_win.h"
#include "shell/gui/new_win.h"
#include "shell/gui/paint_panel_hosts.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/rasterize_option_win.h"
#include "shell/gui/resample_win.h"
#include "shell/gui/resize_win.h"
#include "shell/gui/resource_win.h"
#include "shell/gui/rot_win.h"
#include "shell/gui/select_border_win.h"
#include "shell/gui/select_extend_win.h"
#include "shell/gui/select_mode_win.h"
#include "shell/gui/select_range_win.h"
#include "shell/gui/shell_filter_host.h"
#include "shell/gui/shell_layer_host.h"
#include "shell/gui/shell_object_host.h"
#include "shell/gui/shell_program_host.h"
#include "shell/gui/shell_tool_window_host.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/gui/zoom_win.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_design_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_prop_win.h"
#include "toolpanels/gui/palette_win.h"
#include "toolpanels/gui/texture_property_win.h"

namespace vorn {

namespace {

CShellProgramHost programHost;
CShellFilterHost filterHost;
CShellObjectHost objectHost;
CShellLayerHost layerHost;
CShellToolWindowHost toolWindowHost;
CShellObjectFillerHost objectFillerHost;

// The script manager reads its section from the settings the main window
// loaded, and runs scripts through the main window.
void ConnectScriptManager()
{
    FormScriptManage->LoadSettings(MainForm->Config);
    FormScriptManage->OnChooseScript = [](const std::string& path) { MainForm->ScriptFileName = path; };
    FormScriptManage->OnRunScript = [] {
        MainForm->RunScript();
        MainForm->RefreshAfterCommand();
    };
}

// The text dialog reads its section from the settings the main window
// loaded.
void ConnectObjectDialogs()
{
    FormObjectText->LoadSettings(MainForm->Config);
}

}  // namespace

void CreateProgramForms()
{
    Application->Title = "kelpad";
    SetAppTitle("kelpad");  // the caption of message boxes
    InstallDocumentTexts();
    InstallDibPictureCodec();
    InstallProgressWindowHooks();
    SetProgramHost(&programHost);
    SetFilterHost(&filterHost);
    SetObjectWindowHost(&objectHost);
    SetLayerWindowHost(&layerHost);
    SetToolWindowHost(&toolWindowHost);
    SetObjectFillerHost(&objectFillerHost);
    Application->CreateForm(MainForm);
    Application->CreateForm(FormResource);
    Application->CreateForm(FormProgress);
    Application->CreateForm(AboutBox);
    Application->CreateForm(FormNavi);
    Application->CreateForm(FormLayer);
    Application->CreateForm(FormObject);
    Application->CreateForm(FormColor);
    Application->CreateForm(FormPalette);
    Application->CreateForm(FormToolbar);
    Application->CreateForm(FormAlign);
    Application->CreateForm(FormControl);
    Application->CreateForm(FormBrush);
    InstallTexturePage();
    Application->CreateForm(FormBrushControl);
    Application->CreateForm(FormObjectProperty);
    Application->CreateForm(FormLayerProperty);
    Application->CreateForm(FormAnalyze);
    Application->CreateForm(FormBrushDesign);
    Application->CreateForm(FormObjectText);
    Application->CreateForm(FormObjectImg);
    Application->CreateForm(FormNew);
    Application->CreateForm(FormGridSet);
    Application->CreateForm(FormSelectMode);
    Application->CreateForm(FormCapture);
    Application->CreateForm(FormDither);
    Application->CreateForm(FormScriptAbout);
    Application->CreateForm(FormScriptManage);
    Application->CreateForm(FormScriptNew);
    ConnectScriptManager();
    ConnectObjectDialogs();
    Application->CreateForm(FormSelectExtend);
    Application->CreateForm(FormSelectRange);
    Application->CreateForm(FormFilterHSV);
    Application->CreateForm(FormFilterLevel);
    Application->CreateForm(FormFilterGauss);
    Application->CreateForm(FormFilterMosaic);
    Application->CreateForm(FormFilterPoster);
    Application->CreateForm(FormFillerProperty);
    Application->CreateForm(FormFilterBalance);
    Application->CreateForm(FormFilterChannel);
    Application->CreateForm(FormFilterTonecurve);
    Application->CreateForm(FormExport);
    Application->CreateForm(FormRasterizeOption);
    Application->CreateForm(FormPrintOut);
    Application->CreateForm(FormStrokeAnalyze);
    Application->CreateForm(FormObjectFiller);
    Application->CreateForm(FormMovie);
    Application->CreateForm(FormRot);
    Application->CreateForm(FormFilterReduction);
    Application->CreateForm(FormPaletteProp);
    Application->CreateForm(FormResize2);
    Application->CreateForm(FormResample);
    Application->CreateForm(FormTextureProperty);
    Application->CreateForm(FormLayerHalftone);
    Application->CreateForm(FormLayerSelect);
    Application->CreateForm(FormPSDOption);
    Application->CreateForm(FormMove);
    Application->CreateForm(FormZoom);
    Application->CreateForm(FormObjectAdd);
    Application->CreateForm(FormObjectAddPolygon);
    Application->CreateForm(FormFilterMotion);
    Application->CreateForm(FormFilterRadial);
    Application->CreateForm(FormFilterNoise);
    Application->CreateForm(FormFilterConcent);
    Application->CreateForm(FormFilterUni);
    Application->CreateForm(FormObjectComic);
    Application->CreateForm(FormSelectBorder);
    Application->CreateForm(FormLast);
}

void DestroyProgramForms()
{
    Application->DestroyForms();
    SetFilterHost(nullptr);
    SetObjectWindowHost(nullptr);
    SetLayerWindowHost(nullptr);
    SetToolWindowHost(nullptr);
    SetObjectFillerHost(nullptr);
    SetProgramHost(nullptr);
    MainForm = nullptr;
    FormObject = nullptr;
    FormDither = nullptr;
    FormResource = nullptr;
    FormProgress = nullptr;
    AboutBox = nullptr;
    FormNavi = nullptr;
    FormPalette = nullptr;
    FormPaletteProp = nullptr;
    FormControl = nullptr;
    FormColor = nullptr;
    FormToolbar = nullptr;
    FormAlign = nullptr;
    FormLayer = nullptr;
    FormLayerProperty = nullptr;
    FormLayerHalftone = nullptr;
    FormLayerSelect = nullptr;
    FormBrush = nullptr;
    FormBrushControl = nullptr;
    FormBrushDesign = nullptr;
    FormObjectProperty = nullptr;
    FormObjectText = nullptr;
    FormObjectImg = nullptr;
    FormObjectAdd = nullptr;
    FormObjectAddPolygon = nullptr;
    FormObjectComic = nullptr;
    FormAnalyze = nullptr;
    FormNew = nullptr;
    FormGridSet = nullptr;
    FormSelectMode = nullptr;
    FormCapture = nullptr;
    FormSelectExtend = nullptr;
    FormSelectRange = nullptr;
    FormFilterHSV = nullptr;
    FormFilterLevel = nullptr;
    FormFilterGauss = nullptr;
    FormFilterMosaic = nullptr;
    FormFilterReduction = nullptr;
    FormFilterMotion = nullptr;
    FormFilterRadial = nullptr;
    FormFilterNoise = nullptr;
    FormFilterConcent = nullptr;
    FormFilterUni = nullptr;
    FormFilterPoster = nullptr;
    FormFilterBalance = nullptr;
    FormFilterChannel = nullptr;
    FormFilterTonecurve = nullptr;
    FormExport = nullptr;
    FormRasterizeOption = nullptr;
    FormPrintOut = nullptr;
    FormStrokeAnalyze = nullptr;
    FormObjectFiller = nullptr;
    FormFillerProperty = nullptr;
    FormMovie = nullptr;
    FormRot = nullptr;
    FormResize2 = nullptr;
    FormResample = nullptr;
    FormPSDOption = nullptr;
    FormTextureProperty = nullptr;
    FormMove = nullptr;
    FormZoom = nullptr;
    FormSelectBorder = nullptr;
    FormScriptAbout = nullptr;
    FormScriptManage = nullptr;
    FormScriptNew = nullptr;
    FormLast = nullptr;
}

}  // namespace vorn
