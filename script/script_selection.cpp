// The selection, undo and dialog script functions.
#include "commands/script_edit.h"
#include "script/script_args.h"
#include "script/script_call.h"
#include "script/script_functions.h"
#include "script/script_message_text.h"

namespace vorn {

namespace {

// Pushes the origin and then the size, not the far corner; the return value is the count of
// results Lua takes from the stack.
int PushRect(lua_State* L, const NRECT& r)
{
    for (int32_t v : {r.x, r.y, r.width, r.height}) lua_pushinteger(L, v);
    return 4;
}

// The active document's current selection when it is present, else null.
const CMangaSelect* PresentSelection(const CMangaEngine* document)
{
    const CMangaSelect* selection = document ? document->GetActiveSelection() : nullptr;
    return selection && selection->IsPresent() ? selection : nullptr;
}

// The whole 128-pixel tiles the mask holds, as one rectangle.
NRECT TileRect(const CImageTile8& mask)
{
    // The bounds start inside out, so the first tile found sets all four, and c1 still at -1
    // afterwards means that the mask holds no tile.
    int32_t c0 = mask.gridColumns, r0 = mask.gridRows, c1 = -1, r1 = -1;
    for (int32_t r = 0; r < mask.gridRows; ++r) {
        for (int32_t c = 0; c < mask.gridColumns; ++c) {
            if (!mask.PeekTile(c, r)) continue;
            c0 = std::min(c0, c), c1 = std::max(c1, c);
            r0 = std::min(r0, r), r1 = std::max(r1, r);
        }
    }
    if (c1 < 0) return NRECT();
    // Tiles in columns 1 to 2 of row 0 give (128, 0, 256, 128). Nothing clips this to the image,
    // so the rectangle can reach past its right and bottom edges.
    return NRECT(c0 * kTileSide, r0 * kTileSide, (c1 - c0 + 1) * kTileSide, (r1 - r0 + 1) * kTileSide);
}

int kel_select_enabled(lua_State* L)
{
    // Returns nothing instead of 0, because Lua takes 0 as true and a plain "if" in the script
    // would then pass.
    if (!PresentSelection(ScriptActiveDocument())) return 0;
    lua_pushinteger(L, 1);
    return 1;
}

int kel_select_pixelget(lua_State* L)
{
    const TScriptArgs a(L, 2);
    const CMangaSelect* selection = PresentSelection(ScriptActiveDocument());
    // Without a present selection every pixel reads 255, in line with SelectRange, which then
    // gives the whole document.
    lua_pushinteger(L, selection ? selection->mask.GetPixel(a.Int(0), a.Int(1)) : 255);
    return 1;
}

// The way of measuring is a template argument, so that each instance keeps the plain signature Lua
// needs for a C function. Scripts get no values without a document, and the document's full
// rectangle when nothing is selected.
template <NRECT (*Bounds)(const CImageTile8&)>
int SelectRange(lua_State* L)
{
    const CMangaEngine* document = ScriptActiveDocument();
    if (!document) return 0;
    const CMangaSelect* selection = PresentSelection(document);
    return PushRect(L, selection ? Bounds(selection->mask) : NRECT(0, 0, document->width, document->height));
}

NRECT OpaqueRect(const CImageTile8& mask)
{
    return mask.GetOpaqueBounds8();
}

// The three undo functions do nothing and raise no error when the document or its undo is missing;
// scripts get no result either way.
int kel_undo_layer(lua_State*)
{
    CMangaEngine* document = ScriptActiveDocument();
    CMangaUndo* undo = ScriptActiveUndo();
    if (document && undo) RecordScriptLayerStep(*document, *undo);
    return 0;
}

int kel_undo_select(lua_State*)
{
    CMangaEngine* document = ScriptActiveDocument();
    CMangaUndo* undo = ScriptActiveUndo();
    if (document && undo) RecordScriptSelectionStep(*document, *undo);
    return 0;
}

int kel_undo_all(lua_State*)
{
    CMangaEngine* document = ScriptActiveDocument();
    CMangaUndo* undo = ScriptActiveUndo();
    if (document && undo) RecordScriptDocumentStep(*document, *undo);
    return 0;
}

// The box waits for the person, who may ask the progress window beside it
// to stop the run meanwhile: the script then stops before its next line.
// The file dialogs below wait the same way.
int Ask(lua_State* L, int buttons)
{
    const std::string text = ShownScriptText(TScriptArgs(L, 1).Text(0));
    IScriptHost* host = CurrentScriptHost();
    // Without a host no box is shown and the run is not polled.
    if (!host) return kAnswerNone;
    const int answer = host->Documents().ShowMessage(TMessageOwner::kNone, text, kIconInformation, buttons);
    // Polled for its effect on the run only: the result is dropped and the person's answer is
    // returned even if a cancel was found.
    PollScriptCancel();
    return answer;
}

int kel_dialog_ok(lua_State* L)
{
    Ask(L, kMbOk);
    return 0;
}

// The answers as scripts number them: Yes 0, No 1, Cancel 2, anything else -1.
int AnswerNumber(int answer)
{
    // Keeps the host's own answer codes out of scripts. As 0 is true in Lua, a script has to
    // compare the number, not test it.
    switch (answer) {
    case kAnswerYes: return 0;
    case kAnswerNo: return 1;
    case kAnswerCancel: return 2;
    default: return -1;
    }
}

// The button set is fixed at compile time, which gives one Lua function for each kind of box.
template <int Buttons>
int AskButtons(lua_State* L)
{
    lua_pushinteger(L, AnswerNumber(Ask(L, Buttons)));
    return 1;
}

int kel_dialog_open(lua_State* L)
{
    TOpenDialogSetup dialog;
    dialog.filter = TScriptArgs(L, 1).Text(0);
    dialog.multiple = false;
    IScriptHost* host = CurrentScriptHost();
    if (!host) return 0;
    // An accepted dialog without a path counts as cancelled, which keeps the front() below valid.
    const bool chosen = host->Documents().RunOpenDialog(dialog) && !dialog.chosenPaths.empty();
    // Comes before the early return, so that a stop asked for during the dialog is noticed even
    // when no file was chosen.
    PollScriptCancel();
    if (!chosen) return 0;
    // Lua copies the text, so the path may go away with the dialog setup.
    lua_pushstring(L, dialog.chosenPaths.front().c_str());
    return 1;
}

// 1 and the chosen path, or nothing when cancelled.
int kel_dialog_save(lua_State* L)
{
    const std::string extension = TScriptArgs(L, 1).Text(0);
    TSaveDialogSetup dialog;
    // The script passes the extension without its dot: "png" gives the default ".png" and the
    // pattern "*.png".
    dialog.defaultExtension = "." + extension;
    dialog.filter = "ファイル形式|*." + extension;
    IScriptHost* host = CurrentScriptHost();
    if (!host) return 0;
    const bool chosen = host->Documents().RunSaveDialog(dialog);
    PollScriptCancel();
    if (!chosen) return 0;
    lua_pushinteger(L, 1);
    lua_pushstring(L, dialog.chosenPath.c_str());
    return 2;
}

}  // namespace

const TScriptFunctionList& SelectionScriptFunctions()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The two range names differ only in their measure: kel_select_range gives whole tiles,
    // kel_select_range_ the mask's opaque bounds.
    static const TScriptFunctionList list = {
        {"kel_select_enabled", kel_select_enabled},
        {"kel_select_pixelget", kel_select_pixelget},
        {"kel_select_range", SelectRange<TileRect>},
        {"kel_select_range_", SelectRange<OpaqueRect>},
        {"kel_undo_layer", kel_undo_layer},
        {"kel_undo_select", kel_undo_select},
        {"kel_undo_all", kel_undo_all},
        {"kel_dialog_ok", kel_dialog_ok},
        {"kel_dialog_yesno", AskButtons<kMbYesNo>},
        {"kel_dialog_yesnocancel", AskButtons<kMbYesNoCancel>},
        {"kel_dialog_open", kel_dialog_open},
        {"kel_dialog_save", kel_dialog_save},
    };
    return list;
}

}  // namespace vorn
