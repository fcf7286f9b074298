// CreateFontA and DeleteObject: logical fonts resolved to face files (gdi32_face_source.h) as
// Wine's GDI resolves them, faces sized and rendered with FreeType. Resolutions, sized faces and their glyphs are
// cached for the life of the process and font handles come from a free list, so a warm
// create-draw-delete allocates nothing.
#include "gdi32/gdi32_font.h"
#include "gdi32/gdi32_face_source.h"

#include "common/codepage1251.h"
#include "common/state.h"
#include "gdi32/gdi32_stock.h"
#include "common/hooks.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GASP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace platform_gdi32 {

namespace {

constexpr int kFaceNameMax = 31;  // a LOGFONT face name holds 32 characters with its zero
constexpr int kHeightMax = 1024;  // taller requests are drawn at this size
constexpr int kDefaultHeight = 16;
constexpr int kBoldWeight = 600;  // GDI weights from here on ask for a bold face

// Created fonts' handles: kFontBase + slot, a range no other gdi32 handle uses.
constexpr uintptr_t kFontBase = 0x0F000000;
constexpr size_t kFontSlots = 0x100000;

// The kinds of face a font falls back to when its name is not an installed family, as Wine
// chooses them from the pitch and the family bits.
enum class FaceClass { kSans, kSerif, kMono };

// A face name (or, when `name` is empty, a fallback class), weight and slant as fontconfig
// resolved them.
struct FaceFile {
    std::string name;
    FaceClass fallback;
    bool bold;
    bool italic;
    std::string file;
    int index;
    bool embolden;
};

struct SizedFont {
    const FaceFile* face;
    int height;
    int width;
    bool western;
    std::unique_ptr<Font> font;
};

// What CreateFontA was asked for, and the font it got.
struct Request {
    char name[kFaceNameMax + 1];
    FaceClass fallback;
    bool western;
    bool bold;
    bool italic;
    int height;
    int width;
    Font* font;
};

struct FontObject {
    Font* font = nullptr;
    bool smooth = true;
    int selected = 0;
    bool alive = false;
};

struct StockFont {
    int index;
    DWORD pitchAndFamily;
    int weight;
    int height;
    DWORD charSet;
    int width;
};

// The stock fonts as Wine gives them on a Russian system: the fallback faces at these cell
// heights, weights and character sets (the ANSI ones take Windows-1252); SYSTEM_FONT also asks
// for an average character width of 7 pixels.
const StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, FIXED_PITCH, FW_NORMAL, 12, RUSSIAN_CHARSET, 0},
    {ANSI_FIXED_FONT, FIXED_PITCH, FW_NORMAL, 12, ANSI_CHARSET, 0},
    {ANSI_VAR_FONT, VARIABLE_PITCH, FW_NORMAL, 12, ANSI_CHARSET, 0},
    {SYSTEM_FONT, VARIABLE_PITCH, FW_BOLD, 16, RUSSIAN_CHARSET, 7},
    {DEVICE_DEFAULT_FONT, VARIABLE_PITCH, FW_BOLD, 16, RUSSIAN_CHARSET, 0},
    {SYSTEM_FIXED_FONT, FIXED_PITCH, FW_NORMAL, 16, RUSSIAN_CHARSET, 0},
    {DEFAULT_GUI_FONT, VARIABLE_PITCH, FW_NORMAL, -11, RUSSIAN_CHARSET, 0},
};

struct Caches {
    std::vector<std::unique_ptr<FaceFile>> faces;
    std::vector<SizedFont> sized;
    std::vector<Request> requests;
    std::vector<FontObject> objects;
    std::vector<size_t> freeSlots;
    Font* stock[20] = {};
};

Caches& State() { return platform_common::KeptState<Caches>(); }

FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// The Windows face of each fallback class; the face source substitutes its metric twin.
const char* FallbackFamily(FaceClass fallback)
{
    switch (fallback) {
    case FaceClass::kSerif: return "Times New Roman";
    case FaceClass::kMono: return "Courier New";
    default: return "Arial";
    }
}

