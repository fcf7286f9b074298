// What a DirectInput device is made of: the objects of the keyboard, the mouse and joysticks,
// the predefined data formats, the mapping of a data format onto a device's objects, key codes
// and the scaling of joystick axes.
#include "dinput/dinput_internal.h"

#include "sdl/input_glue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Builds two sides and joins them: the predefined formats (c_dfDIKeyboard and the others), which
// say where a program wants each control in its packet, and the object lists, which say what a
// device has. MapFormat pairs them entry by entry and gives the offset for each object, using
// TypeMatches to compare kinds and instance numbers. Both sides lean on the same order and
// numbering, so a change to an object list has to be checked against the formats. DikOf gives keys
// the number used as their instance, offset and source, and ScaleAxis stands apart, turning a raw
// axis position into the value a program reads.
constexpr DWORD kOptional = DIDFT_OPTIONAL;

constexpr DWORD Instance(DWORD n) { return static_cast<DWORD>(DIDFT_MAKEINSTANCE(n)); }
constexpr DWORD kAny = DIDFT_ANYINSTANCE;

constexpr std::array<DIOBJECTDATAFORMAT, 256> KeyboardFormat()
{
    std::array<DIOBJECTDATAFORMAT, 256> keys{};
    // A key's code is both its offset and its instance, so an entry can match only its own key.
    // Each entry is optional because the keyboard's list need not have all 256 codes.
    for (DWORD i = 0; i < 256; ++i)
        keys[i] = {&GUID_Key, i, kOptional | DIDFT_BUTTON | Instance(i), 0};
    return keys;
}

template <size_t N>
constexpr std::array<DIOBJECTDATAFORMAT, 3 + N> MouseFormat()
{
    std::array<DIOBJECTDATAFORMAT, 3 + N> objects{};
    objects[0] = {&GUID_XAxis, DIMOFS_X, DIDFT_AXIS | kAny, 0};
    objects[1] = {&GUID_YAxis, DIMOFS_Y, DIDFT_AXIS | kAny, 0};
    objects[2] = {&GUID_ZAxis, DIMOFS_Z, kOptional | DIDFT_AXIS | kAny, 0};
    // X, Y and the first two buttons are required, so a device without them fails the format; the
    // wheel and the later buttons are optional. With N = 8 and kMouseButtons = 5, the last three
    // entries find no object and are passed over.
    for (DWORD i = 0; i < N; ++i)
        objects[3 + i] = {nullptr, static_cast<DWORD>(DIMOFS_BUTTON0 + i),
                          (i < 2 ? 0 : kOptional) | DIDFT_BUTTON | kAny, 0};
    return objects;
}

// DIJOYSTATE's or DIJOYSTATE2's objects: eight axes, four hats, the buttons, and in the second
// the velocities, accelerations and forces of the eight axes.
template <size_t Buttons, bool Extended>
constexpr std::array<DIOBJECTDATAFORMAT, 12 + Buttons + (Extended ? 24 : 0)> JoystickFormat()
{
    std::array<DIOBJECTDATAFORMAT, 12 + Buttons + (Extended ? 24 : 0)> objects{};
    // The two sliders share a GUID, so only the order of entries and objects tells them apart: the
    // first entry takes the first slider and the second the one left free.
    const GUID* const axes[8] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
                                 &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
    constexpr DWORD kAxis = kOptional | DIDFT_AXIS | kAny;
    size_t n = 0;
    for (DWORD i = 0; i < 8; ++i)
        objects[n++] = {axes[i], 4 * i, kAxis, Extended ? DIDOI_ASPECTPOSITION : 0u};
    for (DWORD i = 0; i < 4; ++i)
        objects[n++] = {&GUID_POV, static_cast<DWORD>(DIJOFS_POV(i)), kOptional | DIDFT_POV | kAny,
                        0};
    for (DWORD i = 0; i < Buttons; ++i)
        objects[n++] = {nullptr, static_cast<DWORD>(DIJOFS_BUTTON(i)),
                        kOptional | DIDFT_BUTTON | kAny, 0};
    // These entries repeat the axes' GUIDs and differ by aspect. JoystickObjects makes position
    // axes only, so they match nothing and, being optional, are skipped without failing the
    // format.
    if (Extended) {
        const DWORD aspects[3] = {DIDOI_ASPECTVELOCITY, DIDOI_ASPECTACCEL, DIDOI_ASPECTFORCE};
        const DWORD starts[3] = {offsetof(DIJOYSTATE2, lVX), offsetof(DIJOYSTATE2, lAX),
                                 offsetof(DIJOYSTATE2, lFX)};
        for (int a = 0; a < 3; ++a)
            for (DWORD i = 0; i < 8; ++i)
                objects[n++] = {axes[i], starts[a] + 4 * i, kAxis, aspects[a]};
    }
    return objects;
}

