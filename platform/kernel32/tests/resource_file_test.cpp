// Compiled resource files as the Linux platform takes them: a file cut anywhere or with sizes
// that run past its end keeps the resources before the fault and loses the rest, and nothing
// is read outside the file.
#include <windows.h>

#include "kernel32/kernel32_internal.h"
#include "support/res_file.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Files stay registered for the program's life: each case keeps its bytes here.
std::deque<std::vector<unsigned char>>& Kept()
{
    static std::deque<std::vector<unsigned char>> kept;
    return kept;
}

void Register(std::vector<unsigned char> bytes)
{
    Kept().push_back(std::move(bytes));
    PlatformRegisterResources(Kept().back().data(), Kept().back().size());
}

bool Found(const std::string& name) { return FindResourceA(nullptr, name.c_str(), RT_RCDATA); }

TEST(ResourceFile, ACutFileKeepsTheEntriesBeforeTheCut)
{
    for (size_t cut = 0;; ++cut) {
        std::string first = "first" + std::to_string(cut), second = "second" + std::to_string(cut);
        std::vector<unsigned char> file =
            ResFile().Add(10, first, {1, 2, 3}).Add(10, second, {4, 5, 6, 7, 8}).Bytes();
        if (cut > file.size()) break;
        size_t secondEnd = file.size();
        file.resize(cut);
        Register(file);
        SCOPED_TRACE(cut);
        size_t firstHeader = ((8 + 4 + 2 * (first.size() + 1) + 3) & ~size_t{3}) + 16;
        bool firstWhole = cut >= 32 + firstHeader + 3;  // the empty entry, the header, the data
        EXPECT_EQ(Found(first), firstWhole);
        EXPECT_EQ(Found(second), cut >= secondEnd - 3) << "the second needs its five bytes";
    }
}

TEST(ResourceFile, SizesRunningPastTheFileEndIt)
{
    struct Case {
        const char* name;
        size_t offset;  // of a field in the second entry (the first resource's header)
        uint32_t value;
    };
    const Case cases[] = {
        {"datasize", 0, 0xFFFFFFF0u},  // its data size
        {"headersize", 4, 0xFFFFFFF0u},
        {"shortheader", 4, 12},  // too short for the fields after the name
        {"nameunended", 4, 24},  // the name runs past the header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file =
            ResFile().Add(10, c.name, {1, 2, 3}).Add(10, std::string(c.name) + "2", {4}).Bytes();
        std::vector<unsigned char> value;
        ResFile::Put32(value, c.value);
        std::copy(value.begin(), value.end(), file.begin() + 32 + static_cast<long>(c.offset));
        Register(file);
        EXPECT_FALSE(Found(c.name));
        EXPECT_FALSE(Found(std::string(c.name) + "2")) << "nothing after the fault";
    }
}

}  // namespace