// An installed family is used by its own name; any other name ("Arial Cyr", "Tahoma", an
// empty one) takes the fallback face of its class, as Wine does on a machine without those
// fonts. The face source then picks the face nearest to the weight and slant.
void Resolve(FaceFile* face)
{
    face->index = 0;
    face->embolden = false;
    const std::string family = !face->name.empty() && face_source::FamilyInstalled(face->name)
                                   ? face->name
                                   : FallbackFamily(face->fallback);
    face_source::FaceMatch match;
    if (!face_source::Match(family, face->bold, face->italic, &match)) return;
    face->file = match.file;
    face->index = match.index;
    face->embolden = match.embolden;
}

const FaceFile* FindFace(const char* name, FaceClass fallback, bool bold, bool italic)
{
    auto& faces = State().faces;
    for (auto& face : faces)
        if (face->bold == bold && face->italic == italic && face->fallback == fallback &&
            strcasecmp(face->name.c_str(), name) == 0)
            return face.get();
    faces.push_back(
        std::unique_ptr<FaceFile>(new FaceFile{name, fallback, bold, italic, {}, 0, false}));
    Resolve(faces.back().get());
    return faces.back().get();
}

// Faces of the same file share their sized fonts, whatever name led to them.
Font* FindSized(const FaceFile* face, int height, int width, bool western)
{
    auto& sized = State().sized;
    for (auto& entry : sized)
        if (entry.height == height && entry.width == width && entry.western == western &&
            entry.face->index == face->index && entry.face->embolden == face->embolden &&
            entry.face->file == face->file)
            return entry.font.get();
    sized.push_back({face, height, width, western,
                     std::make_unique<Font>(face->file.c_str(), face->index, face->embolden, height,
                                            width, western)});
    return sized.back().font.get();
}

// The code point of a Windows-1252 byte (iconv's table, read once); 0 where it has none.
uint32_t WesternCodePoint(unsigned char byte)
{
    static const auto table = [] {
        std::unique_ptr<uint32_t[]> codes(new uint32_t[256]());
        iconv_t converter = iconv_open("UCS-4LE", "CP1252");
        for (int i = 0; i < 256; ++i) {
            char in = static_cast<char>(i);
            unsigned char out[4] = {};
            char* inPointer = &in;
            char* outPointer = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = 4;
            if (converter != reinterpret_cast<iconv_t>(-1) &&
                iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                    static_cast<size_t>(-1))
                codes[i] =
                    out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
            else if (converter == reinterpret_cast<iconv_t>(-1) && (i < 0x80 || i >= 0xA0))
                codes[i] = static_cast<uint32_t>(i);
        }
        if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
        return codes;
    }();
    return table[byte];
}

// The names of the Windows-1251 font sets, which Windows substitutes by their faces with the
// Russian character set ("Arial Cyr" is Arial in code page 1251).
const char* const kCyrillicSets[] = {"Arial Cyr", "Courier New Cyr", "Times New Roman Cyr"};

int NormalHeight(int height)
{
    if (height == 0) return kDefaultHeight;
    if (height > kHeightMax) return kHeightMax;
    if (height < -kHeightMax) return -kHeightMax;
    return height;
}

