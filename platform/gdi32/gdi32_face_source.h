// Where gdi32 finds its face files: fontconfig on Linux (gdi32_face_fontconfig.cpp), the font
// files packed with the page in the browser (gdi32_face_files.cpp). One of the two is built.
#ifndef PLATFORM_GDI32_GDI32_FACE_SOURCE_H
#define PLATFORM_GDI32_GDI32_FACE_SOURCE_H

#include <string>

namespace platform_gdi32::face_source {

struct FaceMatch {
    std::string file;
    int index = 0;
    bool embolden = false;  // bold asked for, only a lighter face found
};

// Whether a font of exactly this family is installed (case and blanks aside), before any
// substitution of one family for another.
bool FamilyInstalled(const std::string& family);
// The face file nearest to the family (or its metric twin), weight and slant; false when the
// source holds no usable face at all.
bool Match(const std::string& family, bool bold, bool italic, FaceMatch* match);

}  // namespace platform_gdi32::face_source

#endif
