// DirectInput's W interfaces: the DirectInput object and its devices through IDirectInputW,
// IDirectInput2W, IDirectInput7W and IDirectInputDeviceW to IDirectInputDevice7W. Each is a face
// of the same object as its A interfaces, sharing their count; the calls that carry text convert
// the A calls' Windows-1251 to wide characters and back, every other call is the A call.
#include "dinput/dinput_internal.h"

#include "common/codepage1251.h"

#include <cstring>

namespace platform_dinput {

// Translates between the A and W shapes of DirectInput's text-bearing records and strings, and
// forwards each call to one underlying object through owner_. Data going out takes one of two
// paths: a Get call fills a local A record of the matching form and widens it into the caller's,
// while an enumeration passes a relay callback that widens each A record before calling the
// caller's function. Names going in are narrowed to a temporary string. These methods keep no
// state of their own, so results, errors and reference counts are the owner's.
void Widen(const char* text, WCHAR* out, size_t count)
{
    size_t i = 0;
    // Stops one short of count to keep room for the terminator: with a count of 4, "ABCDE" comes
    // out as "ABC". The test is i + 1 < count because count - 1 would wrap around for a count of
    // 0. The cast to unsigned char comes first because a plain char from 0x80 up can be negative;
    // byte 0xC0 has to arrive as 192 to become U+0410.
    for (; i + 1 < count && text[i]; ++i)
        out[i] = static_cast<WCHAR>(
            platform_common::codepage1251::ToCodePoint(static_cast<unsigned char>(text[i])));
    // A count of 0 leaves no room even for the terminator, so then nothing is written at all.
    if (count) out[i] = 0;
}

// The text must be non-null and terminated, since the loop reads it at once; the callers here deal
// with null themselves. A character that Windows-1251 lacks becomes '?', so the conversion can
// lose text and widening the result does not bring it back.
std::string Narrow(const WCHAR* text)
{
    std::string out;
    for (; *text; ++text) {
        int byte = platform_common::codepage1251::FromCodePoint(static_cast<uint32_t>(*text));
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

namespace {

// The A record of the size that matches a W record's: its short (DirectX 3) or full form, or
// 0 (which the A call refuses as it refuses any other size) for a size that is neither.
template <typename ShortW, typename FullW, typename ShortA, typename FullA>
DWORD SizeForA(DWORD wideSize)
{
    // With a two-byte WCHAR a W device record is 1080 bytes short or 1100 full, against 560 or 580
    // in A form. So 1100 gives 580, while 580 itself, an A size handed to a W call, matches
    // neither form and gives 0.
    if (wideSize == sizeof(ShortW)) return sizeof(ShortA);
    if (wideSize == sizeof(FullW)) return sizeof(FullA);
    return 0;
}

// The fields after the name, which both forms of a record share, copied from A to W.
void WidenInstance(const DIDEVICEINSTANCEA& from, DWORD size, DIDEVICEINSTANCEW* to)
{
    to->dwSize = size;
    to->guidInstance = from.guidInstance;
    to->guidProduct = from.guidProduct;
    to->dwDevType = from.dwDevType;
    Widen(from.tszInstanceName, to->tszInstanceName, MAX_PATH);
    Widen(from.tszProductName, to->tszProductName, MAX_PATH);
    // A short record ends after the two names. The caller's memory may end there too, so writing
    // the fields below would overrun it.
    if (size < sizeof(DIDEVICEINSTANCEW)) return;
    to->guidFFDriver = from.guidFFDriver;
    to->wUsagePage = from.wUsagePage;
    to->wUsage = from.wUsage;
}

// Works as WidenInstance does: size is the W size of the target and decides how much of it may be
// written.
void WidenObject(const DIDEVICEOBJECTINSTANCEA& from, DWORD size, DIDEVICEOBJECTINSTANCEW* to)
{
    to->dwSize = size;
    to->guidType = from.guidType;
    to->dwOfs = from.dwOfs;
    to->dwType = from.dwType;
    to->dwFlags = from.dwFlags;
    Widen(from.tszName, to->tszName, MAX_PATH);
    // The short form ends with tszName; the fields from here on exist only in the full one.
    if (size < sizeof(DIDEVICEOBJECTINSTANCEW)) return;
    to->dwFFMaxForce = from.dwFFMaxForce;
    to->dwFFForceResolution = from.dwFFForceResolution;
    to->wCollectionNumber = from.wCollectionNumber;
    to->wDesignatorIndex = from.wDesignatorIndex;
    to->wUsagePage = from.wUsagePage;
    to->wUsage = from.wUsage;
    to->dwDimension = from.dwDimension;
    to->wExponent = from.wExponent;
    to->wReserved = from.wReserved;
}

// The way back from SizeForA, for records that an enumeration hands out. Any size but the short
// one counts as full: 560 gives 1080, 580 gives 1100.
DWORD WideInstanceSize(DWORD narrowSize)
{
    return narrowSize == sizeof(DIDEVICEINSTANCE_DX3A) ? sizeof(DIDEVICEINSTANCE_DX3W)
                                                       : sizeof(DIDEVICEINSTANCEW);
}

// The same choice for object records: 292 gives 552 and 316 gives 576 with a two-byte WCHAR.
DWORD WideObjectSize(DWORD narrowSize)
{
    return narrowSize == sizeof(DIDEVICEOBJECTINSTANCE_DX3A) ? sizeof(DIDEVICEOBJECTINSTANCE_DX3W)
                                                             : sizeof(DIDEVICEOBJECTINSTANCEW);
}

// Carries the caller's W callback and context through the single context pointer of an A
// enumeration. It lives on the stack of the Enum method that fills it, which is long enough
// because DirectInput enumerations make their callbacks before they return.
template <typename Callback>
struct Relay {
    Callback callback;
    LPVOID context;
};

// The context must point to a Relay of exactly this callback type, since the cast from void*
// cannot check it. The callback's answer goes back unchanged, so DIENUM_STOP from the caller ends
// the A enumeration as well.
BOOL CALLBACK RelayDevice(LPCDIDEVICEINSTANCEA instance, LPVOID context)
{
    auto* relay = static_cast<Relay<LPDIENUMDEVICESCALLBACKW>*>(context);
    // A full record even when the short size is announced in dwSize; the fields past the short
    // form then stay zero. It is gone once the callback returns, so a caller has to copy what it
    // wants to keep.
    DIDEVICEINSTANCEW wide{};
    WidenInstance(*instance, WideInstanceSize(instance->dwSize), &wide);
    return relay->callback(&wide, relay->context);
}

BOOL CALLBACK RelayObject(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    auto* relay = static_cast<Relay<LPDIENUMDEVICEOBJECTSCALLBACKW>*>(context);
    DIDEVICEOBJECTINSTANCEW wide{};
    WidenObject(*object, WideObjectSize(object->dwSize), &wide);
    return relay->callback(&wide, relay->context);
}

// Unlike the device and object relays, this one announces a fixed size instead of deriving it from
// the A record.
BOOL CALLBACK RelayEffect(LPCDIEFFECTINFOA effect, LPVOID context)
{
    auto* relay = static_cast<Relay<LPDIENUMEFFECTSCALLBACKW>*>(context);
    DIEFFECTINFOW wide{};
    wide.dwSize = sizeof wide;
    wide.guid = effect->guid;
    wide.dwEffType = effect->dwEffType;
    wide.dwStaticParams = effect->dwStaticParams;
    wide.dwDynamicParams = effect->dwDynamicParams;
    Widen(effect->tszName, wide.tszName, MAX_PATH);
    return relay->callback(&wide, relay->context);
}

}  // namespace

// ---- the DirectInput object ----

HRESULT DirectInputWide::QueryInterface(REFIID riid, void** object)
{
    return owner_->QueryInterface(riid, object);
}

ULONG DirectInputWide::AddRef() { return owner_->AddRef(); }

ULONG DirectInputWide::Release() { return owner_->Release(); }

HRESULT DirectInputWide::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEW* device, LPUNKNOWN outer)
{
    // Goes through CreateDeviceEx because it takes the wanted interface: the W identifier makes
    // the result a W face, which is what the caller's pointer type promises.
    return owner_->CreateDeviceEx(rguid, IID_IDirectInputDeviceW, reinterpret_cast<LPVOID*>(device),
                                  outer);
}

HRESULT DirectInputWide::EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKW callback,
                                     LPVOID context, DWORD flags)
{
    Relay<LPDIENUMDEVICESCALLBACKW> relay{callback, context};
    // A null callback is passed on as null rather than hidden behind the relay, which would call
    // it. The A call thus decides the result for it.
    return owner_->EnumDevices(devType, callback ? &RelayDevice : nullptr, &relay, flags);
}

HRESULT DirectInputWide::GetDeviceStatus(REFGUID rguidInstance)
{
    return owner_->GetDeviceStatus(rguidInstance);
}

HRESULT DirectInputWide::RunControlPanel(HWND owner, DWORD flags)
{
    return owner_->RunControlPanel(owner, flags);
}

HRESULT DirectInputWide::Initialize(HINSTANCE instance, DWORD version)
{
    return owner_->Initialize(instance, version);
}

HRESULT DirectInputWide::FindDevice(REFGUID rguidClass, LPCWSTR name, LPGUID instance)
{
    // Null must not reach Narrow, which would read through it, so the A call gets the null itself.
    if (!name) return owner_->FindDevice(rguidClass, nullptr, instance);
    // The temporary string lives until the end of the full expression, so the pointer stays valid
    // for the whole call but not beyond it.
    return owner_->FindDevice(rguidClass, Narrow(name).c_str(), instance);
}

HRESULT DirectInputWide::CreateDeviceEx(REFGUID rguid, REFIID riid, LPVOID* device, LPUNKNOWN outer)
{
    return owner_->CreateDeviceEx(rguid, riid, device, outer);
}

// ---- a device ----

HRESULT DeviceWide::QueryInterface(REFIID riid, void** object)
{
    return owner_->QueryInterface(riid, object);
}

ULONG DeviceWide::AddRef() { return owner_->AddRef(); }

ULONG DeviceWide::Release() { return owner_->Release(); }

HRESULT DeviceWide::GetCapabilities(LPDIDEVCAPS caps) { return owner_->GetCapabilities(caps); }

HRESULT DeviceWide::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID context,
                                DWORD flags)
{
    Relay<LPDIENUMDEVICEOBJECTSCALLBACKW> relay{callback, context};
    return owner_->EnumObjects(callback ? &RelayObject : nullptr, &relay, flags);
}

