#pragma once
#include <cstdint>
#include <string>

#include "commands/edit_context.h"
#include "foundation/image_tile.h"

namespace vorn {

class CMangaEngine;
class CMangaLayer;
class CMangaSelect;
class CMangaUndo;
class CMangaVector;

// What a command works on: the document, its active layer and current
// selection with the indexes their undo steps record (-1 when the list is
// empty). The layer or the selection is null when there is none.
struct TEditTarget {
    CMangaEngine* document = nullptr;
    CMangaLayer* layer = nullptr;
    int32_t layerIndex = -1;
    CMangaSelect* selection = nullptr;
    int32_t selectionIndex = -1;
};

// Looks up the context's document, active layer and current selection;
// false when there is no document.
bool LookUpEditTarget(CEditContext& context, TEditTarget& target);

// The target of an edit of the active layer and the undo history; false
// without a document, an active layer or a history.
bool LookUpLayerEdit(CEditContext& context, TEditTarget& target, CMangaUndo*& undo);

// A layer can take a change when it is visible and not locked.
bool IsLayerEditable(const CMangaLayer& layer);

// True when the selection limits the commands: its outline has a segment.
bool IsSelectionActive(const CMangaSelect* selection);

// Tells the person that a command found no memory for its work ("not
// enough memory"); the command has changed nothing.
void ReportNoMemory(CEditContext& context);
// Tells why a layer could not be added: the list holds its 64 layers
// already, or memory for the new one ran out.
void ReportLayerNotAdded(CEditContext& context, const CMangaEngine& document);

// Holds the program-wide busy flag for the life of a long command, so that
// every way out of the command clears it again.
class CEngineBusyScope {
public:
    CEngineBusyScope();
    ~CEngineBusyScope();
    CEngineBusyScope(const CEngineBusyScope&) = delete;
    CEngineBusyScope& operator=(const CEngineBusyScope&) = delete;
};

// The shape commands with their undo labels on raster and vector layers and
// the interface text of the kind in the names of the objects they add.
enum TShapeCommand : uint8_t {
    kShapeRect,
    kShapeEllipse,
    kShapePolygon,
    kShapeLine,
    kShapeFrame,
    kShapeStraightBrush,
    kShapeBrushObject,
};
struct TShapeCommandInfo {
    const char* fillLabel;  // raster layers; null: nothing happens there
    const char* addLabel;   // vector layers; null: nothing happens there
    uint8_t kindTextId;     // interface text of the kind, 0 when no object is made
};
const TShapeCommandInfo& GetShapeCommandInfo(TShapeCommand command);

// The vector branch of a command: adds an object at the layer's insert
// index, records its undo step under the label and names it with the
// layer's next serial number, a space and the kind's interface text ("1
// Rect"). Null, with nothing recorded, when the object cannot be added (not
// a vector layer, or its list is full). The caller sets the geometry and
// properties, then sends NotifyVectorLayerChanged.
CMangaVector* AddNamedVectorObject(CEditContext& context, const TEditTarget& target,
                                   uint8_t kindTextId, const std::string& label);

// The raster branch of a fill command: puts the coverage mask onto the
// active layer in the colour (FillLayerThroughMask32, 8 or 1 by its kind)
// as one undo step under the label, then sends NotifyLayerRectChanged.
// Returns at once, changing and recording nothing, while the busy flag is
// set, without an active layer, on a hidden or locked layer and on a vector
// layer; true when the fill ran. A fill that finds no memory for some of its
// tiles is taken back whole and the person is told (ChangeWholeOrTakeBack).
bool FillActiveLayerThroughMask(CEditContext& context, const CImageTile8& mask, uint32_t colour,
                                const std::string& label);
// The same for a filter, which changes the active layer whether it is shown
// or hidden: only a locked or vector layer is refused.
bool FilterActiveLayerThroughMask(CEditContext& context, const CImageTile8& mask, uint32_t colour,
                                  const std::string& label);
// The same for a command that holds the busy flag itself and has looked up
// its target: no busy test; false on a hidden, locked or vector layer.
bool FillTargetThroughMask(CEditContext& context, const TEditTarget& target, const CImageTile8& mask,
                           uint32_t colour, const std::string& label);

}  // namespace vorn
