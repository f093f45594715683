// Fuzz target: a vector layer file parsed and read into a vector layer.
#include "files/vector_layer_file.h"

#include <tinyxml.h>

#include "document/manga_engine.h"
#include "foundation/xml_access.h"
#include "fuzz_input.h"  // the harness's memory ceiling, for pictures inside the file
#include "fuzz_target.h"

VORN_FUZZ_TARGET(vector_layer_file)
{
    using namespace vorn;
    TiXmlDocument doc;
    if (!XmlParse(doc, std::string(reinterpret_cast<const char*>(data), size))) return 0;
    CMangaEngine document;
    if (!document.InitDocument(10, 10, kLayerVector)) return 0;
    LoadVectorLayerDocument(*document.GetActiveLayer(), doc, nullptr, nullptr);
    return 0;
}
