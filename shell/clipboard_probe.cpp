#include "shell/clipboard_probe.h"

#include <new>
#include <string>
#include <vector>

#include "foundation/xml_access.h"
#include "platform/clipboard.h"
#include "tinyxml.h"

namespace vorn {

bool ClipboardHasXml()
{
    if (!OpenClipboardHold()) return false;
    // Every opening of the Edit menu asks: a text of another program too
    // large for the memory left counts as no XML rather than ending the
    // program.
    try {
        TClipBytes bytes;
        const bool text = GetClipboardBytes(CF_TEXT, bytes) && !bytes.empty();
        CloseClipboardHold();
        if (!text) return false;
        TiXmlDocument document;
        return XmlParse(document, std::string(bytes.begin(), bytes.end()));
    } catch (const std::bad_alloc&) {
        CloseClipboardHold();
        return false;
    }
}

}  // namespace vorn