FaceClass ClassOf(DWORD pitchAndFamily)
{
    const DWORD family = pitchAndFamily & 0xF0;
    if ((pitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN) return FaceClass::kMono;
    if (family == FF_ROMAN) return FaceClass::kSerif;
    return FaceClass::kSans;
}

// A font of an ANSI_CHARSET request takes its text as Windows-1252, as Wine does; the
// Windows-1251 font sets and every other character set take Windows-1251, the code page of
// the system the program is made for.
Font* FindFont(const char* name, DWORD pitchAndFamily, DWORD charSet, int weight, bool italic,
               int height, int width)
{
    width = std::min(width < 0 ? -width : width, kHeightMax);
    const bool bold = weight >= kBoldWeight;
    const FaceClass fallback = ClassOf(pitchAndFamily);
    height = NormalHeight(height);
    bool cyrillicSet = false;
    for (const char* set : kCyrillicSets) cyrillicSet = cyrillicSet || strcasecmp(name, set) == 0;
    const bool western = charSet == ANSI_CHARSET && !cyrillicSet;
    for (auto& request : State().requests)
        if (request.bold == bold && request.italic == italic && request.height == height &&
            request.width == width && request.fallback == fallback && request.western == western &&
            strcasecmp(request.name, name) == 0)
            return request.font;
    Request request;
    std::strncpy(request.name, name, kFaceNameMax);
    request.name[kFaceNameMax] = '\0';
    request.fallback = fallback;
    request.western = western;
    request.bold = bold;
    request.italic = italic;
    request.height = height;
    request.width = width;
    std::string family = request.name;
    if (cyrillicSet) family.resize(family.size() - 4);  // " Cyr"
    request.font =
        FindSized(FindFace(family.c_str(), fallback, bold, italic), height, width, western);
    State().requests.push_back(request);
    return request.font;
}

FontObject* LookupObject(HGDIOBJ object)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(object);
    auto& objects = State().objects;
    if (value < kFontBase || value - kFontBase >= objects.size()) return nullptr;
    FontObject* found = &objects[value - kFontBase];
    return found->alive ? found : nullptr;
}

HFONT NewObject(Font* font, bool smooth)
{
    Caches& state = State();
    size_t slot;
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    } else {
        if (state.objects.size() >= kFontSlots) return nullptr;
        slot = state.objects.size();
        state.objects.emplace_back();
        state.freeSlots.reserve(state.objects.capacity());
    }
    state.objects[slot] = FontObject{font, smooth, 0, true};
    return reinterpret_cast<HFONT>(kFontBase + slot);
}

}  // namespace

// The size is Wine's: a positive height h asks for the em of h * upem / (usWinAscent +
// usWinDescent) pixels, which Wine takes to a whole number of pixels with its rounding point
// at .575 (measured on the Liberation and DejaVu faces, heights 1 to 80); a negative height is
// the em itself. The cell is the rounded ascent plus the rounded descent at that em, so it may
// differ from the height asked for (40 gives 41 with Liberation Sans).
Font::Font(const char* file, int index, bool embolden, int height, int width, bool western)
    : embolden_(embolden), western_(western)
{
    FT_Library library = Library();
    if (library && *file && FT_New_Face(library, file, index, &face_) != 0) face_ = nullptr;
    if (face_ && !FT_IS_SCALABLE(face_)) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    if (!face_) {
        cellHeight_ = height > 0 ? height : -height;
        ascent_ = cellHeight_ * 4 / 5;
        return;
    }
    double ascent = face_->ascender, descent = -face_->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    const double upem = face_->units_per_EM;
    if (ascent + descent <= 0) ascent = upem * 0.8, descent = upem * 0.2;
    int ppem = height > 0 ? static_cast<int>(std::floor(height * upem / (ascent + descent) + 0.425))
                          : -height;
    if (ppem < 1) ppem = 1;
    ascent_ = static_cast<int>(std::lround(ascent * ppem / upem));
    cellHeight_ = ascent_ + static_cast<int>(std::lround(descent * ppem / upem));
    // A width scales the glyphs across so that the face's average character width
    // (xAvgCharWidth) comes to that many pixels.
    FT_F26Dot6 xsize = FT_F26Dot6{ppem} * 64;
    if (width > 0 && os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
        xsize = std::max<FT_F26Dot6>(64, std::lround(64.0 * width * upem / os2->xAvgCharWidth));
    FT_Set_Char_Size(face_, xsize, FT_F26Dot6{ppem} * 64, 72, 72);
    const FT_Int gasp = FT_Get_Gasp(face_, static_cast<FT_UInt>(ppem));
    greyAllowed_ = gasp == FT_GASP_NO_TABLE || (gasp & FT_GASP_DO_GRAY);
}

Font::~Font()
{
    if (face_) FT_Done_Face(face_);
}

const Glyph& Font::GlyphOf(unsigned char byte, bool grey)
{
    Glyph& glyph = glyphs_[grey][byte];
    if (!glyph.ready) Render(byte, grey, &glyph);
    return glyph;
}

// Grey glyphs are FreeType's hinted anti-aliased rendering in GDI's 17 levels (coverage v of
// 255 gives level v * 17 / 256); level 1 draws nothing on Wine, so it is stored as 0.
// Monochrome glyphs are hinted for monochrome and rendered so, with their own advances.
void Font::Render(unsigned char byte, bool grey, Glyph* glyph)
{
    glyph->ready = true;
    if (!face_) return;
    const FT_UInt index =
        FT_Get_Char_Index(face_, western_ ? WesternCodePoint(byte)
                                          : platform_common::codepage1251::ToCodePoint(byte));
    // Embolden works on outlines, so a synthetic bold never takes an embedded bitmap.
    const FT_Int32 flags =
        (grey ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO) | (embolden_ ? FT_LOAD_NO_BITMAP : 0);
    if (FT_Load_Glyph(face_, index, flags) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->rows = static_cast<int>(bitmap.rows);
    glyph->offset = pool_.size();
    pool_.resize(pool_.size() + static_cast<size_t>(glyph->width) * glyph->rows);
    uint8_t* out = pool_.data() + glyph->offset;
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int row = 0; row < glyph->rows; ++row) {
        // A negative pitch stores the rows bottom first.
        const int stored = bitmap.pitch < 0 ? glyph->rows - 1 - row : row;
        const unsigned char* in = bitmap.buffer + static_cast<size_t>(stored) * pitch;
        for (int x = 0; x < glyph->width; ++x) {
            int level;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                level = (in[x >> 3] >> (7 - (x & 7))) & 1 ? kFullLevel : 0;
            } else if (grey) {
                level = (in[x] * 17) >> 8;
                if (level == 1) level = 0;
            } else {
                level = in[x] >= 128 ? kFullLevel : 0;
            }
            *out++ = static_cast<uint8_t>(level);
        }
    }
}

