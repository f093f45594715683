/*
 * Opens the property dialog that fits a vector object and turns an OK into one undo step.
 * EditVectorObjectProperty checks the target and the layer's lock, then picks an editor by the
 * object's kind. The editors share one course: look the object up again, fill the dialog, run it
 * modally, then hand a small function to an edit command, which applies the dialog's values to the
 * object it is given. Dialogs with live changes write into the object through their Target
 * pointer, so the old properties are kept in SavedProp before the dialog opens and go back on
 * Cancel.
 */
#include "layerpanels/gui/object_property_edit.h"

#include "commands/edit_change.h"
#include "commands/object_commands.h"
#include "commands/object_edit.h"
#include "document/manga_engine.h"
#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/image8.h"
#include "foundation/rect.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/gui/object_comic_win.h"
#include "layerpanels/gui/object_img_win.h"
#include "layerpanels/gui/object_property_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "layerpanels/object_messages.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "vector/font_list.h"
#include "view/program_host.h"

namespace vorn {

namespace {

const char kPropertyStep[] = "Vector Property";
const char kComicStep[] = "Comic Template";
constexpr TBpp32 kPreviewPaper = 0xFFFFFFFF;

// Null for an index without a layer and for a layer of another kind, so callers need one test
// before they touch the objects.
CMangaLayer* VectorLayer(const TObjectEditTarget& t)
{
    CMangaLayer* layer = t.document.GetLayer(t.layerIndex);
    return layer && layer->kind == kLayerVector ? layer : nullptr;
}

CMangaVector* TargetObject(const TObjectEditTarget& t)
{
    CMangaLayer* layer = VectorLayer(t);
    return layer ? layer->objects.Get(t.objectIndex) : nullptr;
}

// Asks whether to edit a text whose face is not installed; true to go on.
bool AcceptMissingFace(const std::string& face)
{
    int32_t index = -1;
    if (ProgramHost().FontList().Find(face, index)) return true;
    const std::string text = ProgramHost().UiText(kTextMissingFont) + "\n\n" + face;
    return ShowMessageBox(nullptr, text, kMbIconWarning, kMbOkCancel) == kAnswerOk;
}

// The object's image reduced into the preview box, on white in the object's
// colour for 8-bit and 1-bit images.
void PrepareImagePreview(CMangaVector& object, CImage32& preview)
{
    // A depth other than 32, 8 or 1 leaves the size at 1 x 1 rather than unset.
    int32_t w = 1, h = 1;
    if (object.depth == 32) w = object.image32.width, h = object.image32.height;
    if (object.depth == 8) w = object.image8.width, h = object.image8.height;
    if (object.depth == 1) w = object.image1.width, h = object.image1.height;
    NRECT fit;
    FitAspect(TFormObjectImg::kPreviewSide, TFormObjectImg::kPreviewSide, w, h, fit);
    // A strip of 3000 x 10 fits the 150 box at a height of half a pixel; the minimum of 1 keeps
    // both buffers from an empty side.
    CImage32 reduced32(std::max(fit.width, 1), std::max(fit.height, 1));
    CImage8 reduced8(std::max(fit.width, 1), std::max(fit.height, 1));
    reduced32.Fill(0);
    reduced8.Fill(0);
    // Both buffers are passed whatever the depth; below, a 32-bit object is read from reduced32
    // and the others from reduced8.
    object.DrawThumbnail(reduced32, reduced8);
    if (object.depth == 32) {
        // A preview: without memory it stays 0 x 0 and draws nothing.
        static_cast<void>(preview.CopyFrom(reduced32));
        return;
    }
    // A preview: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(preview.Create(reduced8.width, reduced8.height));
    preview.Fill(kPreviewPaper);
    TBltDesc ink;
    ink.mode = kBlitMixByAlpha;
    ink.paintColor = object.prop.color;
    BlendImage8Into32(preview, ink, 0, 0, reduced8);
}

}  // namespace

bool EditTextObjects(TFormObjectText* form, const TObjectEditTarget& t)
{
    CMangaLayer* layer = VectorLayer(t);
    CMangaVector* object = TargetObject(t);
    if (!form || !object) return false;
    if (!AcceptMissingFace(object->balloon.GetFontName())) return false;

    TCursorHandle cursor = BeginWaitCursor();
    form->Dpi = t.document.dpi;
    // The list must be filled before LoadFromObject, which looks the object's face up in it; Dpi
    // is set first, as the preview turns points into pixels with it.
    form->FillFontList(ProgramHost().FontList());
    form->LoadFromObject(*object);
    const int selected = layer->objects.CountSelected();
    const bool several = selected >= 2;
    // A hidden memo also tells the dialog to leave OK enabled without text and to show no vertical
    // column.
    form->Memo->Visible = !several;
    // LoadFromObject has just put the clicked object's text here; it is dropped, as the texts stay
    // their own.
    if (several) form->Memo->Lines->Clear();
    form->Caption = TextObjectCaption(several);
    EndWaitCursor(cursor);

    // The dialog only reads the object: Cancel leaves it as it is.
    if (form->ShowModal() != mrOk) {
        ProgramHost().LayOutDocument();
        return false;
    }
    cursor = BeginWaitCursor();
    // The function runs on the object it is handed, and !several becomes withText: one object
    // takes the memo's lines, several keep theirs.
    const TObjectResult result =
        ReviseTextObjects(t.document, t.undo, t.layerIndex, t.objectIndex, several, kPropertyStep,
                          [form, several](CMangaVector& edited) { form->ApplyToObject(edited, !several); });
    EndWaitCursor(cursor);
    if (result == kObjectNoMemory) ShowMessageBox(nullptr, ProgramHost().UiText(kTextNoMemory), kMbIconWarning, kMbOk);
    return result == kObjectDone;
}

bool EditImageObject(TFormObjectImg* form, const TObjectEditTarget& t)
{
    CMangaVector* object = TargetObject(t);
    if (!form || !object) return false;
    form->LoadFromObject(*object);
    form->SavedProp = object->prop;
    PrepareImagePreview(*object, form->Image);
    form->Target = object;
    const int result = form->ShowModal();
    // ShowModal has returned, so the dialog must not hold on to an object that later edits may
    // delete.
    form->Target = nullptr;
    // The live changes go; on OK the step holds the object from before.
    object->prop = form->SavedProp;
    if (result != mrOk) {
        ProgramHost().LayOutDocument();
        return false;
    }
    return EditVectorObject(t.document, &t.undo, t.layerIndex, t.objectIndex, kPropertyStep,
                            [form](CMangaVector& edited) {
                                edited.SetName(form->EditName->Text);
                                form->ApplyToProp(edited.prop);
                            }) != kChangeNone;
}

bool EditComicGuide(TFormObjectComic* form, const TObjectEditTarget& t)
{
    CMangaVector* object = TargetObject(t);
    if (!form || !object) return false;
    form->LoadFromObject(*object);
    form->SavedProp = object->prop;
    form->EditName->Text = object->GetName();
    if (form->ShowModal() != mrOk) {
        object->prop = form->SavedProp;
        ProgramHost().LayOutDocument();
        return false;
    }
    return EditVectorObject(t.document, &t.undo, t.layerIndex, t.objectIndex, kComicStep, [form](CMangaVector& edited) {
               edited.SetName(form->EditName->Text);
               form->ApplyToProp(edited.prop);
           }) != kChangeNone;
}

bool EditShapeProperty(TFormObjectProperty* form, const TObjectEditTarget& t)
{
    CMangaVector* object = TargetObject(t);
    if (!form || !object) return false;
    form->LoadFromObject(*object, t.document.dpi);
    form->SavedProp = object->prop;
    form->Target = object;
    const int result = form->ShowModal();
    form->Target = nullptr;
    if (result != mrOk) {
        object->prop = form->SavedProp;
        ProgramHost().LayOutDocument();
        return false;
    }
    // Unlike the image editor, the live values stay in the object here, so the state before the
    // dialog goes along as SavedProp; without it the step would record the changed properties as
    // the old ones.
    return EditVectorObjectProp(t.document, &t.undo, t.layerIndex, t.objectIndex, form->SavedProp, kPropertyStep,
                                [form](CMangaVector& edited) {
                                    edited.SetName(form->EditName->Text);
                                    form->ApplyToProp(edited.prop);
                                    // Comes after ApplyToProp, as the thumbnail has to show the
                                    // new properties.
                                    edited.RedrawThumbnail();
                                }) != kChangeNone;
}

bool EditVectorObjectProperty(const TObjectEditTarget& t)
{
    CMangaLayer* layer = VectorLayer(t);
    CMangaVector* object = TargetObject(t);
    if (!layer || !object) return false;
    // Tested before any dialog opens, since the live changes would otherwise reach an object on a
    // locked layer.
    if (layer->prop.locked) {
        ShowMessageBox(nullptr, ProgramHost().UiText(kTextLayerLocked), kMbIconWarning, kMbOk);
        return false;
    }
    switch (object->prop.kind) {
    case kVectorText: return EditTextObjects(FormObjectText, t);
    case kVectorImage: return EditImageObject(FormObjectImg, t);
    case kVectorComicGuide: return EditComicGuide(FormObjectComic, t);
    default: return EditShapeProperty(FormObjectProperty, t);
    }
}

}  // namespace vorn
