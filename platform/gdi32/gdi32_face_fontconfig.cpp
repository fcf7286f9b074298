// gdi32's face files from fontconfig, with the substitutions of its configuration (Arial's
// metric twin and the rest).
#include "gdi32/gdi32_face_source.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace platform_gdi32::face_source {

namespace {

// The lambda runs once, on the first call, and its result is kept: if FcInit fails it is not tried
// again, and both functions below go on returning false.
bool FontconfigReady()
{
    static const bool ready = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit(FcFini);  // nothing keeps fontconfig objects; leak checkers then see none
        return true;
    }();
    return ready;
}

}  // namespace

// FcFontList filters the installed fonts without applying substitutions, so a family known only
// through an alias gives an empty set here, though Match may still find a face for it.
bool FamilyInstalled(const std::string& family)
{
    if (!FontconfigReady()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

bool Match(const std::string& family, bool bold, bool italic, FaceMatch* found)
{
    if (!FontconfigReady()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's
    // family aliases, the second fills in properties the request left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    // The string belongs to the matched pattern, so it is copied into the result before that
    // pattern is destroyed.
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        found->file = reinterpret_cast<const char*>(file);
    int index = 0;
    // A property missing from the pattern leaves the caller's value, 0 in a fresh FaceMatch.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found->index = index;
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        found->embolden = embolden == FcTrue;
    FcPatternDestroy(match);
    return true;
}

}  // namespace platform_gdi32::face_source
