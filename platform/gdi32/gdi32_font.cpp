// CreateFontA and DeleteObject: logical fonts resolved through fontconfig, faces sized and
// rendered with FreeType. Resolutions, sized faces and their glyphs are cached for the life of
// the process and font handles come from a free list, so a warm create-draw-delete allocates
// nothing.
#include "gdi32/gdi32_font.h"

#include "common/codepage1251.h"
#include "gdi32/gdi32_stock.h"
#include "common/hooks.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace platform_gdi {

namespace {

constexpr int kFaceNameMax = 31;  // a LOGFONT face name holds 32 characters with its zero
constexpr int kHeightMax = 1024;  // taller requests are drawn at this size
constexpr int kDefaultHeight = 16;
constexpr int kBoldWeight = 600;  // GDI weights from here on ask for a bold face

// Created fonts' handles: kFontBase + slot, a range no other gdi32 handle uses.
constexpr uintptr_t kFontBase = 0x0F000000;
constexpr size_t kFontSlots = 0x100000;

// A face name, weight and slant as fontconfig resolved them.
struct FaceFile {
    std::string family;
    bool bold;
    bool italic;
    std::string file;
    int index;
    bool embolden;
};

struct SizedFont {
    const FaceFile* face;
    int height;
    std::unique_ptr<Font> font;
};

// What CreateFontA was asked for, and the font it got.
struct Request {
    char name[kFaceNameMax + 1];
    bool bold;
    bool italic;
    int height;
    Font* font;
};

struct FontObject {
    Font* font = nullptr;
    int selected = 0;
    bool alive = false;
};

struct StockFont {
    int index;
    const char* family;
    int weight;
    int height;
};

// The stock fonts as generic families near the sizes and weights of their Windows faces.
const StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, "monospace", FW_NORMAL, 12},    {ANSI_FIXED_FONT, "monospace", FW_NORMAL, 13},
    {ANSI_VAR_FONT, "sans-serif", FW_NORMAL, 13},    {SYSTEM_FONT, "sans-serif", FW_BOLD, 16},
    {DEVICE_DEFAULT_FONT, "sans-serif", FW_BOLD, 16}, {SYSTEM_FIXED_FONT, "monospace", FW_NORMAL, 15},
    {DEFAULT_GUI_FONT, "sans-serif", FW_NORMAL, -11},
};

struct Caches {
    std::vector<std::unique_ptr<FaceFile>> faces;
    std::vector<SizedFont> sized;
    std::vector<Request> requests;
    std::vector<FontObject> objects;
    std::vector<size_t> freeSlots;
    Font* stock[20] = {};
};

Caches& State()
{
    static Caches caches;
    return caches;
}

FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// "Arial Cyr" and its kind name the face of a Windows-1251 font set: the face itself.
std::string FamilyOf(const char* name)
{
    size_t length = std::strlen(name);
    const char suffix[] = " cyr";
    const size_t suffixLength = sizeof(suffix) - 1;
    if (length > suffixLength && strcasecmp(name + length - suffixLength, suffix) == 0)
        length -= suffixLength;
    return std::string(name, length);
}

// Asks fontconfig for the scalable face nearest to the family, weight and slant that covers
// Russian (the code page of the A functions' text). Falls back to fontconfig's default face.
void Resolve(FaceFile* face)
{
    face->index = 0;
    face->embolden = false;
    static const bool ready = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit(FcFini);  // nothing keeps fontconfig objects; leak checkers then see none
        return true;
    }();
    if (!ready) return;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face->family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, face->bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, face->italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        face->file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face->index = index;
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        face->embolden = embolden == FcTrue;
    FcPatternDestroy(match);
}

const FaceFile* FindFace(const std::string& family, bool bold, bool italic)
{
    auto& faces = State().faces;
    for (auto& face : faces)
        if (face->bold == bold && face->italic == italic && strcasecmp(face->family.c_str(), family.c_str()) == 0)
            return face.get();
    faces.push_back(std::unique_ptr<FaceFile>(new FaceFile{family, bold, italic, {}, 0, false}));
    Resolve(faces.back().get());
    return faces.back().get();
}

// Faces of the same file share their sized fonts, whatever name led to them.
Font* FindSized(const FaceFile* face, int height)
{
    auto& sized = State().sized;
    for (auto& entry : sized)
        if (entry.height == height && entry.face->index == face->index && entry.face->embolden == face->embolden &&
            entry.face->file == face->file)
            return entry.font.get();
    sized.push_back({face, height, std::make_unique<Font>(face->file.c_str(), face->index, face->embolden, height)});
    return sized.back().font.get();
}

