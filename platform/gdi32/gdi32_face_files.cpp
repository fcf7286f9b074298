// gdi32's face files where there is no fontconfig (the browser): the font files of one folder,
// packed with the page, matched by the rules fontconfig applies to the same files on Linux: a
// family by its own name (case and blanks aside), the Windows core families by their metric
// twins, anything else by the default sans face; then the face nearest in weight and slant,
// made bold by FreeType when only a lighter one exists.
#include "gdi32/gdi32_face_source.h"

#include "common/state.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#ifndef PLATFORM_FONT_FOLDER
#define PLATFORM_FONT_FOLDER "/fonts"
#endif

namespace platform_gdi32::face_source {

namespace {

struct FileFace {
    std::string file;
    int index;
    std::string family;  // folded: lower case, no blanks
    bool bold;
    bool italic;
};

struct Folder {
    bool read = false;
    std::vector<FileFace> faces;
};

Folder& State() { return platform_common::KeptState<Folder>(); }

std::string Folded(const std::string& name)
{
    std::string folded;
    for (unsigned char c : name)
        if (!std::isspace(c)) folded += static_cast<char>(std::tolower(c));
    return folded;
}

// Every face of every font file in the folder, read once.
const std::vector<FileFace>& Faces()
{
    Folder& folder = State();
    if (folder.read) return folder.faces;
    folder.read = true;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return folder.faces;
    std::vector<std::string> files;
    if (DIR* dir = opendir(PLATFORM_FONT_FOLDER)) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                files.push_back(std::string(PLATFORM_FONT_FOLDER "/") + entry->d_name);
        closedir(dir);
    }
    std::sort(files.begin(), files.end());  // the same choice among equals on every run
    for (const std::string& file : files) {
        for (FT_Long index = 0, count = 1; index < count; ++index) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, file.c_str(), index, &face) != 0) break;
            count = face->num_faces;
            if (face->family_name && FT_IS_SCALABLE(face))
                folder.faces.push_back({file, static_cast<int>(index), Folded(face->family_name),
                                        (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                                        (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0});
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
    return folder.faces;
}

bool HasFamily(const std::string& folded)
{
    for (const FileFace& face : Faces())
        if (face.family == folded) return true;
    return false;
}

// fontconfig's metric aliases for the families of the Liberation fonts, and its default face.
const char* const kTwins[][2] = {
    {"arial", "liberationsans"},          {"helvetica", "liberationsans"},
    {"timesnewroman", "liberationserif"}, {"times", "liberationserif"},
    {"couriernew", "liberationmono"},     {"courier", "liberationmono"},
};
const char kDefaultFamily[] = "liberationsans";

}  // namespace

bool FamilyInstalled(const std::string& family) { return HasFamily(Folded(family)); }

bool Match(const std::string& family, bool bold, bool italic, FaceMatch* match)
{
    std::string wanted = Folded(family);
    if (!HasFamily(wanted)) {
        for (const auto& twin : kTwins)
            if (wanted == twin[0]) wanted = twin[1];
        if (!HasFamily(wanted)) wanted = kDefaultFamily;
    }
    const FileFace* best = nullptr;
    int bestCost = 0;
    for (const FileFace& face : Faces()) {
        if (face.family != wanted) continue;
        // Slant weighs more than weight: a bold roman face for a plain italic request is
        // further away than a plain italic one.
        const int cost = (face.italic != italic) * 2 + (face.bold != bold);
        if (!best || cost < bestCost) {
            best = &face;
            bestCost = cost;
        }
    }
    if (!best && !Faces().empty()) best = &Faces().front();
    if (!best) return false;
    match->file = best->file;
    match->index = best->index;
    match->embolden = bold && !best->bold;
    return true;
}

}  // namespace platform_gdi32::face_source
