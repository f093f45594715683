/*
 * Shows the options of the current tool and hands them to the tool settings. The constructor
 * builds one panel per TToolPanel value; FormCreate then attaches the helpers, restores the stored
 * options and makes the preview buffers, and ShowToolPanel shows the panel that suits the tool
 * state. The controls themselves hold the options, and a timer copies them into the tool settings,
 * so a plain check box or list needs no handler for that. Fill opacity and the path sub-tool are
 * written at once by their own handlers. SavePlacement stores part of the options for ReadSettings
 * to restore.
 */
#include "toolpanels/gui/control_win.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRect>

#include <cmath>
#include <cstdlib>

#include "brush/fill_style.h"
#include "brush/gradient_preview.h"
#include "brush/manga_control.h"
#include "document/manga_engine.h"
#include "foundation/config_file.h"
#include "foundation/numeric.h"
#include "foundation/xml_access.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/screens.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/gui/timer.h"
#include "toolpanels/gui/tool_window_host.h"
#include "toolpanels/stamp_preview.h"
#include "view/gui/tool_window_place.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"
#include "view/tool_state.h"

namespace vorn {

TFormControl* FormControl = nullptr;

namespace {

constexpr const char* kSection = "ControlWindow";
constexpr int kStampPreviewSize = 50, kGradPreviewSize = 45;
constexpr TBpp32 kCheckerGrey = 0xFFD0D0D0;

constexpr int kPanelMargin = 4;  // right of a panel's widest check box

// Panel sizes (client areas), by TToolPanel.
constexpr int kPanelSizes[kToolPanelCount][2] = {
    {177, 105}, {133, 93}, {161, 89}, {129, 37}, {185, 129}, {181, 65},
    {197, 85},  {185, 81}, {181, 65}, {181, 113}, {173, 33},
};

// The box is a fixed 40 x 14; a longer caption needs its Width set afterwards, as for LabelTool.
TLabel* AddLabel(TWinControl* parent, int x, int y, const char* caption)
{
    auto* label = new TLabel(parent);
    label->SetBounds(x, y, 40, 14);
    label->Caption = caption;
    return label;
}

// The width of 120 is a start value: FitPanelWidth widens the box when its caption needs more.
TCheckBox* AddCheck(TWinControl* parent, int x, int y, const char* caption, bool checked)
{
    auto* box = new TCheckBox(parent);
    box->SetBounds(x, y, 120, 17);
    box->Caption = caption;
    box->Checked = checked;
    return box;
}

// The items come as one text split at line breaks. Their order matters, because the index itself
// goes to the tool settings and, for the stored lists, into the configuration. An index of -1
// selects none.
TComboBox* AddList(TWinControl* parent, int x, int y, int w, const char* items, int index,
                   TComboBoxStyle style = csDropDownList)
{
    auto* combo = new TComboBox(parent, style);
    combo->SetBounds(x, y, w, 21);
    combo->Items->SetText(items);
    combo->ItemIndex = index;
    return combo;
}

// Returns the edit and hands the arrows back through upDown. The range is set before the position,
// which is held to it.
TEdit* AddNumber(TWinControl* parent, int x, int y, int w, TUpDown*& upDown, int minimum, int maximum, int position)
{
    auto* edit = new TEdit(parent);
    edit->SetBounds(x, y, w, 21);
    upDown = new TUpDown(parent);
    upDown->Min = minimum;
    upDown->Max = maximum;
    upDown->Associate = edit;
    upDown->Position = position;
    return edit;
}

// The options the shape fills and the shape selections share, laid out from
// a top edge: antialiasing, centre, aspect, even-odd and rounding with its
// rate list and arrows. A chosen or stepped rate turns rounding on; a typed
// one is the arrows' position (held to 0..100).
struct TShapeOptions {
    TCheckBox *aa, *center, *aspect, *oddEven, *round;
    TLabel *rateLabel, *percent;
    TComboBox* rate;
    // Holds the rate that CopyToToolSettings reads; the list's text is kept in step with it by the
    // handlers below.
    TUpDown* rateUpDown;
};

TShapeOptions AddShapeOptions(TPanel* panel, int top)
{
    TShapeOptions o;
    o.aa = AddCheck(panel, 8, top, "アンチエイリアシング", true);
    o.center = AddCheck(panel, 8, top + 18, "中央", false);
    o.aspect = AddCheck(panel, 90, top + 18, "縦横比固定", false);
    o.oddEven = AddCheck(panel, 8, top + 36, "奇偶規則", false);
    o.round = AddCheck(panel, 90, top + 36, "丸める", false);
    o.rateLabel = AddLabel(panel, 8, top + 58, "曲率");
    // The one editable list here: no entry is selected and the start text is set by hand.
    o.rate = AddList(panel, 48, top + 54, 50, "100\n80\n60\n40\n20", -1, csDropDown);
    o.rate->Text = "100";
    // These arrows have no associated edit, so the handlers below carry the number between them
    // and the list.
    o.rateUpDown = new TUpDown(panel);
    o.rateUpDown->Min = 0;
    o.rateUpDown->Max = 100;
    o.rateUpDown->Increment = 5;
    o.rateUpDown->Position = 100;
    o.rateUpDown->SetBounds(100, top + 54, 17, 21);
    o.percent = AddLabel(panel, 120, top + 58, "%");
    // The handlers capture these pointers by value, because o is a local that is gone when they
    // run.
    TComboBox* rate = o.rate;
    TUpDown* upDown = o.rateUpDown;
    TCheckBox* round = o.round;
    rate->OnSelect = [rate, upDown, round](TObject*) {
        // The entries are plain numbers, so choosing "80" sets the position to 80.
        upDown->Position = std::atoi(rate->Text().c_str());
        round->Checked = true;
    };
    rate->OnChange = [rate, upDown](TObject*) {
        bool ok = !rate->Text().empty();
        const int32_t typed = StringToIntOrZero(rate->Text(), &ok);
        // A text that does not read as a number leaves the last position in force, so the rate
        // stays usable while the user is typing.
        if (ok) upDown->Position = typed;
    };
    upDown->OnChanging = [round](TObject*) { round->Checked = true; };
    // Writes the stepped number back, since the list's text does not follow the arrows by itself.
    upDown->OnClick = [rate, upDown](TObject*) { rate->Text = std::to_string(upDown->Position()); };
    return o;
}

// The reference list and threshold of the bucket and the magic wand.
void AddReferenceOptions(TPanel* panel, TLabel*& refLabel, TComboBox*& type, TLabel*& thresholdLabel, TEdit*& threshold,
                         TUpDown*& thresholdUpDown)
{
    refLabel = AddLabel(panel, 8, 8, "参照");
    // Entry 0 is the merged image and entry 1 the active layer, for the bucket and the wand alike;
    // the two panels differ just in the variables filled.
    type = AddList(panel, 48, 4, 130, "統合画像\nアクティブレイヤー", 0);
    thresholdLabel = AddLabel(panel, 8, 36, "閾値");
    threshold = AddNumber(panel, 48, 32, 40, thresholdUpDown, 1, 255, 16);
}

// Can be null, so the callers below test it before use.
CMangaControl* ToolSettings()
{
    return ProgramHost().ToolSettings();
}

// Null is possible here as well: the brush panel is then shown and a sub-tool choice does nothing.
TMangaToolState* Tools()
{
    return ProgramHost().ToolState();
}

}  // namespace

TFormControl::TFormControl() : TForm(fsStayOnTop)
{
    Name = "FormControl";
    Caption = "ツールオプション";
    BorderStyle = bsToolWindow;
    BorderIcons = false;
    LabelTool = AddLabel(this, 36, 8, "");
    LabelTool->Width = 140;
    // The panels must exist before the Build methods, which place their controls through Panels.
    // They start hidden; ShowPanel brings one of them up.
    for (int i = 0; i < kToolPanelCount; ++i) {
        Panels[i] = new TPanel(this);
        Panels[i]->BevelOuter = bvNone;
        Panels[i]->SetBounds(0, kTopStrip, kPanelSizes[i][0], kPanelSizes[i][1]);
        Panels[i]->Visible = false;
    }
    BuildBrushPanels();
    BuildShapePanels();
    BuildOtherPanels();
    // Made after the panels, because its handler reads their controls.
    TimerUpdate = new TTimer(this);
    TimerUpdate->Interval = kUpdateMs;
    TimerUpdate->OnTimer = Handler(this, &TFormControl::TimerUpdateTimer);
    OnCreate = Handler(this, &TFormControl::FormCreate);
    OnClose = Handler(this, &TFormControl::FormClose);
    OnPaint = Handler(this, &TFormControl::FormPaint);
    // Keys go on to the program, so that its shortcuts work while this window has the focus.
    OnKeyDown = [](TObject*, uint16_t& key, TShiftState) { ProgramHost().ForwardKeyDown(key); };
    OnKeyUp = [](TObject*, uint16_t& key, TShiftState) { ProgramHost().ForwardKeyUp(key); };
}

void TFormControl::BuildBrushPanels()
{
    TPanel* brush = Panels[kPanelBrush];
    LabelInterpolate = AddLabel(brush, 8, 8, "補完");
    ComboBoxBrushInt = AddList(brush, 56, 4, 114, "線形補完\nベジェ補完", 0);
    LabelRedraw = AddLabel(brush, 8, 32, "補正");
    LabelRedraw->Hint = "(C)";
    // Room for the English captions.
    LabelInterpolate->Width = 46;
    LabelRedraw->Width = 46;
    // The four entries give the indexes 0 to 3, which StepBrushCorrection goes through in a
    // circle.
    ComboBoxBrushCorrect = AddList(brush, 56, 28, 114, "なし\n手ぶれ補正・弱\n手ぶれ補正・中\n手ぶれ補正・強", 0);
    ComboBoxBrushCorrect->Hint = "(C)";
    CheckBoxBrushPress = AddCheck(brush, 8, 52, "筆圧適用", true);
    CheckBoxBrushAA = AddCheck(brush, 8, 68, "AntiAliasing", true);
    CheckBoxBrushAA->Hint = "アンチエイリアシングを適用します";
    CheckBoxBrushDither = AddCheck(brush, 8, 84, "ディザ合成", false);

    TPanel* erase = Panels[kPanelErase];
    CheckBoxErasePressureSize = AddCheck(erase, 8, 4, "筆圧サイズ", true);
    CheckBoxErasePressureTrans = AddCheck(erase, 8, 24, "筆圧透明度", false);
    CheckBoxEraseFade = AddCheck(erase, 8, 44, "ソフトエッジ", false);
    CheckBoxEraseDither = AddCheck(erase, 8, 64, "ディザ合成", false);

    TPanel* stamp = Panels[kPanelStamp];
    LabelStampType = AddLabel(stamp, 8, 8, "タイプ");
    ComboBoxStamp = AddList(stamp, 48, 4, 105, "ソリッド\nなめらか\nディザ合成", 1);
    PaintBoxStamp = new TPaintBox(stamp);
    PaintBoxStamp->SetBounds(8, 32, kStampPreviewSize, kStampPreviewSize);
    PaintBoxStamp2 = new TPaintBox(stamp);
    PaintBoxStamp2->SetBounds(64, 32, kStampPreviewSize, kStampPreviewSize);

    TPanel* dot = Panels[kPanelDot];
    EditDot = AddNumber(dot, 8, 8, 40, UpDownDot, 1, 3, 1);
    LabelDot = AddLabel(dot, 72, 12, "pixel");
    // Called last, because the arrows and the label are captured as they are now, and the label's
    // caption names the field in the message.
    WatchTypedNumber(EditDot, UpDownDot, LabelDot);
}

void TFormControl::WatchTypedNumber(TEdit* edit, TUpDown* upDown, TLabel* label)
{
    // The edit holds its number to the arrows' range; the status bar says
    // when a typed one was not taken as it stands, until the arrows give the
    // edit a number again.
    TakeTypedText(edit, [this, edit, upDown, label] {
        // Caption and range are read when the text is typed, so a caption changed later is the one
        // that appears.
        ReportTyped(TypedNumberMessage(label->Caption(), edit->Text(), upDown->Min(), upDown->Max()));
    });
    // This takes the arrows' click handler. The opacity arrows need theirs to set the opacity, so
    // BuildShapePanels wires them separately.
    upDown->OnClick = [this](TObject*) { ReportTyped(""); };
}

void TFormControl::BuildShapePanels()
{
    TPanel* fill = Panels[kPanelFill];
    LabelFillAlpha = AddLabel(fill, 8, 8, "濃度");
    PaintBoxFillAlpha = new TPaintBox(fill);
    PaintBoxFillAlpha->SetBounds(44, 6, 73, 18);
    EditFillAlpha = AddNumber(fill, 118, 4, 36, UpDownFillAlpha, 1, 100, 100);
    AddLabel(fill, 172, 8, "%");
    // With a top of 30 the check box rows stand at 30, 48 and 66 and the rate list at 84. The list
    // is 21 high and ends at 105, just above the line width at 106.
    const TShapeOptions fillOptions = AddShapeOptions(fill, 30);
    CheckBoxFillAA = fillOptions.aa;
    CheckBoxFillCenter = fillOptions.center;
    CheckBoxFillAspect = fillOptions.aspect;
    CheckBoxFillOddEven = fillOptions.oddEven;
    CheckBoxFillRound = fillOptions.round;
    LabelFillRoundRate = fillOptions.rateLabel;
    ComboBoxFillRound = fillOptions.rate;
    UpDownFillRound = fillOptions.rateUpDown;
    LabelFillRoundPercent = fillOptions.percent;
    LabelFillWidth = AddLabel(fill, 8, 110, "線幅");
    EditFillWidth = new TEdit(fill);
    EditFillWidth->SetBounds(48, 106, 50, 21);
    ComboBoxFillWidth = AddList(fill, 100, 106, 60, "pixel\ncm\ninch", 0);

    AddReferenceOptions(Panels[kPanelBucket], LabelRefBucket, ComboBoxBucketType, LabelThreBucket, EditBucketThre,
                        UpDownBucketThre);
    AddReferenceOptions(Panels[kPanelWand], LabelRefWand, ComboBoxWandType, LabelThreWand, EditWandThre, UpDownWandThre);

    // The same block from a top of 4: rows at 4, 22 and 40, and the rate list at 58.
    const TShapeOptions selectOptions = AddShapeOptions(Panels[kPanelSelect], 4);
    CheckBoxSelectAA = selectOptions.aa;
    CheckBoxSelectCenter = selectOptions.center;
    CheckBoxSelectAspect = selectOptions.aspect;
    CheckBoxSelectOddEven = selectOptions.oddEven;
    CheckBoxSelectRound = selectOptions.round;
    LabelSelectRoundRate = selectOptions.rateLabel;
    ComboBoxSelectRound = selectOptions.rate;
    UpDownSelectRound = selectOptions.rateUpDown;

    // Opacity is written to the tool settings by these handlers, as the timer's copy leaves it
    // out.
    TakeTypedText(EditFillAlpha, [this] { EditFillAlphaKeyUp(); });
    UpDownFillAlpha->OnClick = Handler(this, &TFormControl::UpDownFillAlphaClick);
    PaintBoxFillAlpha->OnMouseDown = Handler(this, &TFormControl::PaintBoxFillAlphaMouseDown);
    PaintBoxFillAlpha->OnMouseMove = Handler(this, &TFormControl::PaintBoxFillAlphaMouseMove);
    PaintBoxFillAlpha->OnMouseUp = Handler(this, &TFormControl::PaintBoxFillAlphaMouseUp);
    PaintBoxFillAlpha->OnPaint = [this](TObject*) { PaintFillAlpha(); };
    TakeTypedText(EditFillWidth, [this] {
        // The message is made from the text as typed, before ApplyLineWidth takes the width from
        // it.
        ReportTyped(TypedWidthMessage(LabelFillWidth->Caption(), EditFillWidth->Text()));
        ApplyLineWidth();
    });
    WatchTypedNumber(EditBucketThre, UpDownBucketThre, LabelThreBucket);
    WatchTypedNumber(EditWandThre, UpDownWandThre, LabelThreWand);
    // The unit's choice writes the stored width into the edit again.
    ComboBoxFillWidth->OnSelect = [this](TObject*) {
        // The resolution is read at the moment of the choice, because it links the units: at 350
        // dpi one inch is 350 pixels.
        lineWidth.UnitXChanged(CurrentDpi());
        // The edit now holds a number written by the program, so a message about the typed one no
        // longer applies.
        ReportTyped("");
    };
}

void TFormControl::BuildOtherPanels()
{
    TPanel* grad = Panels[kPanelGrad];
    LabelGradType = AddLabel(grad, 8, 8, "形状");
    ComboBoxGradType = AddList(grad, 48, 4, 100, "線形\n円形 \n円形２", 0);
    LabelGradWrap = AddLabel(grad, 8, 32, "ラップ");
    ComboBoxGradWrap = AddList(grad, 48, 28, 100, "クランプ\n繰り返し\nミラー", 0);
    LabelGradFill = AddLabel(grad, 8, 56, "塗り");
    ComboBoxGradFill = AddList(grad, 48, 52, 100, "前景～背景色\n前景色のみ", 0);
    PaintBoxGrad = new TPaintBox(grad);
    PaintBoxGrad->SetBounds(146, 6, kGradPreviewSize, kGradPreviewSize);
    // The preview is drawn from the lists themselves, so it follows a choice at once without
    // waiting for the timer's copy.
    for (TComboBox* combo : {ComboBoxGradType, ComboBoxGradWrap, ComboBoxGradFill})
        combo->OnSelect = [this](TObject*) { UpdatePreviews(); };

    TPanel* path = Panels[kPanelPath];
    const char* const captions[] = {"頂点の操作", "(+) 頂点の追加", "(-) 頂点の削除", "線の変形", "ストロークの太さ調整"};
    // The order gives the sub-tool numbers: vertex 0, add 1, delete 2, pick 3 and width 4. It must
    // match the captions above.
    TRadioButton** const radios[] = {&RadioButtonVertex, &RadioButtonAdd, &RadioButtonDelete, &RadioButtonPick,
                                     &RadioButtonWidth};
    for (int i = 0; i < 5; ++i) {
        auto* radio = new TRadioButton(path);
        radio->SetBounds(8, 4 + i * 21, 165, 19);
        radio->Caption = captions[i];
        *radios[i] = radio;
    }
    RadioButtonAdd->Hint = "+Shift";
    RadioButtonDelete->Hint = "+Control";
    // Checked before the handlers are bound: the start changes no tool.
    RadioButtonVertex->Checked = true;
    for (int i = 0; i < 5; ++i) {
        // Each handler gets its own copy of the number, since it runs after the loop has ended;
        // the delete button passes 2.
        const uint8_t sub = static_cast<uint8_t>(i);
        (*radios[i])->OnClick = [this, sub](TObject*) { ChooseSubTool(sub); };
    }

    LabelNoToolOption = AddLabel(Panels[kPanelNone], 8, 10, "ツール設定はありません");
    LabelNoToolOption->Width = 160;
}

// Order matters here: the line width helper is attached before ReadSettings feeds a stored width
// through it, and the stored options are in place before ShowToolPanel sizes the window to the
// chosen panel.
void TFormControl::FormCreate(TObject*)
{
    // The list has to hold exactly kHookCount boxes: more would not compile, and fewer would leave
    // null pointers for the loop to attach.
    TCheckBox* const hooked[kHookCount] = {CheckBoxBrushPress,         CheckBoxBrushAA,  CheckBoxBrushDither,
                                           CheckBoxErasePressureSize, CheckBoxErasePressureTrans,
                                           CheckBoxEraseFade,          CheckBoxEraseDither, CheckBoxSelectAA,
                                           CheckBoxSelectOddEven,      CheckBoxFillAA,   CheckBoxFillOddEven,
                                           CheckBoxFillRound};
    for (int i = 0; i < kHookCount; ++i) hooks[i].Attach(this, hooked[i]);
    lineWidth.Attach(EditFillWidth, ComboBoxFillWidth, nullptr, nullptr);
    // The start width in pixels, which stands unless ReadSettings finds a stored width above 0.
    lineWidth.SetX(kUnitPixel, kDefaultLineWidth, kDefaultDpi);
    // The slider lies over its paint box, which passes its own coordinates.
    fillAlphaBar.SetBounds(0, 0, PaintBoxFillAlpha->Width(), PaintBoxFillAlpha->Height());
    fillAlphaBar.SetRange(0, 100);
    // The slider's single value, reached as index 0 from here on; it starts at 100 like the edit
    // beside it.
    fillAlphaBar.AddValue(100);
    // A provisional size taken from the brush panel, so that placing the window has one to work
    // with; ShowToolPanel sets the final size.
    ClientWidth = kPanelSizes[kPanelBrush][0];
    ClientHeight = kPanelSizes[kPanelBrush][1] + kTopStrip;
    const CConfigFile* config = ProgramHost().Config();
    // The null test comes first, so that a missing configuration ends in the default placement as
    // well.
    if (!config || !LoadToolWindowState(*this, *config, kSection, TPlaceSize::kNone, wantVisible)) ResetPlacement();
    ReadSettings();
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(stampPreview.Create(kStampPreviewSize, kStampPreviewSize));
    static_cast<void>(stampPreview2.Create(kStampPreviewSize, kStampPreviewSize));
    static_cast<void>(gradPreview.Create(kGradPreviewSize, kGradPreviewSize));
    ShowToolPanel();
    PaintToolIcon();
}

namespace {

// A stored option of the right kind into its control; anything else leaves
// the control as it is.
void ReadCheck(const CConfigFile& config, const char* key, TCheckBox* box)
{
    bool value = false;
    if (config.GetBool(kSection, key, value)) box->Checked = value;
}

// An index outside the list is ignored: with four entries 0 to 3 are taken, while -1 or 4 leaves
// the present choice.
void ReadIndex(const CConfigFile& config, const char* key, TComboBox* combo)
{
    int32_t value = 0;
    if (config.GetNum(kSection, key, value) && value >= 0 && value < combo->Items->Count()) combo->ItemIndex = value;
}

// No range test is needed, because the arrows hold the position to their own range: a stored
// threshold of 300 ends as 255.
void ReadPosition(const CConfigFile& config, const char* key, TUpDown* upDown)
{
    int32_t value = 0;
    if (config.GetNum(kSection, key, value)) upDown->Position = value;
}

}  // namespace

// The keys have to match those SavePlacement writes. Options that are not stored, such as brush
// pressure, dithering, rounding and fill opacity, keep the values the constructor gave them.
void TFormControl::ReadSettings()
{
    const CConfigFile* config = ProgramHost().Config();
    if (!config) return;
    ReadCheck(*config, "FillAA", CheckBoxFillAA);
    ReadPosition(*config, "FillBucketThreshold", UpDownBucketThre);
    ReadIndex(*config, "FillBucketType", ComboBoxBucketType);
    int32_t width = 0;
    // A stored width takes the same way as a typed one, through the edit, so that lineWidth and
    // the text agree. A value of 0 or less is passed over.
    if (config->GetNum(kSection, "FillWidth", width) && width > 0) {
        EditFillWidth->Text = std::to_string(width);
        ApplyLineWidth();
    }
    ReadCheck(*config, "FillOddEven", CheckBoxFillOddEven);
    ReadCheck(*config, "SelectAA", CheckBoxSelectAA);
    ReadCheck(*config, "SelectOddEven", CheckBoxSelectOddEven);
    ReadPosition(*config, "SelectWandThreshold", UpDownWandThre);
    ReadIndex(*config, "SelectWandType", ComboBoxWandType);
    ReadIndex(*config, "GradType", ComboBoxGradType);
    ReadIndex(*config, "GradWrap", ComboBoxGradWrap);
    ReadIndex(*config, "GradFill", ComboBoxGradFill);
    ReadCheck(*config, "BrushAA", CheckBoxBrushAA);
    ReadIndex(*config, "BrushInterpolate", ComboBoxBrushInt);
    ReadIndex(*config, "BrushCorrection", ComboBoxBrushCorrect);
    ReadPosition(*config, "BrushDot", UpDownDot);
    ReadIndex(*config, "BrushStamp", ComboBoxStamp);
    ReadCheck(*config, "ErasePressureSize", CheckBoxErasePressureSize);
    ReadCheck(*config, "ErasePressureTrans", CheckBoxErasePressureTrans);
    ReadCheck(*config, "EraseSoftEdge", CheckBoxEraseFade);
}

void TFormControl::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (!config) return;
    StoreToolWindowState(*this, *config, kSection, TPlaceSize::kNone, wantVisible);
    config->SetBool(kSection, "BrushAA", CheckBoxBrushAA->Checked());
    config->SetNum(kSection, "BrushInterpolate", ComboBoxBrushInt->ItemIndex());
    config->SetNum(kSection, "BrushCorrection", ComboBoxBrushCorrect->ItemIndex());
    config->SetNum(kSection, "BrushDot", UpDownDot->Position());
    config->SetNum(kSection, "BrushStamp", ComboBoxStamp->ItemIndex());
    config->SetBool(kSection, "ErasePressureSize", CheckBoxErasePressureSize->Checked());
    config->SetBool(kSection, "ErasePressureTrans", CheckBoxErasePressureTrans->Checked());
    config->SetBool(kSection, "EraseSoftEdge", CheckBoxEraseFade->Checked());
    config->SetBool(kSection, "FillAA", CheckBoxFillAA->Checked());
    // The width is stored as a whole number: 2.7 becomes 2, and a width below 1 becomes 0, which
    // ReadSettings passes over in favour of the start width.
    config->SetNum(kSection, "FillWidth", TruncateToInt32(lineWidth.ValueX));
    config->SetBool(kSection, "FillOddEven", CheckBoxFillOddEven->Checked());
    config->SetNum(kSection, "FillBucketThreshold", UpDownBucketThre->Position());
    config->SetNum(kSection, "FillBucketType", ComboBoxBucketType->ItemIndex());
    config->SetBool(kSection, "SelectAA", CheckBoxSelectAA->Checked());
    config->SetBool(kSection, "SelectOddEven", CheckBoxSelectOddEven->Checked());
    config->SetNum(kSection, "SelectWandThreshold", UpDownWandThre->Position());
    config->SetNum(kSection, "SelectWandType", ComboBoxWandType->ItemIndex());
    config->SetNum(kSection, "GradType", ComboBoxGradType->ItemIndex());
    config->SetNum(kSection, "GradWrap", ComboBoxGradWrap->ItemIndex());
    config->SetNum(kSection, "GradFill", ComboBoxGradFill->ItemIndex());
}

