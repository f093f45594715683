#pragma once
#include <cstdint>
#include <string>

#include "commands/vector_clipboard.h"

namespace vorn {

class CImage1;
class CImage8;
class CImage32;

// How a question to the person ended.
enum TAskResult : uint8_t {
    kAskCancel,
    kAskOk,
    kAskNotNumber,  // OK with a field that holds no number
};

// What the object window asks of the program around it beyond the shared
// questions of IProgramHost (view/program_host.h): the open documents as the
// object clipboard knows them, message boxes, its default place and the
// dialogs that live in the shell above the panels. The shell installs one at
// start-up.
class IObjectWindowHost {
public:
    virtual ~IObjectWindowHost() = default;

    // The active window and every open one, as the object clipboard knows
    // them (the active one with a null document when there is none).
    virtual TClipDocument GetActiveClipDocument() = 0;
    virtual TClipDocuments GetOpenDocuments() = 0;

    // The modal message box over the active document window (icon and
    // button codes and the answer as the system hooks number them).
    virtual int ShowMessage(const std::string& text, int icon, int buttons) = 0;
    // The default top-left of a tool window of the size: its right edge at
    // the layer window's left, its bottom above the main status bar.
    virtual void GetDefaultPlace(int width, int height, int& left, int& top) = 0;

    // The move dialog at the resolution: the distance in pixels.
    virtual TAskResult AskMove(int dpi, double& x, double& y) = 0;
    // The scale dialog with the caption and both fields at "100": the texts.
    virtual TAskResult AskZoom(const std::string& caption, std::string& x, std::string& y) = 0;
    // The open dialog with preview over image files, and over vector layer
    // files; the save dialog of vector layer files (it asks before
    // overwriting). False when cancelled.
    virtual bool AskImageFile(std::string& path) = 0;
    virtual bool AskVectorLayerFile(std::string& path) = 0;
    virtual bool AskVectorLayerSavePath(std::string& path) = 0;
    // A picture from the scanner; false when the scan did not happen (any
    // message is the scanner's).
    virtual bool AcquireScan(CImage32& image32, CImage8& image8, CImage1& image1, int32_t& depth, int32_t& dpi) = 0;

    // The levels filter over the active layer, and the layer window's
    // halftone setting of a layer.
    virtual void ShowLevels() = 0;
    virtual void EditLayerHalftone(int layerIndex) = 0;
};

// The installed host, or null (the window then does nothing).
IObjectWindowHost* GetObjectWindowHost();
void SetObjectWindowHost(IObjectWindowHost* host);

}  // namespace vorn
