/*
 * Builds the program's set of windows and takes it down again. CreateProgramForms installs the
 * shared services, registers the host objects through which the panels reach the shell, makes the
 * start windows and queues the dialogs. The queued dialogs are made later in one go, or at once if
 * the caller wants that, and FinishDialogs then connects them to the main window.
 * DestroyProgramForms goes the other way: windows first, then hosts, then the global pointers.
 */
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
#include "layerpanels/object_actions.h"
#include "layerpanels/object_window_host.h"
#include "platform/clipboard.h"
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
#include "shell/gui/english_captions.h"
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

// The registration calls take the addresses of these objects, so they live at file level and
// outlast the windows that call them.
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
    // Needs both MainForm, with its settings loaded, and FormScriptManage. That is why it runs
    // from FinishDialogs and not while the dialogs are still only queued.
    FormScriptManage->LoadSettings(MainForm->Config);
    // The callbacks capture nothing and look up MainForm when they are called. Choosing a script
    // only stores its path in the main window; the run callback below carries no path of its own.
    FormScriptManage->OnChooseScript = [](const std::string& path) { MainForm->ScriptFileName = path; };
    FormScriptManage->OnRunScript = [] {
        // The refresh comes after the script, so that the windows show what it has changed.
        MainForm->RunScript();
        MainForm->RefreshAfterCommand();
    };
}

// The text dialog reads its section from the settings the main window
// loaded.
void ConnectObjectDialogs()
{
    // Like the script manager, this needs the dialog itself and the main window's loaded settings.
    FormObjectText->LoadSettings(MainForm->Config);
}

// The dialogs, in the order they are made: shown only when asked for.
void MakeDialogsLater()
{
    // These calls only queue the forms; the pointers are not usable until the queue has been
    // worked off. A dialog added here also needs its line in DestroyProgramForms, or its pointer
    // would outlive the window.
    Application->CreateFormLater(AboutBox);
    Application->CreateFormLater(FormObjectProperty);
    Application->CreateFormLater(FormLayerProperty);
    Application->CreateFormLater(FormAnalyze);
    Application->CreateFormLater(FormBrushDesign);
    Application->CreateFormLater(FormObjectText);
    Application->CreateFormLater(FormObjectImg);
    Application->CreateFormLater(FormNew);
    Application->CreateFormLater(FormGridSet);
    Application->CreateFormLater(FormSelectMode);
    Application->CreateFormLater(FormCapture);
    Application->CreateFormLater(FormDither);
    Application->CreateFormLater(FormScriptAbout);
    Application->CreateFormLater(FormScriptManage);
    Application->CreateFormLater(FormScriptNew);
    Application->CreateFormLater(FormSelectExtend);
    Application->CreateFormLater(FormSelectRange);
    Application->CreateFormLater(FormFilterHSV);
    Application->CreateFormLater(FormFilterLevel);
    Application->CreateFormLater(FormFilterGauss);
    Application->CreateFormLater(FormFilterMosaic);
    Application->CreateFormLater(FormFilterPoster);
    Application->CreateFormLater(FormFillerProperty);
    Application->CreateFormLater(FormFilterBalance);
    Application->CreateFormLater(FormFilterChannel);
    Application->CreateFormLater(FormFilterTonecurve);
    Application->CreateFormLater(FormExport);
    Application->CreateFormLater(FormRasterizeOption);
    Application->CreateFormLater(FormPrintOut);
    Application->CreateFormLater(FormStrokeAnalyze);
    Application->CreateFormLater(FormMovie);
    Application->CreateFormLater(FormRot);
    Application->CreateFormLater(FormFilterReduction);
    Application->CreateFormLater(FormPaletteProp);
    Application->CreateFormLater(FormResize2);
    Application->CreateFormLater(FormResample);
    Application->CreateFormLater(FormTextureProperty);
    Application->CreateFormLater(FormLayerHalftone);
    Application->CreateFormLater(FormLayerSelect);
    Application->CreateFormLater(FormPSDOption);
    Application->CreateFormLater(FormMove);
    Application->CreateFormLater(FormZoom);
    Application->CreateFormLater(FormObjectAdd);
    Application->CreateFormLater(FormObjectAddPolygon);
    Application->CreateFormLater(FormFilterMotion);
    Application->CreateFormLater(FormFilterRadial);
    Application->CreateFormLater(FormFilterNoise);
    Application->CreateFormLater(FormFilterConcent);
    Application->CreateFormLater(FormFilterUni);
    Application->CreateFormLater(FormObjectComic);
    Application->CreateFormLater(FormSelectBorder);
}

