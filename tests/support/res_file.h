// Compiled resource files (.res) made in a test, as windres writes them: the empty entry that
// marks a 32-bit file, then each resource's header (sizes, type, name, language) and data,
// every part aligned to four bytes.
#ifndef TESTS_SUPPORT_RES_FILE_H
#define TESTS_SUPPORT_RES_FILE_H

#include <cstdint>
#include <string>
#include <vector>

class ResFile {
public:
    ResFile() { Add(0, 0, {}); }

    // A resource of a numbered type, named by number or by (ASCII) string.
    ResFile& Add(uint16_t type, uint16_t name, const std::vector<unsigned char>& data,
                 uint16_t language = 0x0409)
    {
        return Add(type, Ordinal(name), data, language);
    }
    ResFile& Add(uint16_t type, const std::string& name, const std::vector<unsigned char>& data,
                 uint16_t language = 0x0409)
    {
        std::vector<unsigned char> text;
        for (char c : name) Put16(text, static_cast<unsigned char>(c));
        Put16(text, 0);
        return Add(type, text, data, language);
    }

    const std::vector<unsigned char>& Bytes() const { return bytes_; }

    static void Put16(std::vector<unsigned char>& v, uint32_t x)
    {
        v.push_back(static_cast<unsigned char>(x)), v.push_back(static_cast<unsigned char>(x >> 8));
    }
    static void Put32(std::vector<unsigned char>& v, uint32_t x) { Put16(v, x), Put16(v, x >> 16); }

private:
    static std::vector<unsigned char> Ordinal(uint16_t number)
    {
        std::vector<unsigned char> id;
        Put16(id, 0xFFFF), Put16(id, number);
        return id;
    }
    static void Align(std::vector<unsigned char>& v)
    {
        while (v.size() % 4) v.push_back(0);
    }

    ResFile& Add(uint16_t type, const std::vector<unsigned char>& name,
                 const std::vector<unsigned char>& data, uint16_t language)
    {
        std::vector<unsigned char> header;
        std::vector<unsigned char> typeId = Ordinal(type);
        header.insert(header.end(), typeId.begin(), typeId.end());
        header.insert(header.end(), name.begin(), name.end());
        Align(header);
        Put32(header, 0);                                // data version
        Put16(header, 0x1030), Put16(header, language);  // memory flags, language
        Put32(header, 0), Put32(header, 0);              // version, characteristics
        Put32(bytes_, static_cast<uint32_t>(data.size()));
        Put32(bytes_, static_cast<uint32_t>(header.size() + 8));
        bytes_.insert(bytes_.end(), header.begin(), header.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        Align(bytes_);
        return *this;
    }

    std::vector<unsigned char> bytes_;
};

#endif