// Needs no conversion even for text: DirectInput's string property record holds wide characters in
// both the A and W interfaces.
HRESULT DeviceWide::GetProperty(REFGUID property, LPDIPROPHEADER header)
{
    return owner_->GetProperty(property, header);
}

HRESULT DeviceWide::SetProperty(REFGUID property, LPCDIPROPHEADER header)
{
    return owner_->SetProperty(property, header);
}

HRESULT DeviceWide::Acquire() { return owner_->Acquire(); }

HRESULT DeviceWide::Unacquire() { return owner_->Unacquire(); }

HRESULT DeviceWide::GetDeviceState(DWORD size, LPVOID data)
{
    return owner_->GetDeviceState(size, data);
}

HRESULT DeviceWide::GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut,
                                  DWORD flags)
{
    return owner_->GetDeviceData(objectSize, data, inOut, flags);
}

HRESULT DeviceWide::SetDataFormat(LPCDIDATAFORMAT format) { return owner_->SetDataFormat(format); }

HRESULT DeviceWide::SetEventNotification(HANDLE event)
{
    return owner_->SetEventNotification(event);
}

HRESULT DeviceWide::SetCooperativeLevel(HWND hwnd, DWORD flags)
{
    return owner_->SetCooperativeLevel(hwnd, flags);
}