void TFormControl::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    // Directly below the snap window, left edges aligned.
    IToolWindowHost* host = GetToolWindowHost();
    const NRECT snap = host ? host->NeighbourBounds(IToolWindowHost::kSnapWindow) : NRECT();
    // A snap window at 20, 100 with a height of 150 puts this one at 20, 250, its size unchanged.
    // With no host or an empty rectangle it stays where it is.
    if (!snap.IsEmpty()) SetBounds(snap.x, snap.y + snap.height, Width(), Height());
}

// Records the user's wish for SavePlacement to store; the close action is left as the form passes
// it in.
void TFormControl::FormClose(TObject*, TCloseAction&) { wantVisible = false; }

// Previews and icon are painted straight onto window surfaces, so an exposure has to paint them
// again.
void TFormControl::FormPaint(TObject*)
{
    UpdatePreviews();
    PaintToolIcon();
}

// Without a tool state the brush panel serves as the default.
void TFormControl::ShowToolPanel()
{
    const TMangaToolState* tools = Tools();
    ShowPanel(tools ? ChooseToolPanel(*tools) : kPanelBrush);
}

void TFormControl::ShowPanel(TToolPanel index)
{
    // Hiding and disabling them all first leaves a single panel active, whichever was shown
    // before.
    for (TPanel* panel : Panels) {
        panel->Visible = false;
        panel->Enabled = false;
    }
    // UpdatePreviews goes by this index and paints just the previews of the visible panel.
    shown_ = index;
    TPanel& panel = *Panels[index];
    panel.Enabled = true;
    panel.Visible = true;
    const int width = FitPanelWidth(index);
    panel.Width = width;
    ClientWidth = width;
    // The height comes from the table, plus the strip above the panel that holds the tool's icon
    // and name.
    ClientHeight = kPanelSizes[index][1] + kTopStrip;
}

