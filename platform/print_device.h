#pragma once
#include "platform/device_context.h"

namespace vorn {

// A printer as a print job drives it: one document of one page, drawn
// through a device context whose origin is the corner of the printable area.
// Each stage answers whether the printer took it, so that a job that failed
// is never reported as printed.
class CPrintDevice {
public:
    virtual ~CPrintDevice() = default;

    // Starts the document and its page; false when the printer refused it.
    virtual bool BeginDoc() = 0;
    // The page being printed; null outside BeginDoc .. EndDoc.
    virtual CDeviceContext* Canvas() = 0;
    // False once the printer has reported an error on the page being printed.
    virtual bool PageOk() const = 0;
    // Ends the page and the document and hands them to the printer; false
    // when the printer did not take them. Does nothing without a document.
    virtual bool EndDoc() = 0;
};

}  // namespace vorn