HRESULT DeviceWide::GetObjectInfo(LPDIDEVICEOBJECTINSTANCEW info, DWORD object, DWORD how)
{
    // There is no dwSize to read in a null record, so the A call gives the answer for null.
    if (!info) return owner_->GetObjectInfo(nullptr, object, how);
    DIDEVICEOBJECTINSTANCEA narrow{};
    // The caller's dwSize is translated, not copied: the A call has to see the size of an A
    // record, and fills the short or full form to match.
    narrow.dwSize = SizeForA<DIDEVICEOBJECTINSTANCE_DX3W, DIDEVICEOBJECTINSTANCEW,
                             DIDEVICEOBJECTINSTANCE_DX3A, DIDEVICEOBJECTINSTANCEA>(info->dwSize);
    HRESULT hr = owner_->GetObjectInfo(&narrow, object, how);
    // Widens on success only, so a refused call leaves the caller's record as it was. The size
    // passed is the caller's own, which keeps a short record from being written past its end.
    if (SUCCEEDED(hr)) WidenObject(narrow, info->dwSize, info);
    return hr;
}

HRESULT DeviceWide::GetDeviceInfo(LPDIDEVICEINSTANCEW info)
{
    if (!info) return owner_->GetDeviceInfo(nullptr);
    DIDEVICEINSTANCEA narrow{};
    // Same steps as GetObjectInfo: translate the size, fill a local A record, widen it if that
    // succeeded.
    narrow.dwSize = SizeForA<DIDEVICEINSTANCE_DX3W, DIDEVICEINSTANCEW, DIDEVICEINSTANCE_DX3A,
                             DIDEVICEINSTANCEA>(info->dwSize);
    HRESULT hr = owner_->GetDeviceInfo(&narrow);
    if (SUCCEEDED(hr)) WidenInstance(narrow, info->dwSize, info);
    return hr;
}

