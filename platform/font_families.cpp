/*
 * Builds the list of installed font families by asking fontconfig once per language, with the
 * alias rules installed before the first query. Each query's names are sorted and made distinct,
 * then tagged with the character set of that pass. If the rules are not accepted, the list comes
 * back empty.
 */
#include "platform/font_families.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>

#include "platform/font_aliases.h"
#include "platform/vertical_forms.h"

namespace vorn {

namespace {

// The sorted distinct first family names of the scalable fonts that cover
// the language.
std::vector<std::string> FamiliesCovering(const char* language)
{
    std::vector<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (pattern && objects) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcLangSet* languages = FcLangSetCreate();
        if (languages) {
            FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language));
            FcPatternAddLangSet(pattern, FC_LANG, languages);
            // The pattern holds its own copy of the language set, so this one can be released at
            // once.
            FcLangSetDestroy(languages);
        }
        if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* family = nullptr;
                // The string belongs to the font set, so it is copied into names before the set is
                // destroyed.
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                    names.emplace_back(reinterpret_cast<const char*>(family));
            }
            FcFontSetDestroy(set);
        }
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    std::sort(names.begin(), names.end());
    // std::unique removes only neighbouring duplicates and so relies on the sort.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

std::vector<TFontFamily> ListFontFamilies(bool japanese)
{
    std::vector<TFontFamily> list;
    if (!InstallFontAliases()) return list;
    if (japanese) {
        for (auto& name : FamiliesCovering("ja")) {
            list.push_back({name, kCharsetShiftJis});
            list.push_back({kVerticalFacePrefix + name, kCharsetShiftJis});
        }
    }
    for (auto& name : FamiliesCovering("en")) list.push_back({name, kCharsetAnsi});
    return list;
}

}  // namespace vorn