int TFormControl::FitPanelWidth(TToolPanel index)
{
    // As wide as the panel's longest check box needs in the interface
    // language, and as the caption needs in the title bar.
    TPanel& panel = *Panels[index];
    // The table's width is the lower limit; captions and lists can only raise it.
    int width = kPanelSizes[index][0];
    for (QCheckBox* box : panel.findChildren<QCheckBox*>()) {
        // Measuring also resizes the box, and boxes only grow here: one widened for a long caption
        // keeps that width when the caption gets shorter.
        if (box->sizeHint().width() > box->width()) box->resize(box->sizeHint().width(), box->height());
        // A box at 90 that is 120 wide asks for 90 + 120 + 4 = 214, so it widens a panel whose
        // table width is 197.
        width = std::max(width, box->x() + box->width() + kPanelMargin);
    }
    for (QComboBox* list : panel.findChildren<QComboBox*>())
        width = std::max(width, list->x() + list->width() + kPanelMargin);
    // The title's width counts the whole window, so the frame is taken off to compare client
    // widths: a title needing 230 with a frame of 8 asks for 222.
    return std::max(width, TitleFitWidth() - std::max(Width() - ClientWidth(), 0));
}

// Finds an outer size that fits whichever panel is shown. Width and height are maximised
// separately, so the result may belong to no single panel. Measuring goes through FitPanelWidth
// and so widens check boxes of hidden panels too.
QSize TFormControl::LargestSize()
{
    // A default QSize is -1 by -1, so the first panel's size replaces it.
    QSize client;
    for (int i = 0; i < kToolPanelCount; ++i)
        client = client.expandedTo(QSize(FitPanelWidth(static_cast<TToolPanel>(i)), kPanelSizes[i][1] + kTopStrip));
    return client + QSize(std::max(Width() - ClientWidth(), 0), std::max(Height() - ClientHeight(), 0));
}

