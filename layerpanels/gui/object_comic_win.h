#pragma once
#include "platform/gui/form.h"
#include "vector/vector_prop.h"

namespace vorn {

class CMangaVector;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TStatusBar;
class TUpDown;

// A comic page guide: the basic frame and the finished frame in
// centimetres and the bleed in millimetres, typed or taken from a template.
class TFormObjectComic : public TForm {
public:
    TFormObjectComic();

    TLabel *LabelName, *LabelTemplate, *LabelInner, *LabelInnerWidth, *LabelInnerHeight;
    TLabel *LabelOuter, *LabelOuterWidth, *LabelOuterHeight, *LabelCut;
    TEdit* EditName;
    TComboBox* ComboBoxTemplate;
    TEdit *EditInnerWidth, *EditInnerHeight, *EditOuterWidth, *EditOuterHeight;
    TEdit* EditCut;
    TUpDown* UpDownCut;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;  // names a field whose text is no number

    TMangaVectorProp SavedProp;

    // Shows the object's guide with no template chosen; the name is the
    // caller's.
    void LoadFromObject(const CMangaVector& object);
    // The four frame sizes in field order, then the bleed; unless a template
    // was chosen, a field that still shows the value as it stands keeps it
    // exactly. At the first frame text that is no number, it and every later
    // value (the bleed too) keep what they were. False then.
    bool ApplyToProp(TMangaVectorProp& prop);
    void ComboBoxTemplateSelect(TObject* Sender);

private:
    // A template filled the fields since the guide was shown: its sizes
    // apply even where they read as the guide's own.
    bool templateChosen = false;
};

extern TFormObjectComic* FormObjectComic;

// The dialog for a new guide, named "Custom" and keeping the sizes last
// typed. True on OK.
bool AskNewComicGuide(TFormObjectComic* form);

}  // namespace vorn
