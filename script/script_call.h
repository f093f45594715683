#pragma once
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "script/script_buffer.h"
#include "script/script_host.h"

namespace vorn {

// The active document window's document and undo history at the moment of
// a call; null without one (or outside a run).
inline CMangaEngine* ScriptActiveDocument()
{
    IScriptHost* host = CurrentScriptHost();
    return host ? host->Documents().GetActiveDocument() : nullptr;
}
inline CMangaUndo* ScriptActiveUndo()
{
    IScriptHost* host = CurrentScriptHost();
    return host ? host->Documents().GetActiveUndo() : nullptr;
}

// The layer of an index of the active document; null for an index outside
// the list or without a document window.
inline CMangaLayer* ScriptActiveLayerAt(int32_t index)
{
    CMangaEngine* document = ScriptActiveDocument();
    return document && index >= 0 && index < document->layers.count ? document->GetLayer(index) : nullptr;
}

}  // namespace vorn