// The formats below keep pointers into these arrays, so they need static lifetime. The sizes
// follow from the templates: 3 + 4 = 7 for the mouse, 12 + 32 = 44 and 12 + 128 + 24 = 164 for the
// joysticks.
std::array<DIOBJECTDATAFORMAT, 256> g_keyboard = KeyboardFormat();
std::array<DIOBJECTDATAFORMAT, 7> g_mouse = MouseFormat<4>();
std::array<DIOBJECTDATAFORMAT, 11> g_mouse2 = MouseFormat<8>();
std::array<DIOBJECTDATAFORMAT, 44> g_joystick = JoystickFormat<32, false>();
std::array<DIOBJECTDATAFORMAT, 164> g_joystick2 = JoystickFormat<128, true>();

template <size_t N>
constexpr DIDATAFORMAT Format(DWORD flags, DWORD size, std::array<DIOBJECTDATAFORMAT, N>& objects)
{
    return {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), flags, size, N, objects.data()};
}

// Whether a format entry's type asks for an object of this kind.
bool TypeMatches(DWORD wanted, DWORD type)
{
    // An entry that names none of these kinds accepts an object of any kind.
    DWORD kinds = DIDFT_GETTYPE(wanted) & (DIDFT_AXIS | DIDFT_BUTTON | DIDFT_POV);
    if (kinds && !(DIDFT_GETTYPE(type) & kinds)) return false;
    if ((wanted & DIDFT_ANYINSTANCE) != DIDFT_ANYINSTANCE &&
        DIDFT_GETINSTANCE(wanted) != DIDFT_GETINSTANCE(type))
        return false;
    return true;
}

}  // namespace

extern "C" const DIDATAFORMAT c_dfDIKeyboard = Format(DIDF_RELAXIS, 256, g_keyboard);
extern "C" const DIDATAFORMAT c_dfDIMouse = Format(DIDF_RELAXIS, sizeof(DIMOUSESTATE), g_mouse);
extern "C" const DIDATAFORMAT c_dfDIMouse2 = Format(DIDF_RELAXIS, sizeof(DIMOUSESTATE2), g_mouse2);
extern "C" const DIDATAFORMAT c_dfDIJoystick = Format(DIDF_ABSAXIS, sizeof(DIJOYSTATE), g_joystick);
extern "C" const DIDATAFORMAT c_dfDIJoystick2 =
    Format(DIDF_ABSAXIS, sizeof(DIJOYSTATE2), g_joystick2);