HRESULT DeviceWide::RunControlPanel(HWND owner, DWORD flags)
{
    return owner_->RunControlPanel(owner, flags);
}

HRESULT DeviceWide::Initialize(HINSTANCE instance, DWORD version, REFGUID rguid)
{
    return owner_->Initialize(instance, version, rguid);
}

HRESULT DeviceWide::CreateEffect(REFGUID rguid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT* created,
                                 LPUNKNOWN outer)
{
    return owner_->CreateEffect(rguid, effect, created, outer);
}

HRESULT DeviceWide::EnumEffects(LPDIENUMEFFECTSCALLBACKW callback, LPVOID context, DWORD type)
{
    Relay<LPDIENUMEFFECTSCALLBACKW> relay{callback, context};
    // The relay is handed over even when the callback is null; with no relay function to receive
    // it, it goes unused here.
    return owner_->EnumEffects(callback ? &RelayEffect : nullptr, &relay, type);
}

HRESULT DeviceWide::GetEffectInfo(LPDIEFFECTINFOW info, REFGUID rguid)
{
    if (!info) return owner_->GetEffectInfo(nullptr, rguid);
    DIEFFECTINFOA narrow{};
    narrow.dwSize = sizeof narrow;
    HRESULT hr = owner_->GetEffectInfo(&narrow, rguid);
    // Copied field by field rather than as a block, because the name has another width in the two
    // records. The caller's dwSize is left alone.
    if (SUCCEEDED(hr)) {
        info->guid = narrow.guid;
        info->dwEffType = narrow.dwEffType;
        info->dwStaticParams = narrow.dwStaticParams;
        info->dwDynamicParams = narrow.dwDynamicParams;
        Widen(narrow.tszName, info->tszName, MAX_PATH);
    }
    return hr;
}

HRESULT DeviceWide::GetForceFeedbackState(LPDWORD state)
{
    return owner_->GetForceFeedbackState(state);
}

HRESULT DeviceWide::SendForceFeedbackCommand(DWORD command)
{
    return owner_->SendForceFeedbackCommand(command);
}

// The callback receives effect interfaces, which have no A and W variants, so it needs no relay.
HRESULT DeviceWide::EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback,
                                             LPVOID context, DWORD flags)
{
    return owner_->EnumCreatedEffectObjects(callback, context, flags);
}

HRESULT DeviceWide::Escape(LPDIEFFESCAPE escape) { return owner_->Escape(escape); }

HRESULT DeviceWide::Poll() { return owner_->Poll(); }

HRESULT DeviceWide::SendDeviceData(DWORD objectSize, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut,
                                   DWORD flags)
{
    return owner_->SendDeviceData(objectSize, data, inOut, flags);
}

// Only the file name is converted. The callback type is common to the A and W interfaces and is
// passed on as it is.
HRESULT DeviceWide::EnumEffectsInFile(LPCWSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback,
                                      LPVOID context, DWORD flags)
{
    if (!fileName) return owner_->EnumEffectsInFile(nullptr, callback, context, flags);
    return owner_->EnumEffectsInFile(Narrow(fileName).c_str(), callback, context, flags);
}

HRESULT DeviceWide::WriteEffectToFile(LPCWSTR fileName, DWORD count, LPDIFILEEFFECT effects,
                                      DWORD flags)
{
    if (!fileName) return owner_->WriteEffectToFile(nullptr, count, effects, flags);
    // As in EnumEffectsInFile, the narrowed name is a temporary that lasts just for this call.
    return owner_->WriteEffectToFile(Narrow(fileName).c_str(), count, effects, flags);
}

}  // namespace platform_dinput