// The dialogs just made take their settings and, after a switch to
// English at start, their English captions.
void FinishDialogs(const std::vector<TForm*>& made)
{
    // The settings are connected first and the captions replaced last, so the English captions are
    // laid over dialogs that are already set up.
    ConnectScriptManager();
    ConnectObjectDialogs();
    // Only the forms just made are passed on. The start windows get their language from the
    // finisher, FormLast.
    if (MainForm && MainForm->Settings.english) ApplyEnglishCaptions(made);
}

}  // namespace

// The order of the steps matters: services and hosts come before the first window, the main window
// before the others, and the finisher after all the windows it lays out.
void CreateProgramForms(TDialogTiming timing)
{
    Application->Title = "kelpad";
    SetAppTitle("kelpad");  // the caption of message boxes
    // Texts, picture codec and progress hooks are in place before any form is created, so a form
    // may use them while it is being made.
    InstallDocumentTexts();
    InstallDibPictureCodec();
    InstallProgressWindowHooks();
    // The hosts are registered ahead of the windows for the same reason: a panel that asks for its
    // host during creation finds it.
    SetProgramHost(&programHost);
    SetFilterHost(&filterHost);
    SetObjectWindowHost(&objectHost);
    // Cut objects stay marked only while their block is on the clipboard:
    // another program's copy takes it away, and the marks go with it.
    SetClipboardTakenHandler([] {
        // The host is looked up at each call and not captured, so the handler does nothing once
        // the host has been removed.
        if (IObjectWindowHost* objects = GetObjectWindowHost()) MarkCutObjects(*objects);
    });
    SetLayerWindowHost(&layerHost);
    SetToolWindowHost(&toolWindowHost);
    SetObjectFillerHost(&objectFillerHost);
    // The windows a person may see at start, then the finisher, which lays
    // them out and puts the language on them.
    Application->CreateForm(MainForm);
    // From here on the order of the calls is the order in which the windows come into being; each
    // may count on those above it, not on those below.
    Application->CreateForm(FormResource);
    Application->CreateForm(FormProgress);
    Application->CreateForm(FormNavi);
    Application->CreateForm(FormLayer);
    Application->CreateForm(FormObject);
    Application->CreateForm(FormColor);
    Application->CreateForm(FormPalette);
    Application->CreateForm(FormToolbar);
    Application->CreateForm(FormAlign);
    Application->CreateForm(FormControl);
    Application->CreateForm(FormBrush);
    // Has to follow the creation of FormBrush, because the page is built on that window's panel
    // and item. Placed any earlier it would find no brush window and return without installing the
    // page.
    InstallTexturePage();
    Application->CreateForm(FormBrushControl);
    Application->CreateForm(FormObjectFiller);
    // Last of the start windows, because it works on the others and needs them all to exist.
    Application->CreateForm(FormLast);
    // Set before the dialogs can be made. With kAtOnce they are made at the end of this function,
    // and without the handler they would miss their settings and captions.
    Application->OnLaterFormsMade = [](const std::vector<TForm*>& made) { FinishDialogs(made); };
    MakeDialogsLater();
    // With kAfterFirstFrame the queue is left to the application. Code that needs a dialog sooner
    // can call MakeLaterForms itself, as the program does before it opens a file handed over by a
    // second start.
    if (timing == TDialogTiming::kAtOnce) Application->MakeLaterForms();
}

// Ends with no window, host or handler left registered, so CreateProgramForms can start again from
// the same state.
void DestroyProgramForms()
{
    // The windows go while the hosts are still registered, so a window that calls its host as it
    // closes still reaches one.
    Application->DestroyForms();
    SetFilterHost(nullptr);
    // Removed before the object host, so a later change of the clipboard no longer leads into the
    // program's windows.
    SetClipboardTakenHandler(nullptr);
    SetObjectWindowHost(nullptr);
    SetLayerWindowHost(nullptr);
    SetToolWindowHost(nullptr);
    SetObjectFillerHost(nullptr);
    SetProgramHost(nullptr);
    // Other code tests these pointers to learn whether a window exists, as in FormObject &&
    // FormObject->Visible(). An address left over from a destroyed window would pass that test, so
    // each start window and each dialog is cleared here.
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
