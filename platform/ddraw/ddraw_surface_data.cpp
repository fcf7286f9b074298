// Private data of surfaces: bytes or an interface pointer kept under a tag. An interface is held
// with a reference of the surface's own, released when the data is replaced or freed or the
// surface is destroyed; getting it gives the pointer without adding a reference (as Wine does).
#include "ddraw/ddraw_internal.h"

#include <algorithm>
#include <cstring>

namespace platform_ddraw {

HRESULT Surface::SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::SetPrivateData", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!data) return DDERR_INVALIDPARAMS;
    const bool object = flags & DDSPD_IUNKNOWNPOINTER;
    if (object && size != sizeof(IUnknown*)) return DDERR_INVALIDPARAMS;
    PrivateData made{tag, {}, nullptr, (flags & DDSPD_VOLATILE) != 0, contents_};
    if (object) {
        made.object = static_cast<IUnknown*>(data);
        made.object->AddRef();
    } else {
        made.bytes.assign(static_cast<const uint8_t*>(data),
                          static_cast<const uint8_t*>(data) + size);
    }
    auto kept = std::find_if(privateData_.begin(), privateData_.end(),
                             [&](const PrivateData& d) { return d.tag == tag; });
    IUnknown* replaced = nullptr;
    if (kept == privateData_.end()) {
        privateData_.push_back(std::move(made));
    } else {
        replaced = kept->object;
        *kept = std::move(made);
    }
    if (replaced) replaced->Release();
    return DD_OK;
}

// A buffer too small for the data (or none given with a size of 0) is told the size needed.
HRESULT Surface::GetPrivateData(REFGUID tag, LPVOID buffer, LPDWORD size)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!size) return DDERR_INVALIDPARAMS;
    auto kept = std::find_if(privateData_.begin(), privateData_.end(),
                             [&](const PrivateData& d) { return d.tag == tag; });
    if (kept == privateData_.end()) return DDERR_NOTFOUND;
    if (kept->isVolatile && kept->contents != contents_) return DDERR_EXPIRED;
    const DWORD needed = kept->object ? DWORD(sizeof(IUnknown*)) : DWORD(kept->bytes.size());
    if (*size < needed) {
        *size = needed;
        return DDERR_MOREDATA;
    }
    if (!buffer) return DDERR_INVALIDPARAMS;
    if (kept->object)
        std::memcpy(buffer, &kept->object, sizeof(IUnknown*));
    else if (needed)
        std::memcpy(buffer, kept->bytes.data(), needed);
    *size = needed;
    return DD_OK;
}

HRESULT Surface::FreePrivateData(REFGUID tag)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    auto kept = std::find_if(privateData_.begin(), privateData_.end(),
                             [&](const PrivateData& d) { return d.tag == tag; });
    if (kept == privateData_.end()) return DDERR_NOTFOUND;
    IUnknown* object = kept->object;
    privateData_.erase(kept);
    if (object) object->Release();
    return DD_OK;
}

// Taken out of the surface first: a Release may run code that looks at it.
void Surface::ReleasePrivateData()
{
    std::vector<PrivateData> data;
    data.swap(privateData_);
    for (PrivateData& d : data)
        if (d.object) d.object->Release();
}

}  // namespace platform_ddraw