void TFormControl::UpdateOptionEnables()
{
    const TMangaToolState* tools = Tools();
    if (!tools) return;
    const TShapeOptionEnables e = ShapeOptionEnables(*tools);
    // For a tool without shape options the controls keep the state they had.
    if (!e.applies) return;
    if (tools->category == kToolFill) {
        // The list type is spelled out because the controls are of different classes, from which
        // no common type would be deduced.
        for (TControl* c : std::initializer_list<TControl*>{LabelFillWidth, EditFillWidth, ComboBoxFillWidth})
            c->Enabled = e.lineWidth;
        for (TControl* c : std::initializer_list<TControl*>{CheckBoxFillRound, ComboBoxFillRound, UpDownFillRound,
                                                            LabelFillRoundRate, LabelFillRoundPercent})
            c->Enabled = e.rounding;
        CheckBoxFillAspect->Enabled = e.aspectCenter;
        CheckBoxFillCenter->Enabled = e.aspectCenter;
        CheckBoxFillOddEven->Enabled = e.oddEven;
        CheckBoxFillAA->Enabled = true;
    } else {
        // Whatever is not the fill tool but has shape options is treated as a selection. The
        // antialiasing box is left alone.
        CheckBoxSelectOddEven->Enabled = e.oddEven;
        CheckBoxSelectAspect->Enabled = e.aspectCenter;
        CheckBoxSelectCenter->Enabled = e.aspectCenter;
        for (TControl* c : std::initializer_list<TControl*>{CheckBoxSelectRound, ComboBoxSelectRound, UpDownSelectRound})
            c->Enabled = e.rounding;
    }
}

