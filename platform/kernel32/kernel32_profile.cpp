// Ini files: GetPrivateProfileString/Int/SectionNames and WritePrivateProfileString over
// ordinary files found without regard to case. Each call reads the file afresh; a write keeps
// every other line as it was (comments too) and puts the file back whole, renamed into place.
// Sections and keys are matched without regard to case; the first section of a name counts.
// A name without a folder lives in the Windows folder, here the user's
// $XDG_CONFIG_HOME/gamelayer/windows.
#include <windows.h>

#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// An ini file larger than this is read only this far.
constexpr size_t kMaxIniSize = 16u << 20;

std::string Trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

bool SameName(const std::string& a, const char* b)
{
    size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        auto lower = [](unsigned char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF) ? c + 0x20 : c;
        };
        if (lower(x) != lower(y)) return false;
    }
    return true;
}

// The section a line opens ("[name]", trimmed), or false.
bool SectionOf(const std::string& line, std::string* name)
{
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] != '[') return false;
    size_t close = trimmed.find(']');
    if (close == std::string::npos) close = trimmed.size();
    *name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, both trimmed; false for other lines.
bool EntryOf(const std::string& line, std::string* key, std::string* value)
{
    size_t equals = line.find('=');
    std::string trimmed = Trim(line);
    if (equals == std::string::npos || trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[')
        return false;
    *key = Trim(line.substr(0, equals));
    *value = Trim(line.substr(equals + 1));
    return true;
}

std::string IniPath(LPCSTR fileName)
{
    if (!std::strchr(fileName, '\\') && !std::strchr(fileName, '/')) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        std::string base = config && config[0] == '/'
                               ? std::string(config)
                               : std::string(home && *home ? home : "/tmp") + "/.config";
        std::string folder = base + "/gamelayer/windows";
        for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
            mkdir(folder.substr(0, slash).c_str(), 0700);
            if (slash == std::string::npos) break;
        }
        return platform_kernel32::HostPath((folder + "/" + fileName).c_str());
    }
    return platform_kernel32::HostPath(fileName);
}

// The file's lines without their ends; false when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>* lines, DWORD* error)
{
    lines->clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = fd < 0 && errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
        if (fd >= 0) close(fd);
        return false;
    }
    std::string text(std::min<size_t>(static_cast<size_t>(st.st_size), kMaxIniSize), '\0');
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = read(fd, &text[done], text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    text.resize(done);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
        start = end + 1;
    }
    return true;
}

struct Section {
    std::string name;
    size_t header;  // the line of its "[name]"
    size_t end;     // one past its last line
};

std::vector<Section> Sections(const std::vector<std::string>& lines)
{
    std::vector<Section> sections;
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!SectionOf(lines[i], &name)) continue;
        if (!sections.empty()) sections.back().end = i;
        sections.push_back(Section{name, i, lines.size()});
    }
    return sections;
}

const Section* Find(const std::vector<Section>& sections, const char* name)
{
    for (const Section& section : sections)
        if (SameName(section.name, name)) return &section;
    return nullptr;
}

// Copies a list of names, each with its zero, and a last zero; cut to `size` as Windows cuts
// it: what fits in size - 2, then two zeros. Gives the characters written but the last zero.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size)
{
    if (size == 0) return 0;
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    std::string list;
    for (const std::string& name : names) list += name + '\0';
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

// Copies one string cut to the buffer; the characters written.
DWORD CopyString(const std::string& text, LPSTR out, DWORD size)
{
    if (size == 0) return 0;
    size_t length = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return static_cast<DWORD>(length);
}

// A value written between matching quotes reads without them.
std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, DWORD* error)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool written = close(fd) == 0 && done == text.size();
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        *error = ERROR_DISK_FULL;
        return false;
    }
    return true;
}

}  // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                      LPSTR returned, DWORD size, LPCSTR fileName)
{
    if (!returned || size == 0) return 0;
    std::vector<std::string> lines;
    DWORD error = 0;
    bool read = fileName && ReadLines(IniPath(fileName), &lines, &error);
    std::vector<Section> sections = Sections(lines);
    if (!section) {
        std::vector<std::string> names;
        for (const Section& s : sections) names.push_back(s.name);
        return CopyList(names, returned, size);
    }
    const Section* found = read ? Find(sections, section) : nullptr;
    if (!key) {
        std::vector<std::string> names;
        std::string name, value;
        if (found)
            for (size_t i = found->header + 1; i < found->end; ++i)
                if (EntryOf(lines[i], &name, &value)) names.push_back(name);
        return CopyList(names, returned, size);
    }
    if (found) {
        std::string name, value;
        for (size_t i = found->header + 1; i < found->end; ++i)
            if (EntryOf(lines[i], &name, &value) && SameName(name, key))
                return CopyString(Unquote(value), returned, size);
    }
    // The default without its trailing blanks.
    std::string fallback = defaultValue ? defaultValue : "";
    fallback.erase(fallback.find_last_not_of(' ') + 1);
    return CopyString(fallback, returned, size);
}

DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR returned, DWORD size, LPCSTR fileName)
{
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, returned, size, fileName);
}

// The number the value starts with (decimal, or hexadecimal after 0x); 0 where it starts with
// none, and 0 for a negative number, as documented.
UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    char text[64];
    const char kMissing[] = "\x01";
    GetPrivateProfileStringA(section, key, kMissing, text, sizeof text, fileName);
    if (std::strcmp(text, kMissing) == 0 || !text[0]) return static_cast<UINT>(defaultValue);
    const char* digits = text;
    bool negative = *digits == '-';
    if (*digits == '-' || *digits == '+') ++digits;
    int base = 10;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits += 2;
    }
    uint32_t number = 0;
    for (; *digits; ++digits) {
        int digit = *digits >= '0' && *digits <= '9'   ? *digits - '0'
                    : *digits >= 'a' && *digits <= 'f' ? *digits - 'a' + 10
                    : *digits >= 'A' && *digits <= 'F' ? *digits - 'A' + 10
                                                       : 99;
        if (digit >= base) break;
        number = number * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    return negative && number ? 0 : number;
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // All null: a flush of the cache Windows keeps, which gives FALSE whatever becomes of it;
    // here every write is on disk already.
    if (!section && !key && !value) return FALSE;
    if (!section) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::string path = IniPath(fileName);
    std::vector<std::string> lines;
    DWORD error = 0;
    if (!ReadLines(path, &lines, &error) && error != ERROR_FILE_NOT_FOUND) {
        SetLastError(error);
        return FALSE;
    }
    std::vector<Section> sections = Sections(lines);
    const Section* found = Find(sections, section);
    std::string entry = key && value ? std::string(key) + "=" : "";
    if (key && value) {
        std::string text = value;
        entry += text.substr(std::min(text.size(), text.find_first_not_of(' ')));
    }
    if (!key) {
        if (!found) return TRUE;  // nothing to delete
        lines.erase(lines.begin() + static_cast<long>(found->header),
                    lines.begin() + static_cast<long>(found->end));
    } else if (!found) {
        if (!value) return TRUE;
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(entry);
    } else {
        size_t at = found->end;
        std::string name, old;
        for (size_t i = found->header + 1; i < found->end; ++i)
            if (EntryOf(lines[i], &name, &old) && SameName(name, key)) {
                at = i;
                break;
            }
        if (at == found->end) {
            if (!value) return TRUE;
            // After the section's last line that is not blank.
            size_t after = found->end;
            while (after > found->header + 1 && Trim(lines[after - 1]).empty()) --after;
            lines.insert(lines.begin() + static_cast<long>(after), entry);
        } else if (!value) {
            lines.erase(lines.begin() + static_cast<long>(at));
        } else {
            lines[at] = name + "=" + entry.substr(entry.find('=') + 1);  // the key as written
        }
    }
    // The file is written back as Windows writes it: each key=value line without the blanks
    // around its parts; other lines as they were.
    for (std::string& line : lines) {
        std::string name, text;
        if (EntryOf(line, &name, &text) && (!key || !value || !SameName(name, key)))
            line = name + "=" + text;
    }
    if (!WriteLines(path, lines, &error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