Font* FontOf(HGDIOBJ object)
{
    if (FontObject* found = LookupObject(object)) return found->font;
    const int index = StockObjectIndex(object);
    if (index < 0) return nullptr;
    for (const StockFont& stock : kStockFonts) {
        if (stock.index != index) continue;
        Font*& font = State().stock[index];
        if (!font)
            font = FindFont("", stock.pitchAndFamily, stock.charSet, stock.weight, false,
                            stock.height, stock.width);
        return font;
    }
    return nullptr;
}

bool SmoothQuality(HGDIOBJ object)
{
    const FontObject* found = LookupObject(object);
    return !found || found->smooth;
}

void AddFontSelection(HGDIOBJ font, int delta)
{
    if (FontObject* found = LookupObject(font)) found->selected += delta;
}

}  // namespace platform_gdi32

using namespace platform_gdi32;

// Escapement, orientation, underline, strike-out and precisions are not applied: text is
// horizontal. A width is the average character width the glyphs are scaled to.
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR faceName)
{
    (void)escapement, (void)orientation, (void)underline, (void)strikeOut;
    (void)outPrecision, (void)clipPrecision;
    long result;
    if (platform_common::hooks::ShouldFail("CreateFontA", &result)) {
        SetLastError(static_cast<DWORD>(result));
        return nullptr;
    }
    Font* font = FindFont(faceName ? faceName : "", pitchAndFamily, charSet, weight, italic != 0,
                          height, width);
    return NewObject(font, quality != NONANTIALIASED_QUALITY);
}

namespace platform_gdi32 {

BOOL DeleteFontObject(HGDIOBJ object)
{
    FontObject* found = LookupObject(object);
    if (!found || found->selected > 0) return FALSE;
    *found = FontObject{};
    State().freeSlots.push_back(reinterpret_cast<uintptr_t>(object) - kFontBase);
    return TRUE;
}

}  // namespace platform_gdi32
