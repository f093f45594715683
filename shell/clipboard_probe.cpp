#include "shell/clipboard_probe.h"

#include <string>
#include <vector>

#include "foundation/xml_access.h"
#include "platform/clipboard.h"
#include "tinyxml.h"

namespace vorn {

bool ClipboardHasXml()
{
    if (!OpenClipboardHold()) return false;
    TClipBytes bytes;
    const bool text = GetClipboardBytes(CF_TEXT, bytes) && !bytes.empty();
    CloseClipboardHold();
    if (!text) return false;
    TiXmlDocument document;
    return XmlParse(document, std::string(bytes.begin(), bytes.end()));
}

}  // namespace vorn
