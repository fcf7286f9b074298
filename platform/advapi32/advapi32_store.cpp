// The registry file: a text file of keys and values, read with sizes bounded and written
// whole to a new file renamed into place, so that a crash or a full disk never leaves half a
// registry. A file that is not one, or is damaged, is set aside and a new one started.
//   GAMELAYER REGISTRY 1
//   [HKCU\Software\Game]            a key, then its values:
//   !class=Name                     the key's class, where it has one
//   "Name"=4:2a000000               type, then the data in hex
// Names escape '%', '"', '\\', '[', ']', '=' and bytes outside printable ASCII as %HH.
#include "advapi32/advapi32_internal.h"

#include "common/codepage1251.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kHeader[] = "GAMELAYER REGISTRY 1";

std::string Escape(const std::string& name)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || c > 0x7E || std::strchr("%\"\\[]=", c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// False when the text holds a bad escape or a character that should have been escaped.
bool Unescape(const std::string& text, std::string* name)
{
    name->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return false;
            int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) return false;
            *name += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (std::strchr("\"\\[]=", c) || static_cast<unsigned char>(c) < 0x20) {
            return false;
        } else {
            *name += c;
        }
    }
    return true;
}

void Write(const platform_advapi32::Key& key, const std::string& path, std::string* out)
{
    if (key.isVolatile) return;
    if (!path.empty()) {
        *out += '[' + path + "]\n";
        if (!key.className.empty()) *out += "!class=" + Escape(key.className) + '\n';
        static const char hex[] = "0123456789abcdef";
        for (const auto& entry : key.values) {
            const platform_advapi32::Value& value = entry.second;
            *out += '"' + Escape(value.name) + "\"=" + std::to_string(value.type) + ':';
            for (BYTE b : value.data) {
                *out += hex[b >> 4];
                *out += hex[b & 15];
            }
            *out += '\n';
        }
    }
    for (const auto& entry : key.subkeys) {
        std::string child = Escape(entry.second->name);
        Write(*entry.second, path.empty() ? child : path + '\\' + child, out);
    }
}

// The key at a path from the root, made as needed; null when a part is empty or badly escaped.
platform_advapi32::Key* Walk(platform_advapi32::Key& root, const std::string& path)
{
    platform_advapi32::Key* key = &root;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('\\', start);
        std::string part;
        if (!Unescape(path.substr(start, end - start), &part) || part.empty()) return nullptr;
        auto& child = key->subkeys[platform_advapi32::Fold(part)];
        if (!child) {
            child = std::make_shared<platform_advapi32::Key>();
            child->name = part;
        }
        key = child.get();
        if (end == std::string::npos) return key;
        start = end + 1;
    }
}

bool ParseValue(const std::string& line, platform_advapi32::Key* key)
{
    size_t close = line.find("\"=", 1);
    if (line.size() < 4 || line[0] != '"' || close == std::string::npos) return false;
    platform_advapi32::Value value;
    if (!Unescape(line.substr(1, close - 1), &value.name)) return false;
    size_t colon = line.find(':', close + 2);
    if (colon == std::string::npos || colon == close + 2) return false;
    std::string type = line.substr(close + 2, colon - close - 2);
    if (type.size() > 10 || type.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long long number = std::strtoull(type.c_str(), nullptr, 10);
    if (number > 0xFFFFFFFFull) return false;
    value.type = static_cast<DWORD>(number);
    size_t digits = line.size() - colon - 1;
    if (digits % 2 || digits / 2 > platform_advapi32::kMaxValueSize) return false;
    value.data.reserve(digits / 2);
    for (size_t i = colon + 1; i < line.size(); i += 2) {
        int high = HexDigit(line[i]), low = HexDigit(line[i + 1]);
        if (high < 0 || low < 0) return false;
        value.data.push_back(static_cast<BYTE>(high * 16 + low));
    }
    std::string folded = platform_advapi32::Fold(value.name);
    key->values[folded] = std::move(value);
    return true;
}

// The tree a registry file's text holds; null when the text is not one.
platform_advapi32::Tree Parse(const std::string& text)
{
    auto root = std::make_shared<platform_advapi32::Key>();
    size_t start = 0;
    bool header = false;
    platform_advapi32::Key* key = nullptr;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) return nullptr;  // every line ends, the last one too
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!header) {
            if (line != kHeader) return nullptr;
            header = true;
        } else if (!line.empty() && line[0] == '[') {
            if (line.back() != ']') return nullptr;
            key = Walk(*root, line.substr(1, line.size() - 2));
            if (!key) return nullptr;
        } else if (key && line.compare(0, 7, "!class=") == 0) {
            if (!Unescape(line.substr(7), &key->className)) return nullptr;
        } else if (!key || !ParseValue(line, key)) {
            return nullptr;
        }
    }
    return header ? root : nullptr;
}

void SetAside(const std::string& path, const char* why)
{
    std::string aside = path + ".bad";
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        std::fprintf(stderr, "registry: %s %s; set aside as %s, a new registry started\n",
                     path.c_str(), why, aside.c_str());
    else
        std::fprintf(stderr, "registry: %s %s and cannot be set aside (%s); it is not used\n",
                     path.c_str(), why, std::strerror(errno));
}

// Makes every folder of a file's path.
bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

namespace platform_advapi32 {

std::string Fold(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0xA8)  // Ё
            c = static_cast<char>(0xB8);
    }
    return folded;
}

std::string RegistryPath()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    char module[MAX_PATH * 4] = {};
    DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    std::string program = length ? module : "program";
    size_t slash = program.find_last_of('\\');
    if (slash != std::string::npos) program = program.substr(slash + 1);
    if (program.empty() || program == "." || program == "..") program = "program";
    program = platform_common::codepage1251::ToUtf8(program.c_str());
    return base + "/gamelayer/registry/" + program + ".reg";
}

Tree Load(const std::string& path)
{
    auto empty = std::make_shared<Key>();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            std::fprintf(stderr, "registry: %s cannot be read (%s); starting empty\n", path.c_str(),
                         std::strerror(errno));
        return empty;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        SetAside(path, "is not a regular file");
        return empty;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        close(fd);
        SetAside(path, "is too large to be a registry");
        return empty;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = read(fd, &text[done], text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    text.resize(done);
    Tree tree = Parse(text);
    if (!tree) {
        SetAside(path, "is not a registry file of this program or is damaged");
        return empty;
    }
    return tree;
}

bool Save(const std::string& path, const Key& root)
{
    std::string text = std::string(kHeader) + '\n';
    Write(root, "", &text);
    if (!MakeFolders(path)) return false;
    std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // No fsync: the rename alone keeps a crash of the program from leaving half a file, and a
    // sync on every change would cost a game that writes many values a disk flush each.
    bool written = done == text.size();
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform_advapi32
