#pragma once
#include <cstdint>

namespace vorn {

// What the layer window family asks of the program around it beyond the
// shared questions of IProgramHost (view/program_host.h): the shell installs
// one host at start-up. Without a host these do nothing (or answer no).
class ILayerWindowHost {
public:
    virtual ~ILayerWindowHost() = default;
    // Every document window lays itself out again.
    virtual void ResizeDocumentWindows() = 0;
    // The active document window shows the image point (x, y) at its centre.
    virtual void CenterDocumentOn(double x, double y) = 0;
    // The layer resize dialog over a layer of width x height pixels at the
    // document's resolution; true with the chosen size in pixels on OK.
    virtual bool AskLayerSize(int dpi, double& width, double& height) = 0;
    // The grow or shrink dialog captioned with an interface text; true with
    // the radius in pixels on OK.
    virtual bool AskAreaRadius(uint8_t captionText, int32_t& pixels) = 0;
    // A long operation (a save, a print) runs and pumps the events under
    // its progress window: the layer list must stay as it reads it.
    virtual bool LongOperationRuns() = 0;
};

// The installed host, or null.
ILayerWindowHost* GetLayerWindowHost();
void SetLayerWindowHost(ILayerWindowHost* host);

}  // namespace vorn
