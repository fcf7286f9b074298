// The program's resources: the compiled resource files (.res) the program carries, registered
// at start by the code gamelayer_add_resources generates, and FindResource, LoadResource,
// LockResource, SizeofResource and FreeResource over them. A .res file is a run of entries, each
// a header (sizes, type, name, language) and its data, every part aligned to four bytes.
#include "kernel32/kernel32_internal.h"

#include "common/codepage1251.h"
#include "common/state.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr uintptr_t kModuleHandle = 0x00400000;  // the program's, as GetModuleHandleA(NULL)
constexpr WORD kLangNeutral = 0x0000;
constexpr WORD kLangUser = 0x0419;       // Russian: the language of the code page, 1251
constexpr WORD kLangEnglishUs = 0x0409;  // windres' default language

// A type or name: a number, or a string kept upper case (names match without regard to case).
struct Id {
    bool isNumber = false;
    WORD number = 0;
    std::u16string text;
};

struct Resource {
    Id type;
    Id name;
    WORD language;
    const unsigned char* data;
    DWORD size;
};

struct Table {
    std::deque<Resource> resources;  // a deque: an HRSRC is the address of its entry
};

Table& Resources() { return platform_common::KeptState<Table>(); }

uint32_t Read16(const unsigned char* p) { return p[0] | p[1] << 8; }
uint32_t Read32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

char16_t Upper(char16_t c)
{
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);  // Cyrillic
    if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);
    return c;
}

// Reads a type or name at `offset` of a header `size` bytes long; false when it runs past.
bool ReadId(const unsigned char* header, size_t size, size_t* offset, Id* id)
{
    if (*offset + 2 > size) return false;
    if (Read16(header + *offset) == 0xFFFF) {
        if (*offset + 4 > size) return false;
        id->isNumber = true;
        id->number = static_cast<WORD>(Read16(header + *offset + 2));
        *offset += 4;
        return true;
    }
    for (;;) {
        if (*offset + 2 > size) return false;
        char16_t c = static_cast<char16_t>(Read16(header + *offset));
        *offset += 2;
        if (c == 0) return true;
        id->text.push_back(Upper(c));
    }
}

// The id a caller names: MAKEINTRESOURCE(n), "#n", or a string (Windows-1251).
Id FromArgument(LPCSTR argument)
{
    Id id;
    uintptr_t value = reinterpret_cast<uintptr_t>(argument);
    if (value >> 16 == 0) {
        id.isNumber = true;
        id.number = static_cast<WORD>(value);
        return id;
    }
    if (argument[0] == '#') {
        unsigned long number = 0;
        const char* digit = argument + 1;
        while (*digit >= '0' && *digit <= '9' && number <= 0xFFFF)
            number = number * 10 + static_cast<unsigned long>(*digit++ - '0');
        if (*digit == 0 && digit != argument + 1 && number <= 0xFFFF) {
            id.isNumber = true;
            id.number = static_cast<WORD>(number);
            return id;
        }
    }
    for (const char* c = argument; *c; ++c)
        id.text.push_back(Upper(static_cast<char16_t>(
            platform_common::codepage1251::ToCodePoint(static_cast<unsigned char>(*c)))));
    return id;
}

bool Same(const Id& a, const Id& b)
{
    return a.isNumber == b.isNumber && (a.isNumber ? a.number == b.number : a.text == b.text);
}

bool OurModule(HMODULE module)
{
    return !module || reinterpret_cast<uintptr_t>(module) == kModuleHandle;
}

const Resource* Known(HRSRC handle)
{
    for (const Resource& resource : Resources().resources)
        if (reinterpret_cast<HRSRC>(const_cast<Resource*>(&resource)) == handle) return &resource;
    return nullptr;
}

// The resource of this type and name: in `language` when one is asked for, else in the user's
// language, neutral, US English, then the first in any language.
HRSRC Find(HMODULE module, LPCSTR type, LPCSTR name, const WORD* language)
{
    if (!OurModule(module) || !type || !name) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    Id wantedType = FromArgument(type), wantedName = FromArgument(name);
    bool typeFound = false, nameFound = false;
    const Resource* best = nullptr;
    int bestRank = 0;
    for (const Resource& resource : Resources().resources) {
        if (!Same(resource.type, wantedType)) continue;
        typeFound = true;
        if (!Same(resource.name, wantedName)) continue;
        nameFound = true;
        int rank = 0;
        if (language)
            rank = resource.language == *language ? 3 : 0;
        else
            rank = resource.language == kLangUser        ? 4
                   : resource.language == kLangNeutral   ? 3
                   : resource.language == kLangEnglishUs ? 2
                                                         : 1;
        if (rank > bestRank) best = &resource, bestRank = rank;
    }
    if (!best) {
        SetLastError(!typeFound   ? ERROR_RESOURCE_TYPE_NOT_FOUND
                     : !nameFound ? ERROR_RESOURCE_NAME_NOT_FOUND
                                  : ERROR_RESOURCE_LANG_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<Resource*>(best));
}

}  // namespace

// Takes the entries of one compiled resource file; one that runs past its end ends the file
// there (the entries before it stay).
void PlatformRegisterResources(const unsigned char* data, size_t size)
{
    size_t at = 0;
    while (size - at >= 8) {
        const unsigned char* entry = data + at;
        uint32_t dataSize = Read32(entry), headerSize = Read32(entry + 4);
        if (headerSize < 8 + 4 + 4 + 16 || headerSize > size - at ||
            dataSize > size - at - headerSize)
            return;
        Resource resource{};
        size_t offset = 8;
        if (!ReadId(entry, headerSize, &offset, &resource.type) ||
            !ReadId(entry, headerSize, &offset, &resource.name))
            return;
        offset = (offset + 3) & ~size_t{3};
        if (offset + 16 > headerSize) return;
        resource.language = static_cast<WORD>(Read16(entry + headerSize - 10));
        resource.data = entry + headerSize;
        resource.size = dataSize;
        // The file's first entry is an empty one of type 0 that marks a 32-bit .res file.
        if (!(resource.type.isNumber && resource.type.number == 0))
            Resources().resources.push_back(resource);
        size_t next = static_cast<size_t>(headerSize) + dataSize;
        next = (next + 3) & ~size_t{3};
        if (next > size - at) return;
        at += next;
    }
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    return Find(module, type, name, nullptr);
}

HRSRC WINAPI FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language)
{
    return Find(module, type, name, &language);
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC handle)
{
    const Resource* resource = OurModule(module) ? Known(handle) : nullptr;
    if (!resource) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // As on Win32, the handle of loaded resource data is its address.
    return const_cast<unsigned char*>(resource->data);
}

LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC handle)
{
    const Resource* resource = OurModule(module) ? Known(handle) : nullptr;
    if (!resource) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return resource->size;
}

// Resource data lives as long as the program; there is nothing to free.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }
