#include "layerpanels/gui/object_comic_win.h"

#include <algorithm>
#include <string>

#include "foundation/text_convert.h"
#include "layerpanels/comic_templates.h"
#include "layerpanels/dialog_fields.h"
#include "layerpanels/gui/dialog_parts.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "vector/manga_vector.h"

namespace vorn {

TFormObjectComic* FormObjectComic = nullptr;

namespace {
constexpr double kMillimetresPerCm = 10.0;
// The largest frame a guide may take, in centimetres: ten metres, far
// beyond any printed page.
constexpr double kMaxFrameCm = 1000.0;

// A frame size as its field shows it.
std::string FrameText(double cm) { return DoubleToStringFixed(cm, 2); }
}  // namespace

TFormObjectComic::TFormObjectComic() : TForm(fsNormal)
{
    SetUpObjectDialog(this, "FormObjectComic", "漫画補助線のプロパティ", 255, 262);

    LabelName = AddLabel(this, 8, 12, "名前");
    EditName = new TEdit(this);
    EditName->SetBounds(80, 8, 165, 21);
    EditName->Text = "Custom";
    LabelTemplate = AddLabel(this, 8, 40, "自動設定");
    ComboBoxTemplate = new TComboBox(this, csDropDownList);
    ComboBoxTemplate->SetBounds(80, 36, 165, 21);
    for (const TComicTemplate& t : kComicTemplates) ComboBoxTemplate->Items->Add(t.name);
    ComboBoxTemplate->ItemIndex = -1;

    LabelInner = AddLabel(this, 8, 72, "基本枠");
    LabelInnerWidth = AddLabel(this, 24, 96, "幅");
    EditInnerWidth = AddEdit(this, 48, 92, 57, "10");
    LabelInnerHeight = AddLabel(this, 116, 96, "高さ");
    EditInnerHeight = AddEdit(this, 148, 92, 57, "10");
    AddLabel(this, 212, 96, "cm");
    LabelOuter = AddLabel(this, 8, 124, "仕上がり枠");
    LabelOuterWidth = AddLabel(this, 24, 148, "幅");
    EditOuterWidth = AddEdit(this, 48, 144, 57, "12");
    LabelOuterHeight = AddLabel(this, 116, 148, "高さ");
    EditOuterHeight = AddEdit(this, 148, 144, 57, "12");
    AddLabel(this, 212, 148, "cm");
    LabelCut = AddLabel(this, 8, 180, "塗り足し幅");
    EditCut = AddEdit(this, 80, 176, 57, "3");
    UpDownCut = new TUpDown(this);
    UpDownCut->Min = 1;
    UpDownCut->Max = 100;
    UpDownCut->Associate = EditCut;
    UpDownCut->Position = 3;
    AddLabel(this, 160, 180, "mm");

    AddOkCancel(this, BitBtnOk, BitBtnCancel, 84, 210);
    StatusBar = AddStatusBar(this);

    ComboBoxTemplate->OnSelect = Handler(this, &TFormObjectComic::ComboBoxTemplateSelect);
    // A frame text that is no number is named as it is typed.
    for (TEdit* edit : {EditInnerWidth, EditInnerHeight, EditOuterWidth, EditOuterHeight})
        edit->OnChange = [this](TObject*) {
            TMangaVectorProp scratch;
            if (ApplyToProp(scratch)) StatusBar->SimpleText = "";
        };
}

void TFormObjectComic::LoadFromObject(const CMangaVector& object)
{
    const TComicGuide& g = object.prop.comic;
    ComboBoxTemplate->ItemIndex = -1;
    EditInnerWidth->Text = FrameText(g.innerWidth);
    EditInnerHeight->Text = FrameText(g.innerHeight);
    EditOuterWidth->Text = FrameText(g.outerWidth);
    EditOuterHeight->Text = FrameText(g.outerHeight);
    UpDownCut->Position = StepperPosition(*UpDownCut, g.cutSize * kMillimetresPerCm);
    templateChosen = false;
    StatusBar->SimpleText = "";
}

bool TFormObjectComic::ApplyToProp(TMangaVectorProp& prop)
{
    TComicGuide& g = prop.comic;
    const std::pair<TEdit*, TLabel*> fields[] = {{EditInnerWidth, LabelInnerWidth},
                                                 {EditInnerHeight, LabelInnerHeight},
                                                 {EditOuterWidth, LabelOuterWidth},
                                                 {EditOuterHeight, LabelOuterHeight}};
    double* targets[] = {&g.innerWidth, &g.innerHeight, &g.outerWidth, &g.outerHeight};
    // A field that still shows its value as it stands keeps that value: the
    // fields hold two decimals of a centimetre and whole millimetres of
    // bleed, and writing them back would move the marks of a guide nobody
    // touched. A chosen template's sizes are meant as they read.
    for (int i = 0; i < 4; ++i) {
        if (!templateChosen && fields[i].first->Text() == FrameText(*targets[i])) continue;
        double value = 0;
        // The width and height labels repeat under both frames; the message
        // names the frame too.
        const TLabel* frame = i < 2 ? LabelInner : LabelOuter;
        if (!ParseFieldNumber(fields[i].first->Text(), value)) {
            StatusBar->SimpleText = NotANumberMessage(frame->Caption() + " " + fields[i].second->Caption());
            return false;
        }
        *targets[i] = std::clamp(value, 0.0, kMaxFrameCm);
    }
    const int cut = UpDownCut->Position();
    if (templateChosen || cut != StepperPosition(*UpDownCut, g.cutSize * kMillimetresPerCm)) g.cutSize = cut / kMillimetresPerCm;
    return true;
}

void TFormObjectComic::ComboBoxTemplateSelect(TObject*)
{
    const int index = ComboBoxTemplate->ItemIndex();
    if (index < 0 || index >= kComicTemplateCount) return;
    const TComicTemplate& t = kComicTemplates[index];
    EditName->Text = t.name;
    EditInnerWidth->Text = t.innerWidth;
    EditInnerHeight->Text = t.innerHeight;
    EditOuterWidth->Text = t.outerWidth;
    EditOuterHeight->Text = t.outerHeight;
    UpDownCut->Position = t.bleedMm;
    templateChosen = true;
    StatusBar->SimpleText = "";
}

bool AskNewComicGuide(TFormObjectComic* form)
{
    if (!form) return false;
    form->EditName->Text = "Custom";
    form->StatusBar->SimpleText = "";
    return form->ShowModal() == mrOk;
}

}  // namespace vorn
