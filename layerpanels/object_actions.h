#pragma once
#include <string>

#include "vector/vector_kind.h"

namespace vorn {

class CMangaEngine;
class CMangaEvent;
class IObjectWindowHost;

// The object window's menu commands on the active document, asking through
// the host what a dialog of the shell answers. Each does nothing without a
// document window or a vector layer; each change is one undo step (the file
// import clears the history instead).

// Enabling of the Object and Select menus for a document (null: none).
struct TObjectMenuState {
    bool add = false, copy = false, remove = false, import = false, exportFile = false;
    bool transform = false, property = false, convert = false;
    TVectorKind convertTo = kVectorNone;  // the one conversion offered
    bool select = false;                  // select all and inverse
};
TObjectMenuState GetObjectMenuState(const CMangaEngine* document);

// The common refresh after objects were added or edited: the layer's
// picture, the view, the navigator, the layer list and the object list.
void AfterObjectEdit();

void DuplicateObject(IObjectWindowHost& host);
void DeleteObjects();
// The move dialog at the document's resolution; the selection moves by the
// distance rounded to whole pixels ("Move Vector").
void MoveObjects(IObjectWindowHost& host);
// The scale dialog; percentages that are no numbers, or not above zero, end
// it with a message.
void ScaleObjects(IObjectWindowHost& host, bool keepPosition);
void MirrorObjects(bool upsideDown);
void SelectAllActiveObjects();
void InvertActiveObjectSelection();
void ConvertObject(TVectorKind to);
// An image file as a new image object; a file that does not read is named
// in a message and changes nothing.
// A rectangle, an ellipse or a frame over the box (pixels, truncated toward
// zero) in the foreground colour at the fill opacity, through the shape
// fills, which record "Add (Rect)" and the like on a vector layer (on a
// raster layer they fill). A full layer says so and adds nothing.
void AddBoxObject(IObjectWindowHost& host, TVectorKind kind, double x, double y, double w, double h);
// A gear of 2 x corners points alternating between the radius and radius x
// ratio, the first straight above the middle of the document window.
void AddGearObject(IObjectWindowHost& host, double radius, double ratio, int corners);
// The image point under the middle of the document window, truncated toward
// zero and kept within 0..width and 0..height; false without a view.
bool ViewCentre(const CMangaEvent& event, int& x, int& y);
void AddImageFromFile(IObjectWindowHost& host, const std::string& path);
void AddImageObject(IObjectWindowHost& host);
void AddScannedImage(IObjectWindowHost& host);

// Replaces the active layer's objects by a vector layer file's and clears
// the undo history. A file that cannot be read is reported with its path;
// the layer and the history stay. The document keeps its canvas size.
bool ImportVectorLayer(IObjectWindowHost& host, const std::string& path);
void ImportVectorLayer(IObjectWindowHost& host);
// Writes the active layer's objects; on success the document takes the
// path as its file path, on failure it is reported and the path stays.
bool ExportVectorLayer(IObjectWindowHost& host, const std::string& path);
void ExportVectorLayer(IObjectWindowHost& host);

// The Edit menu on a vector layer: the selected objects to the clipboard,
// and the paste of copied or cut objects.
void CopyVectors(IObjectWindowHost& host);
void CutVectors(IObjectWindowHost& host);
void PasteVectors(IObjectWindowHost& host);
// Clears every cut mark and marks those of a cut still on the clipboard.
void MarkCutObjects(IObjectWindowHost& host);

// What a double click on the information page of a raster layer opens,
// by the layer's kind and the pointer's height in the list.
enum TInfoAction : uint8_t { kInfoNothing, kInfoDither, kInfoLevels, kInfoHalftone };
TInfoAction InfoPageAction(uint8_t layerKind, int pointerY);

}  // namespace vorn
