/*
 * Turns the answers of a dialog into a new object on the active vector layer. Each entry first
 * calls DocumentWithRoom, and a null from it ends the command before a dialog opens. Boxes and
 * gears are handed on to AddBoxObject and AddGearObject as plain numbers. Texts and comic guides
 * are filled in here from their forms, and AfterObjectEdit runs once they are added.
 */
#include "layerpanels/gui/object_add_items.h"

#include <memory>

#include "brush/manga_control.h"
#include "commands/object_commands.h"
#include "document/manga_engine.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/gui/object_add_polygon_win.h"
#include "layerpanels/gui/object_add_win.h"
#include "layerpanels/gui/object_comic_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "layerpanels/object_actions.h"
#include "layerpanels/object_messages.h"
#include "layerpanels/object_window_host.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

namespace {

constexpr uint32_t kBlack = 0xFF000000;

// The active document window when its active layer is a vector layer with
// room for one more object; a full layer is reported.
CMangaEvent* DocumentWithRoom(IObjectWindowHost& host)
{
    CMangaEvent* event = ProgramHost().ActiveController();
    // The callers use the view, its engine and, for texts and guides, the undo without testing
    // them again.
    if (!event || !event->view || !event->view->engine || !event->undo) return nullptr;
    const CMangaLayer* layer = GetActiveVectorLayer(*event->view->engine);
    if (!layer) return nullptr;
    if (layer->objects.count >= kMaxVectorObjects) {
        host.ShowMessage(LayerFullMessage(), kMbIconWarning, kMbOk);
        return nullptr;
    }
    return event;
}

const char* BoxCaption(TVectorKind kind)
{
    switch (kind) {
    case kVectorEllipse: return "楕円";
    case kVectorFrame: return "フレーム";
    default: return "矩形";
    }
}

}  // namespace

void AddBoxFromDialog(IObjectWindowHost& host, TVectorKind kind)
{
    CMangaEvent* event = DocumentWithRoom(host);
    TObjectBox box;
    // The null test stands first because the dpi argument reads through event; || then skips the
    // dialog as well.
    if (!event || !AskObjectBox(FormObjectAdd, BoxCaption(kind), event->view->engine->dpi, box)) return;
    AddBoxObject(host, kind, box.x, box.y, box.width, box.height);
}

void AddGearFromDialog(IObjectWindowHost& host)
{
    CMangaEvent* event = DocumentWithRoom(host);
    if (!event) return;
    // Without a control the dialog gets opaque black and no antialiasing. Both values go to the
    // dialog only, not to AddGearObject.
    const uint32_t colour = event->control ? event->control->GetForeColor() : kBlack;
    const bool antialias = event->control && event->control->fillAntialias;
    TGearParams gear;
    if (!AskGear(FormObjectAddPolygon, event->view->engine->dpi, colour, antialias, gear)) return;
    AddGearObject(host, gear.radius, gear.ratio, gear.corners);
}

void AddTextFromDialog(IObjectWindowHost& host)
{
    CMangaEvent* event = DocumentWithRoom(host);
    TFormObjectText* form = FormObjectText;
    if (!event || !AskNewText(form, event->view->engine->dpi)) return;
    CMangaEngine& document = *event->view->engine;
    int x = 0, y = 0;
    ViewCentre(*event, x, y);
    auto text = std::make_unique<CMangaVector>();
    const TStrings& lines = *form->Memo->Lines;
    // MakeText gets the memo's first line, or an empty string when the memo has no lines, as
    // Strings(0) needs one.
    text->MakeText(lines.Count() > 0 ? lines.Strings(0) : std::string());
    text->SetDocument(&document);
    form->ApplyToObject(*text, true);
    // Ownership is given up here, so text must not be used below this line.
    const TObjectResult added = AddTextObject(document, *event->undo, std::move(text), x, y);
    if (added == kObjectNoMemory) host.ShowMessage(ProgramHost().UiText(kTextNoMemory), kMbIconWarning, kMbOk);
    AfterObjectEdit();
}

void AddComicGuideFromDialog(IObjectWindowHost& host)
{
    CMangaEvent* event = DocumentWithRoom(host);
    TFormObjectComic* form = FormObjectComic;
    if (!event || !AskNewComicGuide(form)) return;
    CMangaEngine& document = *event->view->engine;
    // The undo step comes first and the new object is then filled in place through the returned
    // pointer. On null there is nothing to fill or refresh.
    CMangaVector* object = AddObjectStep(document, *event->undo, "Vector (Add Template)");
    if (!object) return;
    object->MakeComicGuide(form->EditName->Text);
    object->SetDocument(&document);
    form->ApplyToProp(object->prop);
    AfterObjectEdit();
}

}  // namespace vorn
