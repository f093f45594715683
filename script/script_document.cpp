// The document and layer script functions: new documents, the active
// document's size and layer list, and the handles of layers and slots.
#include <cstring>

#include "commands/script_edit.h"
#include "commands/unrecorded_edit.h"
#include "files/new_document.h"
#include "files/open_dispatch.h"
#include "script/script_args.h"
#include "script/script_call.h"
#include "script/script_functions.h"

namespace vorn {

namespace {

// Resolutions a script may give a new document.
constexpr int32_t kMinScriptDpi = 1, kMaxScriptDpi = 10000;

// Script numbers of the layer kinds, by kind.
constexpr int kKindNumbers[] = {1, 8, 32, 0};

// The layer blend modes a script sets by name (case-sensitive).
const struct {
    // Compared whole with the script's text, so "Mul" or "normal " matches nothing.
    const char* name;
    uint8_t mode;
} kModeNames[] = {{"normal", kLayerNormal}, {"mul", kLayerMultiply}, {"add", kLayerAdd}};

// Both limits are themselves allowed.
bool InCanvasRange(int32_t side)
{
    return side >= kMinCanvasSide && side <= kMaxCanvasSide;
}

// Pushes the values in list order, so the first is the script's first result. The return value is
// the result count Lua expects from a C function, and callers hand it straight on.
int PushInts(lua_State* L, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) lua_pushinteger(L, v);
    return static_cast<int>(values.size());
}

// Takes width, height, resolution and bit depth. A value out of range, or no host, ends the call
// without a document and without an error the script could see.
int kel_new_style(lua_State* L)
{
    const TScriptArgs a(L, 4);
    const int32_t width = a.Int(0), height = a.Int(1), dpi = a.Int(2), bits = a.Int(3);
    IScriptHost* host = CurrentScriptHost();
    if (!host || !InCanvasRange(width) || !InCanvasRange(height) || dpi < kMinScriptDpi || dpi > kMaxScriptDpi) {
        return 0;
    }
    TNewCanvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.dpi = dpi;
    // Only 8, 32 and 0 are told apart; another number, such as 1 or 16, gives a 1-bit layer.
    canvas.kind = bits == 8 ? kLayer8 : bits == 32 ? kLayer32 : bits == 0 ? kLayerVector : kLayer1;
    NewBlankDocument(host->Documents(), canvas);
    return 0;
}

// A new document holding a copy of the image a handle names; nothing when
// it names nothing.
template <class TImage>
int NewDocumentFrom(lua_State* L, TImage* (CMangaScriptBuffer::*resolve)(int32_t),
                    bool (CMangaEngine::*init)(const TImage&))
{
    IScriptHost* host = CurrentScriptHost();
    TImage* image = (GetScriptBuffer().*resolve)(TScriptArgs(L, 1).Int(0));
    if (!host || !image) return 0;
    // Owned here until the window takes it over, so a failed init frees the document on return.
    std::unique_ptr<CMangaEngine> document(new CMangaEngine);
    if (!(document.get()->*init)(*image)) return 0;
    // The mark goes to whichever document is active, so it must wait until the window was added;
    // otherwise an older document would be marked.
    if (host->Documents().AddDocumentWindow(std::move(document))) MarkActiveDocumentUnsaved(host->Documents());
    return 0;
}

// The handle is looked up among the 32-bit images: slot 5 here is not the slot 5 that kel_new_img8
// copies.
int kel_new_img32(lua_State* L)
{
    return NewDocumentFrom(L, &CMangaScriptBuffer::GetImage32, &CMangaEngine::InitFromTiles32);
}

int kel_new_img8(lua_State* L)
{
    return NewDocumentFrom(L, &CMangaScriptBuffer::GetImage8, &CMangaEngine::InitFromTiles8);
}

// Without a document this returns no value, which a script reads as nil and can tell from a real
// width.
int kel_width(lua_State* L)
{
    const CMangaEngine* document = ScriptActiveDocument();
    return document ? PushInts(L, {document->width}) : 0;
}

int kel_height(lua_State* L)
{
    const CMangaEngine* document = ScriptActiveDocument();
    return document ? PushInts(L, {document->height}) : 0;
}

int kel_dpi(lua_State* L)
{
    const CMangaEngine* document = ScriptActiveDocument();
    return document ? PushInts(L, {document->dpi}) : 0;
}

// Unlike the size functions this always returns a number, so a script's loop over the layers
// simply runs zero times without a document.
int kel_layer_num(lua_State* L)
{
    const CMangaEngine* document = ScriptActiveDocument();
    return PushInts(L, {document ? document->layers.count : 0});
}

// Indices count from 0, so -1 stands for no document.
int kel_layer_active(lua_State* L)
{
    const CMangaEngine* document = ScriptActiveDocument();
    return PushInts(L, {document ? document->layers.GetCurrentIndex() : -1});
}

int kel_layer_type(lua_State* L)
{
    const CMangaLayer* layer = ScriptActiveLayerAt(TScriptArgs(L, 1).Int(0));
    // The kind is checked before the lookup to keep the index inside the table. A missing layer
    // and a kind past the table both give -1.
    return PushInts(L, {layer && layer->kind <= kLayerVector ? kKindNumbers[layer->kind] : -1});
}

// Two results, width then height, or none when the index names no layer.
int kel_layer_size(lua_State* L)
{
    const CMangaLayer* layer = ScriptActiveLayerAt(TScriptArgs(L, 1).Int(0));
    return layer ? PushInts(L, {layer->GetWidth(), layer->GetHeight()}) : 0;
}

int kel_layer_offset(lua_State* L)
{
    const CMangaLayer* layer = ScriptActiveLayerAt(TScriptArgs(L, 1).Int(0));
    return layer ? PushInts(L, {layer->prop.ofsx, layer->prop.ofsy}) : 0;
}

int kel_layer_add(lua_State* L)
{
    CMangaEngine* document = ScriptActiveDocument();
    // Checked before adding, because the script buffer reserves its list of touched layers for at
    // most this many.
    if (!document || document->layers.count >= kMaxLayers) return 0;
    int32_t index = -1;
    CMangaLayer* layer = nullptr;
    // The numbers are bit depths, with 0 for a vector layer; any other number adds nothing and
    // returns nothing.
    switch (TScriptArgs(L, 1).Int(0)) {
    case 32: layer = document->AddLayer32(&index); break;
    case 8: layer = document->AddLayer8(&index); break;
    case 1: layer = document->AddLayer1(&index); break;
    case 0: layer = document->AddLayerVector(&index); break;
    default: return 0;
    }
    if (!layer) return 0;
    // Added on top, the layer moves none of the others.
    if (index + 1 < document->layers.count) {
        // Placed at index 1 of 4, for example, the new layer shifts those above it, so their old
        // indices no longer hold.
        NoteScriptReorder(*document, ScriptActiveUndo());
    } else {
        NoteUnrecordedEdit(*document, ScriptActiveUndo());
    }
    return PushInts(L, {index});
}

int kel_layer_insert(lua_State* L)
{
    const TScriptArgs a(L, 2);
    const int32_t from = a.Int(0), to = a.Int(1);
    CMangaEngine* document = ScriptActiveDocument();
    // Both indices must name layers before anything moves. Equal indices leave early, so a move
    // that changes nothing is not noted as an edit.
    if (!document || document->layers.count < 2 || from == to || !ScriptActiveLayerAt(from) ||
        !ScriptActiveLayerAt(to)) {
        return 0;
    }
    // The flags are a list of their own beside the layers. Both lists need the same move, or the
    // flags would end up with other layers.
    document->layers.flags.MoveItem(to, from);
    document->layers.MoveItem(to, from);
    // Noted after both moves, when the lists agree again.
    NoteScriptReorder(*document, ScriptActiveUndo());
    return 0;
}

int kel_layer_setname(lua_State* L)
{
    const TScriptArgs a(L, 2);
    CMangaLayer* layer = ScriptActiveLayerAt(a.Int(0));
    if (!layer) return 0;
    layer->SetName(a.Text(1));
    // A layer was found, so there is an active document and the dereference holds.
    NoteUnrecordedEdit(*ScriptActiveDocument(), ScriptActiveUndo());
    return 0;
}

int kel_layer_setvisible(lua_State* L)
{
    const TScriptArgs a(L, 2);
    const int32_t flag = a.Int(1);
    CMangaLayer* layer = ScriptActiveLayerAt(a.Int(0));
    // Anything but 0 and 1 is ignored rather than taken as true: 2 changes nothing, while 1.9 has
    // already been truncated to 1.
    if (!layer || (flag != 0 && flag != 1)) return 0;
    layer->prop.visible = flag == 1;
    NoteUnrecordedEdit(*ScriptActiveDocument(), ScriptActiveUndo());
    return 0;
}

int kel_layer_setmode(lua_State* L)
{
    const TScriptArgs a(L, 2);
    CMangaLayer* layer = ScriptActiveLayerAt(a.Int(0));
    const std::string name = a.Text(1);
    for (const auto& m : kModeNames) {
        // The names differ, so at most one entry matches. An unknown name or a missing layer
        // passes through the loop without a change or a noted edit.
        if (!layer || name != m.name) continue;
        layer->prop.mode = m.mode;
        NoteUnrecordedEdit(*ScriptActiveDocument(), ScriptActiveUndo());
    }
    return 0;
}

// The number is not compared with the layer list here; that happens when an image function
// resolves the handle.
int kel_img_layer(lua_State* L)
{
    const int32_t n = TScriptArgs(L, 1).Int(0);
    if (!ScriptActiveDocument()) return 0;
    // -(n + 1) as the complement, which cannot overflow.
    return PushInts(L, {~n});
}

// A slot's handle is its own number. It is not checked here: 1024 comes back unchanged and later
// resolves to no image.
int kel_img_offscreen(lua_State* L)
{
    return PushInts(L, {TScriptArgs(L, 1).Int(0)});
}

}  // namespace

// The list is built on the first call and lives as long as the process, so the reference stays
// valid.
const TScriptFunctionList& DocumentScriptFunctions()
{
    static const TScriptFunctionList list = {
        {"kel_new_style", kel_new_style},
        {"kel_new_img32", kel_new_img32},
        {"kel_new_img8", kel_new_img8},
        {"kel_width", kel_width},
        {"kel_height", kel_height},
        {"kel_dpi", kel_dpi},
        {"kel_layer_num", kel_layer_num},
        {"kel_layer_active", kel_layer_active},
        {"kel_layer_type", kel_layer_type},
        {"kel_layer_size", kel_layer_size},
        {"kel_layer_offset", kel_layer_offset},
        {"kel_layer_add", kel_layer_add},
        {"kel_layer_insert", kel_layer_insert},
        {"kel_layer_setname", kel_layer_setname},
        {"kel_layer_setvisible", kel_layer_setvisible},
        {"kel_layer_setmode", kel_layer_setmode},
        {"kel_img_layer", kel_img_layer},
        {"kel_img_offscreen", kel_img_offscreen},
    };
    return list;
}

}  // namespace vorn