namespace platform_dinput {

unsigned DikOf(unsigned scan, bool extended)
{
    if (scan == 0x45) return extended ? DIK_NUMLOCK : DIK_PAUSE;
    // The mask keeps the code below 256, which callers rely on when they index by it. For example,
    // scan 0x1D gives 0x1D, and with the E0 prefix 0x9D.
    return (scan & 0x7F) | (extended ? 0x80 : 0);
}

bool IsAxis(const Object& object) { return DIDFT_GETTYPE(object.type) & DIDFT_AXIS; }
bool IsPov(const Object& object) { return DIDFT_GETTYPE(object.type) & DIDFT_POV; }

std::vector<Object> KeyboardObjects()
{
    std::vector<Object> objects;
    bool seen[256] = {};
    for (const auto& key : platform_sdl::input::Keys()) {
        unsigned dik = DikOf(key.scan, key.extended);
        // Two of the glue's keys may come to one code; the first keeps the object and its name.
        if (seen[dik]) continue;
        seen[dik] = true;
        objects.push_back({&GUID_Key, DIDFT_PSHBUTTON | Instance(static_cast<DWORD>(dik)), 0, dik,
                           key.name, static_cast<int>(dik)});
    }
    // In the order of their codes, as the keyboard's own format has them.
    std::sort(objects.begin(), objects.end(),
              [](const Object& a, const Object& b) { return a.source < b.source; });
    return objects;
}

std::vector<Object> MouseObjects()
{
    std::vector<Object> objects = {
        {&GUID_XAxis, DIDFT_RELAXIS | Instance(0), DIDOI_ASPECTPOSITION, DIMOFS_X, "X-axis", 0},
        {&GUID_YAxis, DIDFT_RELAXIS | Instance(1), DIDOI_ASPECTPOSITION, DIMOFS_Y, "Y-axis", 1},
        {&GUID_ZAxis, DIDFT_RELAXIS | Instance(2), DIDOI_ASPECTPOSITION, DIMOFS_Z, "Wheel", 2},
    };
    // Button instances carry on after the axes, from 3, but sources restart at 0. Source 0 is
    // therefore both the X axis and button 0, and a search by source must also filter by kind, as
    // OnButton does.
    for (int i = 0; i < kMouseButtons; ++i)
        objects.push_back({&GUID_Button, DIDFT_PSHBUTTON | Instance(static_cast<DWORD>(3 + i)), 0,
                           static_cast<DWORD>(DIMOFS_BUTTON0 + i), "Button " + std::to_string(i),
                           i});
    return objects;
}

std::vector<Object> JoystickObjects(int axes, int hats, int buttons)
{
    static const struct {
        const GUID* guid;
        const char* name;
    } kAxisKinds[kJoystickAxes] = {
        {&GUID_XAxis, "X Axis"},      {&GUID_YAxis, "Y Axis"},      {&GUID_ZAxis, "Z Axis"},
        {&GUID_RxAxis, "X Rotation"}, {&GUID_RyAxis, "Y Rotation"}, {&GUID_RzAxis, "Z Rotation"},
        {&GUID_Slider, "Slider"},     {&GUID_Slider, "Slider"},
    };
    std::vector<Object> objects;
    // Counts beyond what the joystick state can hold are cut off. Unlike the mouse's, instance
    // numbers restart at 0 for each kind.
    for (int i = 0; i < std::min(axes, kJoystickAxes); ++i)
        objects.push_back({kAxisKinds[i].guid, DIDFT_ABSAXIS | Instance(static_cast<DWORD>(i)),
                           DIDOI_ASPECTPOSITION, static_cast<DWORD>(4 * i), kAxisKinds[i].name, i});
    for (int i = 0; i < std::min(hats, kJoystickPovs); ++i)
        objects.push_back({&GUID_POV, DIDFT_POV | Instance(static_cast<DWORD>(i)), 0,
                           static_cast<DWORD>(DIJOFS_POV(i)), "POV " + std::to_string(i), i});
    for (int i = 0; i < std::min(buttons, kJoystickButtons); ++i)
        objects.push_back({&GUID_Button, DIDFT_PSHBUTTON | Instance(static_cast<DWORD>(i)), 0,
                           static_cast<DWORD>(DIJOFS_BUTTON(i)), "Button " + std::to_string(i), i});
    return objects;
}

HRESULT MapFormat(LPCDIDATAFORMAT format, const std::vector<Object>& objects, Mapping* mapping)
{
    if (!format) return E_POINTER;
    if (format->dwSize != sizeof(DIDATAFORMAT) || format->dwObjSize != sizeof(DIOBJECTDATAFORMAT))
        return DIERR_INVALIDPARAM;
    // The packet is whole LONGs and holds every entry.
    if (format->dwDataSize == 0 || format->dwDataSize % 4 != 0) return DIERR_INVALIDPARAM;
    if (format->dwNumObjs && !format->rgodf) return DIERR_INVALIDPARAM;
    // Built aside and moved out at the end, so a format that fails leaves the caller's mapping as
    // it was.
    Mapping made;
    made.offsetOf.assign(objects.size(), Mapping::kUnmapped);
    made.dataSize = format->dwDataSize;
    // Absolute wins if both flags are set, and a format with neither is not relative.
    made.relative = !(format->dwFlags & DIDF_ABSAXIS) && (format->dwFlags & DIDF_RELAXIS);
    for (DWORD i = 0; i < format->dwNumObjs; ++i) {
        const DIOBJECTDATAFORMAT& entry = format->rgodf[i];
        bool wide = DIDFT_GETTYPE(entry.dwType) & (DIDFT_AXIS | DIDFT_POV);
        DWORD width = wide ? 4 : 1;
        // The size is at least 4 by now, so the subtraction cannot wrap. In a 16-byte packet a
        // LONG may start at 12 at the latest, a byte at 15.
        if (entry.dwOfs > format->dwDataSize - width || (wide && entry.dwOfs % 4 != 0))
            return DIERR_INVALIDPARAM;
        int found = -1;
        for (size_t o = 0; o < objects.size() && found < 0; ++o) {
            const Object& object = objects[o];
            // An object serves one entry only, so entry order matters: an any-instance entry can
            // take the object a later, more exact entry names.
            if (made.offsetOf[o] != Mapping::kUnmapped) continue;
            if (entry.pguid && *entry.pguid != *object.guidType) continue;
            if (!TypeMatches(entry.dwType, object.type)) continue;
            DWORD aspect = entry.dwFlags & DIDOI_ASPECTMASK;
            if (aspect && aspect != (object.flags & DIDOI_ASPECTMASK)) continue;
            found = static_cast<int>(o);
        }
        if (found >= 0) {
            made.offsetOf[static_cast<size_t>(found)] = entry.dwOfs;
        } else if (!(entry.dwType & DIDFT_OPTIONAL)) {
            return DIERR_INVALIDPARAM;
        } else if (DIDFT_GETTYPE(entry.dwType) & DIDFT_POV) {
            // A POV left at 0 would read as pushed north, so unfilled ones are remembered. A pad
            // with one hat under c_dfDIJoystick leaves offsets 36, 40 and 44 here.
            made.povSlots.push_back(entry.dwOfs);
        }
    }
    *mapping = std::move(made);
    return DI_OK;
}

LONG ScaleAxis(int raw, const AxisSettings& axis)
{
    constexpr double kFullScale = 10000;
    // SDL's range is one step longer below its centre 0 than above it.
    double deflection = raw < 0 ? raw / 32768.0 : raw / 32767.0;
    double magnitude = std::fabs(deflection);
    double deadZone = static_cast<double>(axis.deadZone) / kFullScale;
    double saturation = static_cast<double>(axis.saturation) / kFullScale;
    double scaled;
    // Testing the dead zone first also keeps the division from running when it equals or exceeds
    // the saturation. With 2000 and 8000, a raw 16384 is about 0.5 and scales to (0.5 - 0.2) / 0.6
    // = 0.5; in a range of -1000 to 1000 it reads 500.
    if (magnitude <= deadZone)
        scaled = 0;
    else if (magnitude >= saturation)
        scaled = 1;
    else
        scaled = (magnitude - deadZone) / (saturation - deadZone);
    if (deflection < 0) scaled = -scaled;
    // Taken in double, since max - min could overflow a LONG.
    double half = (static_cast<double>(axis.max) - axis.min) / 2;
    // Floor after adding 0.5 rounds negative results the same way as positive ones, where a bare
    // cast would cut towards zero. With the default settings, raw -32768, 0 and 32767 give 0,
    // 32768 and 65535.
    return static_cast<LONG>(std::floor(axis.min + half + scaled * half + 0.5));
}

}  // namespace platform_dinput