// Takes care of the panels with something to draw; for the others it does nothing.
void TFormControl::UpdatePreviews()
{
    if (shown_ == kPanelFill) PaintFillAlpha();
    if (shown_ == kPanelStamp) PaintStampPreviews();
    if (shown_ == kPanelGrad) PaintGradientPreview();
}

int TFormControl::CurrentDpi() const
{
    CMangaEvent* controller = ProgramHost().ActiveController();
    const CMangaEngine* document = controller ? controller->Document() : nullptr;
    // No document, or one without a positive resolution, gives the default, which keeps a zero out
    // of the width conversions.
    return document && document->dpi > 0 ? document->dpi : kDefaultDpi;
}

// The common step for typed and restored widths: lineWidth reads the edit and keeps the result in
// ValueX, which is what the timer copies and SavePlacement stores.
void TFormControl::ApplyLineWidth()
{
    lineWidth.EditXChanged(CurrentDpi());
}

void TFormControl::PaintToolIcon()
{
    // Until the icon has pixels, nothing is drawn.
    if (toolIcon.pixels) toolIcon.PaintToWindow(Surface(), 4, 4);
}

// The copy runs one way, from the controls to the settings, so a value written to one of these
// fields elsewhere lasts until the next timer tick. To change such an option, change its control.
void TFormControl::CopyToToolSettings(CMangaControl& c)
{
    c.brushAntialias = CheckBoxBrushAA->Checked();
    c.pressure = CheckBoxBrushPress->Checked();
    c.brushDither = CheckBoxBrushDither->Checked();
    c.eraserDither = CheckBoxEraseDither->Checked();
    c.interpolation = ComboBoxBrushInt->ItemIndex();
    c.stabiliser = ComboBoxBrushCorrect->ItemIndex();
    c.dotSize = UpDownDot->Position();
    c.stampType = ComboBoxStamp->ItemIndex();
    c.fillAntialias = CheckBoxFillAA->Checked();
    c.fillCenter = CheckBoxFillCenter->Checked();
    c.fillLineWidth = lineWidth.ValueX;
    c.fillOddEven = CheckBoxFillOddEven->Checked();
    c.fillAspect = CheckBoxFillAspect->Checked();
    c.fillRounding = CheckBoxFillRound->Checked();
    // The arrows count percent and the settings take a fraction: 80 becomes 0.8.
    c.fillRoundingRate = UpDownFillRound->Position() * 0.01;
    c.bucketReference = ComboBoxBucketType->ItemIndex();
    c.bucketThreshold = UpDownBucketThre->Position();
    // The index fits a byte: the gradient lists start at entry 0, and ReadIndex refuses a stored
    // index outside the list.
    c.gradientType = static_cast<uint8_t>(ComboBoxGradType->ItemIndex());
    c.gradientWrap = static_cast<uint8_t>(ComboBoxGradWrap->ItemIndex());
    c.gradientColors = static_cast<uint8_t>(ComboBoxGradFill->ItemIndex());
    c.selectAntialias = CheckBoxSelectAA->Checked();
    c.selectCenter = CheckBoxSelectCenter->Checked();
    c.wandReference = ComboBoxWandType->ItemIndex();
    c.wandThreshold = UpDownWandThre->Position();
    c.selectOddEven = CheckBoxSelectOddEven->Checked();
    c.selectAspect = CheckBoxSelectAspect->Checked();
    c.selectRounding = CheckBoxSelectRound->Checked();
    c.selectRoundingRate = UpDownSelectRound->Position() * 0.01;
    c.eraser.pressWidth = CheckBoxErasePressureSize->Checked();
    c.eraser.pressTrans = CheckBoxErasePressureTrans->Checked();
    c.eraser.softEdge = CheckBoxEraseFade->Checked();
    // Entry 0 is the solid stamp, so the smooth and the dithered one get a soft edge.
    c.stamp.softEdge = ComboBoxStamp->ItemIndex() != 0;
}

