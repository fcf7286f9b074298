// The one table of result names the test suites print.
#include "support/hresult.h"

#include <mmsystem.h>
#include <ddraw.h>
#include <dinput.h>
#include <dsound.h>

#include <cstdio>

namespace test_support {
namespace {

struct Name {
    HRESULT value;
    const char* name;
};

// The COM names first, then each interface's own; a value may appear under several names.
const Name kNames[] = {
    {S_OK, "S_OK"},
    {S_FALSE, "S_FALSE"},
    {E_FAIL, "E_FAIL"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_POINTER, "E_POINTER"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},

    {DD_OK, "DD_OK"},
    {DDERR_DCALREADYCREATED, "DDERR_DCALREADYCREATED"},
    {DDERR_EXPIRED, "DDERR_EXPIRED"},
    {DDERR_GENERIC, "DDERR_GENERIC"},
    {DDERR_INVALIDCAPS, "DDERR_INVALIDCAPS"},
    {DDERR_INVALIDDIRECTDRAWGUID, "DDERR_INVALIDDIRECTDRAWGUID"},
    {DDERR_INVALIDMODE, "DDERR_INVALIDMODE"},
    {DDERR_INVALIDOBJECT, "DDERR_INVALIDOBJECT"},
    {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS"},
    {DDERR_INVALIDPIXELFORMAT, "DDERR_INVALIDPIXELFORMAT"},
    {DDERR_INVALIDRECT, "DDERR_INVALIDRECT"},
    {DDERR_MOREDATA, "DDERR_MOREDATA"},
    {DDERR_NOCOLORKEY, "DDERR_NOCOLORKEY"},
    {DDERR_NOCOLORKEYHW, "DDERR_NOCOLORKEYHW"},
    {DDERR_NOCOOPERATIVELEVELSET, "DDERR_NOCOOPERATIVELEVELSET"},
    {DDERR_NODC, "DDERR_NODC"},
    {DDERR_NODIRECTDRAWHW, "DDERR_NODIRECTDRAWHW"},
    {DDERR_NOEXCLUSIVEMODE, "DDERR_NOEXCLUSIVEMODE"},
    {DDERR_NOPALETTEATTACHED, "DDERR_NOPALETTEATTACHED"},
    {DDERR_NOTFOUND, "DDERR_NOTFOUND"},
    {DDERR_NOTLOCKED, "DDERR_NOTLOCKED"},
    {DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY"},
    {DDERR_OUTOFVIDEOMEMORY, "DDERR_OUTOFVIDEOMEMORY"},
    {DDERR_PRIMARYSURFACEALREADYEXISTS, "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY"},
    {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
    {DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED"},
    {DDERR_WRONGMODE, "DDERR_WRONGMODE"},

    {DS_OK, "DS_OK"},
    {DSERR_ALLOCATED, "DSERR_ALLOCATED"},
    {DSERR_BADFORMAT, "DSERR_BADFORMAT"},
    {DSERR_CONTROLUNAVAIL, "DSERR_CONTROLUNAVAIL"},
    {DSERR_GENERIC, "DSERR_GENERIC"},
    {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
    {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM"},
    {DSERR_NOAGGREGATION, "DSERR_NOAGGREGATION"},
    {DSERR_NODRIVER, "DSERR_NODRIVER"},
    {DSERR_NOINTERFACE, "DSERR_NOINTERFACE"},
    {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY"},
    {DSERR_UNSUPPORTED, "DSERR_UNSUPPORTED"},

    {DI_OK, "DI_OK"},
    {DI_NOEFFECT, "DI_NOEFFECT"},
    {DIERR_ACQUIRED, "DIERR_ACQUIRED"},
    {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
    {DIERR_GENERIC, "DIERR_GENERIC"},
    {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
    {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
    {DIERR_NOAGGREGATION, "DIERR_NOAGGREGATION"},
    {DIERR_NOINTERFACE, "DIERR_NOINTERFACE"},
    {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
    {DIERR_OBJECTNOTFOUND, "DIERR_OBJECTNOTFOUND"},
    {DIERR_OLDDIRECTINPUTVERSION, "DIERR_OLDDIRECTINPUTVERSION"},
    {DIERR_OTHERAPPHASPRIO, "DIERR_OTHERAPPHASPRIO"},
    {DIERR_OUTOFMEMORY, "DIERR_OUTOFMEMORY"},
    {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
};

// A name's family: DD for DD_OK and DDERR_GENERIC, E for E_FAIL.
std::string Family(const std::string& name)
{
    std::string family = name.substr(0, name.find('_'));
    if (family.size() > 3 && family.compare(family.size() - 3, 3, "ERR") == 0)
        family.resize(family.size() - 3);
    return family;
}

bool IsName(const std::string& text)
{
    for (const Name& n : kNames)
        if (text == n.name) return true;
    return false;
}

}  // namespace

std::string HrName(HRESULT hr, const char* like)
{
    std::string all;
    std::string family;
    for (const Name& n : kNames) {
        if (n.value != hr) continue;
        if (!all.empty()) all += '/';
        all += n.name;
        if (like && family.empty() && Family(n.name) == Family(like)) family = n.name;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(hr));
    const std::string& names = family.empty() ? all : family;
    return names.empty() ? hex : names + " (" + hex + ")";
}

::testing::AssertionResult HrCheck::operator()(const char*, const char*, HRESULT expected,
                                               HRESULT got) const
{
    if (expected == got) return ::testing::AssertionSuccess();
    // The expected result as the test names it, where it is one name.
    std::string name = IsName(expectedText) ? expectedText : "";
    std::string expectedName = name.empty() ? HrName(expected) : HrName(expected, name.c_str());
    return ::testing::AssertionFailure() << gotText << ": expected " << expectedName << ", got "
                                         << HrName(got, name.empty() ? nullptr : name.c_str());
}

}  // namespace test_support
