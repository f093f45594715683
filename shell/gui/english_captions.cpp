/*
 * Puts the English texts on the application's windows by running a constant table from top to
 * bottom. Each row pairs a small function with its text; the function finds its window in the
 * given list by class, then sets a caption, a hint or a list of entries, or calls a method of the
 * window that composes its own text. A row whose window or control does not exist does nothing, so
 * the table can be run on a part of the windows. The replaced texts are not kept, so nothing here
 * can bring them back.
 */
#include "shell/gui/english_captions.h"

#include "layerpanels/gui/object_win.h"
#include "layerpanels/gui/layer_halftone_win.h"
#include "layerpanels/gui/layer_property_win.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_property_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/about_win.h"
#include "shell/gui/align_win.h"
#include "shell/gui/export_win.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/new_win.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/rasterize_option_win.h"
#include "shell/gui/resample_win.h"
#include "shell/gui/resize_win.h"
#include "shell/gui/rot_win.h"
#include "shell/gui/select_border_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/gui/zoom_win.h"
#include "layerpanels/gui/filler_property_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "platform/gui/page_control.h"
#include "shell/menu_states.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/texture_property_win.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/texture_library_page.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {

namespace {

// The windows the captions go on.
using TForms = std::vector<TForm*>;

// The window of a form class among the given ones, or null.
template <class TFormClass>
TFormClass* FindForm(const TForms& forms)
{
    // The first match in list order wins. With two windows of one class in the list, the second is
    // not reached by any row and keeps its texts, so such windows have to be passed in separate
    // calls.
    for (TForm* form : forms) {
        // The cast also accepts a window of a class derived from TFormClass, which matters when a
        // base class is asked for (see SetInheritedCaption). A null entry in the list casts to
        // null and is passed over.
        if (auto* found = dynamic_cast<TFormClass*>(form)) return found;
    }
    // Null is an ordinary result, not an error: the row functions test for it and leave their row
    // without effect.
    return nullptr;
}

// The form class that declares a member.
template <class TMember>
struct TDeclaringForm;
// Matches a pointer to member and takes the class out of its type. If TMainForm itself declares
// FileItem as a TMenuItem*, the type is TMenuItem* TMainForm::* and Type is TMainForm. A pointer
// to a member function matches too, with TValue as the function type, which is what Rebuild relies
// on. The general template has no body, so an argument that is not a pointer to member fails to
// compile.
template <class TFormClass, class TValue>
struct TDeclaringForm<TValue TFormClass::*> {
    using Type = TFormClass;
};

// Rows of the table. Each names its control by the member that holds it
// (a menu item, a label, a check box, a button), so a misspelt or removed
// control fails to compile instead of keeping its caption unnoticed.

template <auto Member>
void SetCaption(const TForms& forms, const char* text)
{
    // The window class is read from the member pointer's type, so a row names it once. That type
    // carries the class that declares the member, not necessarily the one written in the row; for
    // a member declared in a shared base class use SetInheritedCaption.
    auto* form = FindForm<typename TDeclaringForm<decltype(Member)>::Type>(forms);
    // Both pointers are tested: the window may be absent from the list, and a window that is there
    // may hold no control in this member. In either case the row is skipped and the rows after it
    // still run.
    if (form && form->*Member) (form->*Member)->Caption = text;
}

// An entry of an array of items, such as the Filter menu's.
template <auto Array, int Index>
void SetCaptionAt(const TForms& forms, const char* text)
{
    // Works as SetCaption does, with the array's declaring class as the window to find. The index
    // is a template argument, so it has to be a compile-time constant such as kFilterGauss, and it
    // must lie within the array, as it is not checked here.
    auto* form = FindForm<typename TDeclaringForm<decltype(Array)>::Type>(forms);
    // The inner brackets are required, because [] binds tighter than ->* and would otherwise be
    // applied to the member pointer itself. An entry that holds null is skipped like an absent
    // control.
    if (form && (form->*Array)[Index]) (form->*Array)[Index]->Caption = text;
}

// A control that a form has from a base class it shares with other forms:
// named by the form class and the base's member.
template <class TFormClass, auto Member>
void SetInheritedCaption(const TForms& forms, const char* text)
{
    // The class is given by the row because the member's type would name just the shared base.
    // With SetCaption, the rows for TFormResize2 and TFormResample would both search for a
    // TFormCanvasSize, both stop at whichever window comes first in the list, and leave the other
    // one's labels as they were.
    TFormClass* form = FindForm<TFormClass>(forms);
    // This compiles only when TFormClass derives from the class that declares the member, so a row
    // that pairs a form with a foreign member is caught at build time.
    if (form && form->*Member) (form->*Member)->Caption = text;
}

// Writes the Hint and leaves the Caption alone. The table uses it for the navigator's tool
// buttons, so a button that needed both texts would take two rows, one for each property.
template <auto Member>
void SetHint(const TForms& forms, const char* text)
{
    // Finds the window through the member's declaring class, under the same condition as
    // SetCaption: the class that declares the button must be the window's own, not a base shared
    // with another window in the list.
    auto* form = FindForm<typename TDeclaringForm<decltype(Member)>::Type>(forms);
    // A null window or a null button ends the row here without effect.
    if (form && form->*Member) (form->*Member)->Hint = text;
}

// Takes the class directly, since a window's own title has no member pointer to derive it from. A
// form without such a row, as TFormZoom, gets no title from this function; where a title is
// composed, the form's own method has to be named in a Rebuild row instead.
template <class TFormClass>
void SetWindowCaption(const TForms& forms, const char* text)
{
    // The window is declared inside the condition, so the assignment is reached only when one was
    // found. As with the other setters, the first window of the class in the list is the one that
    // changes.
    if (TFormClass* form = FindForm<TFormClass>(forms)) form->Caption = text;
}

// What a refilled combo box selects: the entry it had (the English lists
// match the Japanese ones entry by entry), the first, or none until its
// window selects one.
enum TRefillSelection { kKeepSelection, kSelectFirst, kSelectNone };

// A combo box's entries, one per line of the text.
template <auto Member, TRefillSelection Selection>
void SetItems(const TForms& forms, const char* text)
{
    // Member must point to a TComboBox pointer or to a pointer that converts to it; the next
    // statement fails to compile for other controls.
    auto* form = FindForm<typename TDeclaringForm<decltype(Member)>::Type>(forms);
    // An absent window and an absent combo box both end up as null here, so one test below covers
    // the two cases.
    TComboBox* combo = form ? form->*Member : nullptr;
    // Leaves before anything is cleared, so a row without its control has no side effect.
    if (!combo) return;
    // Has to be read before the list is emptied, because the index refers to entries that are
    // about to go. With nothing selected it is -1, and -1 is what is put back.
    const int kept = combo->ItemIndex;
    // The old entries go first, so that the list holds the English entries alone and an index
    // counts from the first of them.
    combo->Items->Clear();
    // The text is split at its line breaks: "Linear\nBezier" gives two entries, numbered 0 and 1.
    // The entries must stay in the order of those they replace, because a kept selection is
    // carried over by number and not by wording.
    combo->Items->SetText(text);
    // Set last, when the entries it refers to exist. With kKeepSelection, index 1 of
    // "Linear\nBezier" selects Bezier if the second entry was selected before. The select-border
    // row uses kSelectFirst and so shows Inside, and the rasterize row uses kSelectNone, which
    // leaves the box at -1. Both of these discard an earlier choice in the box, so kKeepSelection
    // is the one for a box whose choice must survive the switch.
    combo->ItemIndex = Selection == kKeepSelection ? kept : Selection == kSelectFirst ? 0 : -1;
}

// A window rebuilds a text it composes from interface texts.
template <auto Method>
void Rebuild(const TForms& forms, const char*)
{
    // The unnamed text parameter is there so that the function fits a table row; it is ignored.
    // The method is called through a pointer, so it must take no parameters, not even defaulted
    // ones, and an overloaded name cannot be used, as auto has no type to choose by. A method that
    // picks its words by the interface language gives English only if that language was set before
    // the table runs.
    if (auto* form = FindForm<typename TDeclaringForm<decltype(Method)>::Type>(forms)) (form->*Method)();
}

// The texture page's menu items, which the texture library adds to the
// brush window.
void SetTexturePageCaptions(const TForms& forms, const char*)
{
    // A plain function rather than a template, because the page is reached through a call on the
    // brush window and not through a member that a row could name.
    auto* form = FindForm<TFormBrush>(forms);
    // Three cases give null and skip the row: no brush window in the list, a brush window whose
    // TexturePage returns null, and a page of another class than CTexturePage. The brush window
    // can therefore be switched before its texture page has been added.
    if (auto* page = form ? dynamic_cast<CTexturePage*>(form->TexturePage()) : nullptr) {
        // The page is passed by reference, which the test above allows: it is not null at this
        // point.
        UseEnglishTexturePageCaptions(*page);
    }
}

// One step of the switch. Storing a plain function pointer lets rows of different kinds stand in
// one constant array, each template instance being an ordinary function with the same parameters.
// A new kind of row needs just another function with this signature, and the loop that runs the
// table stays as it is.
struct TCaptionRow {
    // Called once in each run of the table with the whole window list; finding the right window is
    // the function's own task, as is coping with its absence.
    void (*apply)(const TForms& forms, const char* text);
    // Points to a string literal in the table, which lives as long as the program.
    // SetTexturePageCaptions takes null as well. The functions that set a caption, a hint or
    // entries pass the pointer on without testing it, so their rows must have a text.
    const char* text;  // null for a rebuild
};

// The English caption table, form by form in the order the forms are made.
// A caption replaces the whole old one, shortcut texts appended at start-up
// included, so only captions with their own "\t..." show a shortcut.
const TCaptionRow kEnglishCaptions[] = {
    // The main window's menu bar.
    {SetCaption<&TMainForm::FileItem>, "&File"},
    {SetCaption<&TMainForm::EditItem>, "&Edit"},
    {SetCaption<&TMainForm::SelectItem>, "&Select"},
    {SetCaption<&TMainForm::FilterItem>, "Fil&ter"},
    {SetCaption<&TMainForm::ScriptItem>, "S&cript"},
    {SetCaption<&TMainForm::ViewItem>, "&View"},
    {SetCaption<&TMainForm::WindowItem>, "&Window"},
    {SetCaption<&TMainForm::HelpItem>, "&Help"},
    // File menu.
    {SetCaption<&TMainForm::FileNewItem>, "&New"},
    {SetCaption<&TMainForm::FileNewClipItem>, "&Create from Clipboard"},
    {SetCaption<&TMainForm::FileOpenItem>, "&Open"},
    {SetCaption<&TMainForm::FileRecentFileItem>, "Recent &Files"},
    {SetCaption<&TMainForm::FileRecentFolderItem>, "Recent Fol&ders"},
    {SetCaption<&TMainForm::FileSaveItem>, "&Save"},
    {SetCaption<&TMainForm::FileSaveAsItem>, "Save &As"},
    {SetCaption<&TMainForm::FileMovieItem>, "Recording &desktop"},
    {SetCaption<&TMainForm::FileMovieBeginItem>, "&Begin"},
    {SetCaption<&TMainForm::FileMovieEndItem>, "&End"},
    {SetCaption<&TMainForm::FileRasterItem>, "&Rasterlize"},
    {SetCaption<&TMainForm::FileRenderNewItem>, "Rasterlize As &New Image"},
    {SetCaption<&TMainForm::FilePrintSetItem>, "Pri&nter Setting"},
    {SetCaption<&TMainForm::FilePrintItem>, "&Print"},
    {SetCaption<&TMainForm::FileTwainItem>, "Import from &TWAIN32"},
    {SetCaption<&TMainForm::FileCaptureItem>, "Captur&e"},
    {SetCaption<&TMainForm::FileCaptureDesktopItem>, "From &Desktop (5 sec later)"},
    {SetCaption<&TMainForm::FileCaptureDeviceItem>, "From De&vice"},
    {SetCaption<&TMainForm::FileTabletItem>, "&Tablet Setting"},
    {SetCaption<&TMainForm::FileTabletInitItem>, "&Initialize Tablet"},
    {SetCaption<&TMainForm::FileTabletMode0Item>, "&Standard Mapping"},
    {SetCaption<&TMainForm::FileTabletMode1Item>, "&Primary Display Mapping"},
    {SetCaption<&TMainForm::FileTabletMouseItem>, "Use &Mouse Coordinates (for drawing pos correct)"},
    {SetCaption<&TMainForm::FileQuitItem>, "&Quit"},
    // Edit menu.
    {SetCaption<&TMainForm::EditUndoItem>, "&Undo"},
    {SetCaption<&TMainForm::EditRedoItem>, "&Redo"},
    {SetCaption<&TMainForm::EditCutItem>, "&Cut"},
    {SetCaption<&TMainForm::EditCopyItem>, "&Copy"},
    {SetCaption<&TMainForm::EditCopyCombinedItem>, "Copy/Com&bined"},
    {SetCaption<&TMainForm::EditPasteItem>, "&Paste"},
    {SetCaption<&TMainForm::EditFillItem>, "&Fill \tInsert"},
    {SetCaption<&TMainForm::EditFillTextureItem>, "Fill &Texture... \tShift + Insert"},
    {SetCaption<&TMainForm::EditClearItem>, "C&lear \tDelete"},
    {SetCaption<&TMainForm::EditSelectCutItem>, "Cut &Selected"},
    {SetCaption<&TMainForm::EditResampleItem>, "&Resolution"},
    {SetCaption<&TMainForm::EditResizeItem>, "Re&size"},
    {SetCaption<&TMainForm::EditRotateItem>, "R&otation"},
    {SetCaption<&TMainForm::EditRotateRightItem>, "Rotate &Right"},
    {SetCaption<&TMainForm::EditRotateLeftItem>, "Rotate &Left"},
    {SetCaption<&TMainForm::EditRotate180Item>, "Rotate &180"},
    {SetCaption<&TMainForm::EditRotateMirrorItem>, "&Mirror"},
    {SetCaption<&TMainForm::EditRotateUpsideItem>, "&Upside down"},
    {SetCaption<&TMainForm::EditRotateNItem>, "Rotate &Optional..."},
    // Select menu.
    {SetCaption<&TMainForm::SelectAllItem>, "&All"},
    {SetCaption<&TMainForm::SelectClearItem>, "&Clear"},
    {SetCaption<&TMainForm::SelectInverseItem>, "&Inverse"},
    {SetCaption<&TMainForm::SelectExtendItem>, "&Extend Region..."},
    {SetCaption<&TMainForm::SelectShrinkItem>, "&Shrink Region..."},
    {SetCaption<&TMainForm::SelectGaussItem>, "&Gauss Blur..."},
    {SetCaption<&TMainForm::SelectRectItem>, "&Rectangle"},
    {SetCaption<&TMainForm::SelectAntsItem>, "Show An&ts"},
    {SetCaption<&TMainForm::SelectColorItem>, "&Mask part's displayed in color"},
    {SetCaption<&TMainForm::SelectSettingItem>, "Settin&g..."},
    {SetCaption<&TMainForm::SelectBorderItem>, "Draw Selection's &Border..."},
    // Filter menu. Colour reduction has no English caption and keeps its own.
    {SetCaption<&TMainForm::FilterColorItem>, "&Color"},
    {SetCaption<&TMainForm::FilterBlurItem>, "&Blur"},
    {SetCaption<&TMainForm::FilterPixelItem>, "&Pixel"},
    {SetCaption<&TMainForm::FilterDrawItem>, "&Draw"},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterLevel>, "&Level correction..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterTonecurve>, "&Tonecurve..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterChannel>, "&Channel..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterHSV>, "&HSV..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterBalance>, "&Balance..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterPoster>, "&Posterization..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterGauss>, "&Gauss..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterMotion>, "&Motion..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterRadial>, "&Radial..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterMosaic>, "&Mosaic..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterNoise>, "&Noise..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterConcent>, "&Shu-chu Sen..."},
    {SetCaptionAt<&TMainForm::FilterItems, kFilterUni>, "&Uni Flash..."},
    // Script menu; the execute item takes the script's name when the menu opens.
    {SetCaption<&TMainForm::ScriptExecuteItem>, "&Execute"},
    {SetCaption<&TMainForm::ScriptSelectItem>, "&Select"},
    {SetCaption<&TMainForm::ScriptRecentItem>, "&Recent Files"},
    {SetCaption<&TMainForm::ScriptManageItem>, "Script &Manager"},
    {SetCaption<&TMainForm::ScriptIOItem>, "Enable &I/O Instruction"},
    {SetCaption<&TMainForm::ScriptProgressItem>, "Show &progress dialog"},
    {SetCaption<&TMainForm::ScriptAboutItem>, "&About"},
    // View menu; the zoom presets' submenu is the constant-rate item.
    {SetCaption<&TMainForm::ViewZoomInItem>, "Zoom &In"},
    {SetCaption<&TMainForm::ViewZoomOutItem>, "Zoom &Out"},
    {SetCaption<&TMainForm::ViewZoomItem>, "Set &Constant Rate"},
    {SetCaption<&TMainForm::ViewRulerItem>, "Show &Ruler"},
    {SetCaption<&TMainForm::ViewGridItem>, "&Grid"},
    {SetCaption<&TMainForm::ViewGridSetItem>, "G&rid Setting"},
    {SetCaption<&TMainForm::ViewPixelGridItem>, "Show &Pixel Grid"},
    {SetCaption<&TMainForm::ViewBrushsizeItem>, "Show &Brushsize"},
    {SetCaption<&TMainForm::ViewEmphasisItem>, "&Emphasis Active Layer"},
    {SetCaption<&TMainForm::ViewCheckerItem>, "Checker &Background"},
    {SetCaption<&TMainForm::ViewMirrorItem>, "&Mirror"},
    {SetCaption<&TMainForm::ViewRotEndItem>, "&Finish Rotaion\tNOCONVERT"},
    {SetCaption<&TMainForm::ViewAAItem>, "&AntiAliasing while rotation"},
    // Window menu; its hide item takes its caption as the menu opens.
    {SetCaption<&TMainForm::WindowNaviItem>, "&Navigator"},
    {SetCaption<&TMainForm::WindowLayerItem>, "&Layer"},
    {SetCaption<&TMainForm::WindowObjectItem>, "&Object/Information"},
    {SetCaption<&TMainForm::WindowBrushItem>, "&Brush/Texture"},
    {SetCaption<&TMainForm::WindowBrushControlItem>, "B&rush Control"},
    {SetCaption<&TMainForm::WindowColorItem>, "&Color"},
    {SetCaption<&TMainForm::WindowPaletteItem>, "&Palette"},
    {SetCaption<&TMainForm::WindowInitItem>, "&Initialize Position"},
    {SetCaption<&TMainForm::WindowPerformItem>, "Performance &Analyze"},
    {SetCaption<&TMainForm::WindowStrokeItem>, "&Stroke Analyze"},
    // Help menu; the two language items are set by the switch itself.
    {SetCaption<&TMainForm::HelpVersionItem>, "&Version"},
    {SetCaption<&TMainForm::HelpSaveLangItem>, "Save &Language Setting"},

    {SetWindowCaption<TFormNew>, "New Document"},
    {SetCaption<&TFormNew::LabelWidth>, "Width"},
    {SetCaption<&TFormNew::LabelHeight>, "Height"},
    {SetCaption<&TFormNew::LabelType>, "Format"},
    {SetCaption<&TFormNew::LabelLayer>, "Layer"},
    {SetCaption<&TFormNew::LabelReso>, "Reso"},
    {SetCaption<&TFormNew::LabelBG>, "BG"},
    {SetCaption<&TFormNew::LabelPreview>, "Preview"},
    {SetCaption<&TFormNew::LabelStyle>, "Style"},
    {SetCaption<&TFormNew::BitBtn1>, "OK"},
    {SetCaption<&TFormNew::BitBtn2>, "Cancel"},
    {SetCaption<&TFormNew::ButtonDelete>, "Delete Style"},
    {SetItems<&TFormNew::ComboBoxAlpha, kKeepSelection>, "Transparent\nColor"},
    {SetItems<&TFormNew::ComboBoxLayer, kKeepSelection>, "1bpp (Monochrome)\n8bpp (Grayscale)\n32bpp (Color)\nVector"},

    {SetWindowCaption<TFormColor>, "Color"},
    {SetWindowCaption<TFormPalette>, "Palette"},

    {SetWindowCaption<TFormLayer>, "Layer"},
    {SetCaption<&TFormLayer::LayerItem>, "&Layer"},
    {SetCaption<&TFormLayer::LayerAdd1Item>, "Add &1bpp Layer"},
    {SetCaption<&TFormLayer::LayerAdd8Item>, "Add &8bpp Layer"},
    {SetCaption<&TFormLayer::LayerAdd32Item>, "Add &32bpp Layer"},
    {SetCaption<&TFormLayer::LayerAddVectorItem>, "Add &Vector Layer"},
    {SetCaption<&TFormLayer::LayerCopyItem>, "&Copy"},
    {SetCaption<&TFormLayer::LayerPropertyItem>, "&Property"},
    {SetCaption<&TFormLayer::LayerDeleteItem>, "&Delete"},
    {SetCaption<&TFormLayer::LayerRasterItem>, "&Rasterize"},
    {SetCaption<&TFormLayer::EditItem>, "&Edit"},
    {SetCaption<&TFormLayer::EditCombineItem>, "&Combine Lower"},
    {SetCaption<&TFormLayer::EditZoomItem>, "&Stretch"},
    {SetCaption<&TFormLayer::EditRotateItem>, "&Rotate"},
    {SetCaption<&TFormLayer::EditRotateMirrorItem>, "&Mirror"},
    {SetCaption<&TFormLayer::EditRotateUpsideItem>, "&Upside Down"},
    {SetCaption<&TFormLayer::EditExtendItem>, "&Extend Region"},
    {SetCaption<&TFormLayer::EditShrinkItem>, "&Shrink Region"},
    {SetCaption<&TFormLayer::ConvertItem>, "&Convert"},
    {SetCaption<&TFormLayer::Convert1bppItem>, "To &1bpp Layer"},
    {SetCaption<&TFormLayer::Convert8bppItem>, "To &8bpp Layer"},
    {SetCaption<&TFormLayer::Convert32bppItem>, "To &32bpp Layer"},
    {SetCaption<&TFormLayer::ConvertAlphaItem>, "Remove &Transparency"},
    {SetCaption<&TFormLayer::ConvertBrightItem>, "&Bright/Transparency"},
    {SetCaption<&TFormLayer::CheckBoxProtect>, "Protect Alpha"},
    {SetCaption<&TFormLayer::CheckBoxLock>, "Locked"},
    {Rebuild<&TFormLayer::RefillModeList>, nullptr},
    // The rows tag each layer with its blend mode in the interface language.
    {Rebuild<&TFormLayer::RedrawList>, nullptr},

    {SetWindowCaption<TFormLayerProperty>, "Layer Property"},
    {SetCaption<&TFormLayerProperty::LabelName>, "Name"},
    {SetCaption<&TFormLayerProperty::LabelTrans>, "Opaque"},
    {SetCaption<&TFormLayerProperty::LabelOp>, "Operation"},
    {SetCaption<&TFormLayerProperty::LabelColor>, "Color"},
    {SetCaption<&TFormLayerProperty::LabelImage>, "Layer Image"},
    {SetCaption<&TFormLayerProperty::LabelHalftone>, "Halftoning"},
    {SetCaption<&TFormLayerProperty::LabelLine>, "Lines"},
    {SetCaption<&TFormLayerProperty::LabelAA>, "AntiAliasing"},
    {SetCaption<&TFormLayerProperty::CheckBoxHalftone>, "Apply"},
    {SetCaption<&TFormLayerProperty::BitBtnOk>, "OK"},
    {SetCaption<&TFormLayerProperty::BitBtnCancel>, "Cancel"},
    {SetItems<&TFormLayerProperty::ComboBoxMode, kKeepSelection>, "Normal\nMultiply\nAdd\nInverse"},
    {SetItems<&TFormLayerProperty::ComboBoxAA, kKeepSelection>, "Custom\nOn\nOff"},

    {SetWindowCaption<TFormLayerHalftone>, "Halftone Setting"},
    {SetCaption<&TFormLayerHalftone::LabelHalftone>, "Halftoning"},
    {SetCaption<&TFormLayerHalftone::CheckBoxHalftone>, "Apply"},
    {SetCaption<&TFormLayerHalftone::LabelLine>, "Lines"},
    {SetCaption<&TFormLayerHalftone::BitBtnOk>, "OK"},
    {SetCaption<&TFormLayerHalftone::BitBtnCancel>, "Cancel"},
    {SetWindowCaption<TFormObjectText>, "Text Object"},
    {SetCaption<&TFormObjectText::LabelFont>, "Font"},
    {SetCaption<&TFormObjectText::LabelSize>, "Size"},
    {SetCaption<&TFormObjectText::LabelUnit>, "Unit"},
    {SetCaption<&TFormObjectText::CheckBoxBold>, "Bold"},
    {SetCaption<&TFormObjectText::CheckBoxItalic>, "Italic"},
    {SetCaption<&TFormObjectText::CheckBoxUnder>, "Under"},
    {SetCaption<&TFormObjectText::CheckBoxStrike>, "Strike"},
    {SetCaption<&TFormObjectText::CheckBoxAA>, "AA"},
    {SetCaption<&TFormObjectText::CheckBoxColumn>, "Column"},
    {SetCaption<&TFormObjectText::LabelCharMargin>, "LM"},
    {SetCaption<&TFormObjectText::LabelLineMargin>, "CM"},
    {SetCaption<&TFormObjectText::LabelColor>, "Color"},
    {SetCaption<&TFormObjectText::LabelAlign>, "Text Align"},
    {SetCaption<&TFormObjectText::BitBtnOk>, "OK"},
    {SetCaption<&TFormObjectText::BitBtnCancel>, "Cancel"},
    {SetItems<&TFormObjectText::ComboBoxAlign, kKeepSelection>, "Left\nCenter\nRight"},

    {SetCaption<&TFormObjectProperty::LabelName>, "Name"},
    {SetCaption<&TFormObjectProperty::LabelOpaque>, "Opaque"},
    {SetCaption<&TFormObjectProperty::LabelColor>, "Color"},
    {SetCaption<&TFormObjectProperty::CheckBoxAA>, "AntiAliasing"},
    {SetCaption<&TFormObjectProperty::BitBtnOk>, "OK"},
    {SetCaption<&TFormObjectProperty::BitBtnCancel>, "Cancel"},

    {SetWindowCaption<TFormFillerProperty>, "Fill Setting"},
    {SetCaption<&TFormFillerProperty::TabSheetGrad>, "Gradation"},
    {SetCaption<&TFormFillerProperty::LabelGradType>, "Type"},
    {SetCaption<&TFormFillerProperty::LabelGradWrap>, "Wrap"},
    {SetCaption<&TFormFillerProperty::LabelGradFill>, "Fill"},
    {Rebuild<&TFormFillerProperty::UseEnglishItems>, nullptr},

    {SetWindowCaption<TFormObjectFiller>, "Object Fill"},
    // The rows name each fill's shape and wrap in the interface language.
    {Rebuild<&TFormObjectFiller::RedrawList>, nullptr},

    {SetWindowCaption<TFormControl>, "Tool Option"},
    {SetCaption<&TFormControl::LabelInterpolate>, "Interp-"},
    {SetCaption<&TFormControl::LabelRedraw>, "Correct"},
    {SetCaption<&TFormControl::CheckBoxBrushPress>, "UsePressure"},
    {SetCaption<&TFormControl::CheckBoxBrushAA>, "AntiAliasing"},
    {SetCaption<&TFormControl::CheckBoxBrushDither>, "Dither"},
    {SetCaption<&TFormControl::CheckBoxErasePressureSize>, "Pressure Width"},
    {SetCaption<&TFormControl::CheckBoxErasePressureTrans>, "Pressure Opaque"},
    {SetCaption<&TFormControl::CheckBoxEraseFade>, "Soft Edge"},
    {SetCaption<&TFormControl::CheckBoxEraseDither>, "Dither"},
    {SetCaption<&TFormControl::LabelFillAlpha>, "Alpha"},
    {SetCaption<&TFormControl::LabelFillWidth>, "Width"},
    {SetCaption<&TFormControl::CheckBoxFillAA>, "AntiAlising"},
    {SetCaption<&TFormControl::CheckBoxFillRound>, "Round"},
    {SetCaption<&TFormControl::LabelFillRoundRate>, "Ratio"},
    {SetCaption<&TFormControl::CheckBoxFillOddEven>, "Odd-Even"},
    {SetCaption<&TFormControl::CheckBoxFillAspect>, "Fixed Aspect"},
    {SetCaption<&TFormControl::CheckBoxFillCenter>, "Center"},
    {SetCaption<&TFormControl::LabelStampType>, "Type"},
    {SetCaption<&TFormControl::LabelGradType>, "Type"},
    {SetCaption<&TFormControl::LabelGradWrap>, "Wrap"},
    {SetCaption<&TFormControl::LabelGradFill>, "Fill"},
    {SetCaption<&TFormControl::LabelNoToolOption>, "No tool options"},
    {SetCaption<&TFormControl::LabelRefWand>, "Ref"},
    {SetCaption<&TFormControl::LabelRefBucket>, "Ref"},
    {SetCaption<&TFormControl::LabelThreWand>, "Thre"},
    {SetCaption<&TFormControl::LabelThreBucket>, "Thre"},
    {SetCaption<&TFormControl::CheckBoxSelectAA>, "AntiAliasing"},
    {SetCaption<&TFormControl::CheckBoxSelectRound>, "Round"},
    {SetCaption<&TFormControl::LabelSelectRoundRate>, "Ratio"},
    {SetCaption<&TFormControl::CheckBoxSelectOddEven>, "Odd-Even"},
    {SetCaption<&TFormControl::CheckBoxSelectAspect>, "Fixed Aspect"},
    {SetCaption<&TFormControl::CheckBoxSelectCenter>, "Center"},
    {SetCaption<&TFormControl::RadioButtonVertex>, "Move Vertex"},
    {SetCaption<&TFormControl::RadioButtonAdd>, "(+) Add Vertex"},
    {SetCaption<&TFormControl::RadioButtonDelete>, "(-) Delete Vertex"},
    {SetCaption<&TFormControl::RadioButtonPick>, "Transform Line"},
    {SetCaption<&TFormControl::RadioButtonWidth>, "Control Stroke Width"},
    {SetItems<&TFormControl::ComboBoxBrushInt, kKeepSelection>, "Linear\nBezier"},
    {SetItems<&TFormControl::ComboBoxBrushCorrect, kKeepSelection>, "None\nWeak\nNormal\nStrong"},
    {SetItems<&TFormControl::ComboBoxStamp, kKeepSelection>, "Solid\nSmooth\nDither"},
    {SetItems<&TFormControl::ComboBoxGradType, kKeepSelection>, "Linear\nCircle\nCircle2"},
    {SetItems<&TFormControl::ComboBoxGradWrap, kKeepSelection>, "Clamp\nRepeat\nMirror"},
    {SetItems<&TFormControl::ComboBoxGradFill, kKeepSelection>, "Fore to BG\nFore Color"},
    {SetItems<&TFormControl::ComboBoxWandType, kKeepSelection>, "Combined Image\nActive Layer"},
    {SetItems<&TFormControl::ComboBoxBucketType, kKeepSelection>, "Combined Image\nActive Layer"},

    {SetWindowCaption<TFormAlign>, "Snap Setting"},
    {SetCaption<&TFormAlign::LabelShape>, "Shape"},
    {SetCaption<&TFormAlign::LabelBrush>, "Brush"},
    {Rebuild<&TFormAlign::FitStatusTexts>, nullptr},
    {Rebuild<&TFormAlign::UpdateStatus>, nullptr},

    {Rebuild<&TFormObject::UseEnglishCaptions>, nullptr},

    {SetWindowCaption<TFormBrushControl>, "Brush Control"},
    {Rebuild<&TFormBrushControl::RefreshStatus>, nullptr},

    {SetCaption<&TFormBrush::BrushItem>, "Brush"},
    {SetCaption<&TFormBrush::BrushAddItem>, "&Add"},
    {SetCaption<&TFormBrush::BrushCopyItem>, "&Copy"},
    {SetCaption<&TFormBrush::BrushDeleteItem>, "&Delete"},
    {SetCaption<&TFormBrush::BrushPropertyItem>, "&Property"},
    {SetCaption<&TFormBrush::TextureItem>, "Texture"},
    {SetTexturePageCaptions, nullptr},
    {Rebuild<&TFormBrush::TitlePage>, nullptr},

    {SetWindowCaption<TFormToolbar>, "Tools"},
    {Rebuild<&TFormToolbar::PaintButtons>, nullptr},
    {Rebuild<&TFormToolbar::UpdateToolLabel>, nullptr},

    {SetWindowCaption<TFormNavi>, "Navigator"},
    {SetHint<&TFormNavi::ToolButtonZoomIn>, "Zoom In"},
    {SetHint<&TFormNavi::ToolButtonZoomOut>, "Zoom Out"},
    {SetHint<&TFormNavi::ToolButtonZoomDefault>, "Clear Zoom"},
    {SetHint<&TFormNavi::ToolButtonLeft>, "Rotate Left"},
    {SetHint<&TFormNavi::ToolButtonRight>, "Rotate Right"},
    {SetHint<&TFormNavi::ToolButtonFlip>, "Reverse"},
    {SetHint<&TFormNavi::ToolButtonDefault>, "Clear Rotate/Reverse"},

    {SetInheritedCaption<TFormResize2, &TFormCanvasSize::LabelWidth>, "Width"},
    {SetInheritedCaption<TFormResize2, &TFormCanvasSize::LabelHeight>, "Height"},
    {SetInheritedCaption<TFormResize2, &TFormCanvasSize::CheckBoxAspect>, "Fix aspect"},
    {SetCaption<&TFormResize2::LabelDatums>, "Datums"},

    {SetInheritedCaption<TFormResample, &TFormCanvasSize::LabelWidth>, "Width"},
    {SetInheritedCaption<TFormResample, &TFormCanvasSize::LabelHeight>, "Height"},
    {SetInheritedCaption<TFormResample, &TFormCanvasSize::CheckBoxAspect>, "Fix aspect"},

    {SetWindowCaption<TFormRasterizeOption>, "Rasterize Option"},
    {SetCaption<&TFormRasterizeOption::LabelDepth>, "Depth"},
    {SetCaption<&TFormRasterizeOption::CheckBoxColor>, "Ignore 1/8bpp layer's color"},
    {SetCaption<&TFormRasterizeOption::CheckBoxHalftone>, "Ignore halftone info"},
    {SetCaption<&TFormRasterizeOption::BitBtn1>, "OK"},
    {SetCaption<&TFormRasterizeOption::BitBtn2>, "Cancel"},
    {SetItems<&TFormRasterizeOption::ComboBoxBpp, kSelectNone>, "32bpp (Color)\n8bpp (Grayscale)"},

    {SetWindowCaption<TFormExport>, "Export Option"},
    {SetCaption<&TFormExport::CheckBoxAlpha>, "Keep Transparency (TGA/PNG)"},
    {SetCaption<&TFormExport::LabelJpeg>, "JPEG Quality"},
    {SetCaption<&TFormExport::BitBtn1>, "OK"},
    {SetCaption<&TFormExport::BitBtn2>, "Cancel"},

    {SetWindowCaption<TAboutBox>, "Version"},

    {SetWindowCaption<TFormRot>, "Rotate Optional"},
    {SetCaption<&TFormRot::LabelRot>, "Angle"},
    {SetCaption<&TFormRot::LabelDeg>, "Deg"},
    {SetCaption<&TFormRot::CheckBoxClock>, "Clockwise"},
    {SetCaption<&TFormRot::CheckBoxAA>, "High Quality"},

    {SetWindowCaption<TFormProgress>, "Processing..."},
    {SetCaption<&TFormProgress::BitBtnCancel>, "Cancel"},

    {SetWindowCaption<TFormPrintOut>, "Print Option"},
    {SetCaption<&TFormPrintOut::LabelName>, "Printer"},
    {SetCaption<&TFormPrintOut::LabelReso>, "Resolution"},
    {SetCaption<&TFormPrintOut::LabelSize>, "Size"},
    {SetCaption<&TFormPrintOut::LabelMargin>, "Margin"},
    {SetCaption<&TFormPrintOut::LabelNum>, "Size"},
    {SetCaption<&TFormPrintOut::LabelPos>, "Position"},
    {SetCaption<&TFormPrintOut::LabelPaperWidth>, "Width"},
    {SetCaption<&TFormPrintOut::LabelPaperHeight>, "Height"},
    {SetCaption<&TFormPrintOut::LabelMarginWidth>, "Width"},
    {SetCaption<&TFormPrintOut::LabelMarginHeight>, "Height"},
    {SetCaption<&TFormPrintOut::BitBtnOk>, "OK"},
    {SetCaption<&TFormPrintOut::BitBtnCancel>, "Cancel"},
    {SetItems<&TFormPrintOut::ComboBoxPos, kKeepSelection>, "Top Left\nCenter"},

    {SetWindowCaption<TFormTextureProperty>, "Paste Texture"},
    {SetCaption<&TFormTextureProperty::GroupBox>, "Option"},
    {SetCaption<&TFormTextureProperty::LabelDensity>, "Dens"},
    {SetCaption<&TFormTextureProperty::LabelHue>, "Hue"},
    {SetCaption<&TFormTextureProperty::LabelZoom>, "Zoom"},
    {SetCaption<&TFormTextureProperty::LabelBai>, "time(s)"},
    {SetCaption<&TFormTextureProperty::LabelAngle>, "Angle"},
    {SetCaption<&TFormTextureProperty::ButtonReset>, "Reset"},
    {SetCaption<&TFormTextureProperty::BitBtnOk>, "Paste"},
    {SetCaption<&TFormTextureProperty::BitBtnCancel>, "Cancel"},

    {SetCaption<&TFormZoom::CheckBox>, "Keep Aspect"},
    {SetCaption<&TFormZoom::BitBtnOk>, "OK"},
    {SetCaption<&TFormZoom::BitBtnCancel>, "Cancel"},

    {SetCaption<&TFormSelectBorder::BitBtnOk>, "OK"},
    {SetCaption<&TFormSelectBorder::BitBtnCancel>, "Cancel"},
    {SetItems<&TFormSelectBorder::ComboBox, kSelectFirst>, "Inside\nOutside\nBorder"},
};

}  // namespace

// Switches the windows that exist at the moment of the call. A window made afterwards is not
// touched by this run; passing it to the overload below gives it its texts.
void ApplyEnglishCaptions()
{
    // Without an application object there is no window list, and the call does nothing. Otherwise
    // the argument selects the overload that takes a list, so this is not a recursion.
    if (Application) ApplyEnglishCaptions(Application->Forms());
}

// Runs the whole table whatever the list holds: rows for windows that are not in it are skipped,
// and a window whose class has no row comes out unchanged. An empty list is allowed and changes
// nothing. The pointers must be valid or null, as FindForm examines the object behind each one it
// visits.
void ApplyEnglishCaptions(const std::vector<TForm*>& forms)
{
    // A named object, so that it lasts until the function returns and covers the whole loop; an
    // unnamed temporary would be gone before the first row.
    CWait wait;
    // Table order counts where one row builds on another: a row that composes text belongs after
    // the rows whose results it uses, and of two rows for one control the later one wins. A second
    // run writes the same captions again and keeps the kKeepSelection choices, but it resets the
    // boxes filled with kSelectFirst or kSelectNone once more.
    for (const TCaptionRow& row : kEnglishCaptions) row.apply(forms, row.text);
}

}  // namespace vorn