void TFormControl::TimerUpdateTimer(TObject*)
{
    // Without tool settings the tick is skipped; the controls keep the options for a later one.
    if (CMangaControl* settings = ToolSettings()) CopyToToolSettings(*settings);
}

// Brings slider, tool settings and picture to one percentage. The arrows are not touched, since
// both callers pass the position these already hold.
void TFormControl::SetFillAlphaPercent(int percent)
{
    fillAlphaBar.SetValue(0, percent);
    if (CMangaControl* settings = ToolSettings()) settings->fillAlpha = FillAlphaFromPercent(percent);
    PaintFillAlpha();
}

void TFormControl::EditFillAlphaKeyUp()
{
    // The message judges the raw text against the arrows' range, before the number is held to it.
    ReportTyped(TypedNumberMessage(LabelFillAlpha->Caption(), EditFillAlpha->Text(), UpDownFillAlpha->Min(),
                                   UpDownFillAlpha->Max()));
    bool ok = !EditFillAlpha->Text().empty();
    const int typed = StringToIntOrZero(EditFillAlpha->Text(), &ok);
    if (!ok) return;
    UpDownFillAlpha->Position = typed;  // held to 1..100
    // Uses the held position, not the typed number: 250 sets an opacity of 100 percent.
    SetFillAlphaPercent(UpDownFillAlpha->Position());
}