int NormalHeight(int height)
{
    if (height == 0) return kDefaultHeight;
    if (height > kHeightMax) return kHeightMax;
    if (height < -kHeightMax) return -kHeightMax;
    return height;
}

Font* FindFont(const char* name, int weight, bool italic, int height)
{
    const bool bold = weight >= kBoldWeight;
    height = NormalHeight(height);
    for (auto& request : State().requests)
        if (request.bold == bold && request.italic == italic && request.height == height &&
            strcasecmp(request.name, name) == 0)
            return request.font;
    Request request;
    std::strncpy(request.name, name, kFaceNameMax);
    request.name[kFaceNameMax] = '\0';
    request.bold = bold;
    request.italic = italic;
    request.height = height;
    request.font = FindSized(FindFace(FamilyOf(request.name), bold, italic), height);
    State().requests.push_back(request);
    return request.font;
}

// The family asked for when the face name is empty, from the pitch and the family bits.
const char* GenericFamily(DWORD pitchAndFamily)
{
    const DWORD family = pitchAndFamily & 0xF0;
    if ((pitchAndFamily & 3) == FIXED_PITCH || family == 0x30) return "monospace";  // FF_MODERN
    if (family == 0x10) return "serif";                                             // FF_ROMAN
    return "sans-serif";
}

FontObject* LookupObject(HGDIOBJ object)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(object);
    auto& objects = State().objects;
    if (value < kFontBase || value - kFontBase >= objects.size()) return nullptr;
    FontObject* found = &objects[value - kFontBase];
    return found->alive ? found : nullptr;
}

HFONT NewObject(Font* font)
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
    state.objects[slot] = FontObject{font, 0, true};
    return reinterpret_cast<HFONT>(kFontBase + slot);
}

}  // namespace

Font::Font(const char* file, int index, bool embolden, int height) : embolden_(embolden)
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
    // GDI's cell: usWinAscent + usWinDescent of the OS/2 table, or the face's ascender and
    // descender where the table is missing.
    double ascent = face_->ascender, descent = -face_->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    const double upem = face_->units_per_EM;
    if (ascent + descent <= 0) ascent = upem * 0.8, descent = upem * 0.2;
    double ppem;
    if (height > 0) {
        ppem = height * upem / (ascent + descent);
        cellHeight_ = height;
        ascent_ = static_cast<int>(std::lround(ascent * height / (ascent + descent)));
    } else {
        ppem = -height;
        cellHeight_ = static_cast<int>(std::lround((ascent + descent) * ppem / upem));
        ascent_ = static_cast<int>(std::lround(ascent * ppem / upem));
    }
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
}

Font::~Font()
{
    if (face_) FT_Done_Face(face_);
}

const Glyph& Font::GlyphOf(unsigned char byte)
{
    Glyph& glyph = glyphs_[byte];
    if (!glyph.ready) Render(byte, &glyph);
    return glyph;
}

void Font::Render(unsigned char byte, Glyph* glyph)
{
    glyph->ready = true;
    if (!face_) return;
    const FT_UInt index = FT_Get_Char_Index(face_, platform_cp1251::ToCodePoint(byte));
    // Embolden works on outlines, so a synthetic bold never takes an embedded bitmap.
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO | (embolden_ ? FT_LOAD_NO_BITMAP : 0)) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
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
            const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (in[x >> 3] >> (7 - (x & 7))) & 1 : in[x] >= 128;
            *out++ = ink ? 1 : 0;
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
        if (!font) font = FindFont(stock.family, stock.weight, false, stock.height);
        return font;
    }
    return nullptr;
}

void AddFontSelection(HGDIOBJ font, int delta)
{
    if (FontObject* found = LookupObject(font)) found->selected += delta;
}

}  // namespace platform_gdi

using namespace platform_gdi;

// Width, escapement, orientation, underline, strike-out, character set, precisions and quality
// are not applied: text is horizontal, monochrome, in the A functions' code page.
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    (void)width, (void)escapement, (void)orientation, (void)underline, (void)strikeOut, (void)charSet;
    (void)outPrecision, (void)clipPrecision, (void)quality;
    long result;
    if (platform_hooks::ShouldFail("CreateFontA", &result)) {
        SetLastError(static_cast<DWORD>(result));
        return nullptr;
    }
    const char* name = faceName && *faceName ? faceName : GenericFamily(pitchAndFamily);
    return NewObject(FindFont(name, weight, italic != 0, height));
}

// Only fonts are ever created here; stock objects need no deleting and report success.
BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    if (StockObjectIndex(object) >= 0) return TRUE;
    FontObject* found = LookupObject(object);
    if (!found || found->selected > 0) return FALSE;
    *found = FontObject{};
    State().freeSlots.push_back(reinterpret_cast<uintptr_t>(object) - kFontBase);
    return TRUE;
}
