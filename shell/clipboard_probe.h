#pragma once

namespace vorn {

// True when the clipboard holds plain text that parses as a whole XML
// document (what the Edit menu counts as pasteable objects). The clipboard
// is held only for the length of the test.
bool ClipboardHasXml();

}  // namespace vorn