void TFormControl::UpDownFillAlphaClick(TObject*)
{
    SetFillAlphaPercent(UpDownFillAlpha->Position());
    ReportTyped("");
}

void TFormControl::PaintBoxFillAlphaMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // The press moves just the slider; the arrows and the tool settings follow at the release.
    fillAlphaBar.MouseDown(X, Y);
    PaintFillAlpha();
}

void TFormControl::PaintBoxFillAlphaMouseMove(TObject*, TShiftState, int X, int Y)
{
    // Moves without a drag come here too and must not shift the slider.
    if (!fillAlphaBar.Dragging) return;
    fillAlphaBar.MouseMove(X, Y);
    PaintFillAlpha();
}

void TFormControl::PaintBoxFillAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    fillAlphaBar.MouseUp();
    const double v = fillAlphaBar.GetValue(0);
    // The arrows take the whole percent while the tool settings get the slider's value uncut: 42.7
    // shows as 42 but sets the opacity from 42.7.
    UpDownFillAlpha->Position = static_cast<int>(v);
    if (CMangaControl* settings = ToolSettings()) settings->fillAlpha = FillAlphaFromPercent(v);
    PaintFillAlpha();
    // The edit has a new number, so a message about an earlier typed one is cleared.
    ReportTyped("");
}

void TFormControl::PaintFillAlpha() { fillAlphaBar.Paint(PaintBoxFillAlpha->Surface()); }

void TFormControl::PaintStampPreviews()
{
    // The checker comes first as the ground for the stamps; with no active document it is what the
    // two boxes show inside their outlines.
    for (CImageView* preview : {&stampPreview, &stampPreview2}) preview->FillChecker(0xFFFFFFFF, kCheckerGrey, 16);
    CMangaEvent* controller = ProgramHost().ActiveController();
    if (controller) DrawStampPreviews(stampPreview, stampPreview2, *controller);
    // Drawn after the stamps, so that the outline stays on top of them.
    for (CImageView* preview : {&stampPreview, &stampPreview2})
        DrawRectOutline32(*preview, 0, 0, preview->width, preview->height, 0xFF000000, 128);
    stampPreview.PaintToWindow(PaintBoxStamp->Surface(), 0, 0);
    stampPreview2.PaintToWindow(PaintBoxStamp2->Surface(), 0, 0);
}

void TFormControl::PaintGradientPreview()
{
    // Only the colours come from the tool settings, with fixed defaults when there are none;
    // shape, wrap and source are read from the lists.
    const CMangaControl* settings = ToolSettings();
    TFillerGradient gradient;
    gradient.shape = static_cast<uint8_t>(ComboBoxGradType->ItemIndex());
    gradient.wrap = static_cast<uint8_t>(ComboBoxGradWrap->ItemIndex());
    gradient.source = static_cast<uint8_t>(ComboBoxGradFill->ItemIndex());
    gradient.c0 = settings ? settings->GetForeColor() : CMangaControl::kDefaultFore;
    gradient.c1 = settings ? settings->GetBackColor() : CMangaControl::kDefaultBack;
    DrawGradientPreview(gradPreview, gradient);
    gradPreview.PaintToWindow(PaintBoxGrad->Surface(), 0, 0);
}

void TFormControl::ChooseSubTool(uint8_t subTool)
{
    TMangaToolState* tools = Tools();
    if (!tools) return;
    tools->SetSubTool(subTool);
    // Comes after the sub-tool is set, so that the hint can match the new choice.
    if (IToolWindowHost* host = GetToolWindowHost()) host->ShowToolHint();
}

void TFormControl::StepBrushCorrection()
{
    const int count = ComboBoxBrushCorrect->Items->Count();
    // Wraps round after the last entry: with four entries 3 goes to 0, and a list with nothing
    // selected, -1, also goes to 0. The count is tested to avoid a remainder by zero.
    ComboBoxBrushCorrect->ItemIndex = count > 0 ? (ComboBoxBrushCorrect->ItemIndex() + 1) % count : 0;
}

// Passes a message to the status bar and remembers whether it was one, so that a text another
// window put there is not wiped when this one has nothing to say.
void TFormControl::ReportTyped(const std::string& message)
{
    // An empty message clears only what this window said before.
    if (message.empty() && !reportedTyped_) return;
    reportedTyped_ = !message.empty();
    if (IToolWindowHost* host = GetToolWindowHost()) host->ShowStatusText(message);
}

// A disabled box keeps its tick, and CopyToToolSettings goes on copying it.
void TFormControl::EnablePressureOptions(bool tablet)
{
    for (TCheckBox* box : {CheckBoxBrushPress, CheckBoxErasePressureSize, CheckBoxErasePressureTrans})
        box->Enabled = tablet;
}

}  // namespace vorn
