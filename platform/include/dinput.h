// DirectInput 7 for the Linux build, for C and C++: the DirectInput object, the system keyboard
// and mouse, joysticks, their data formats and properties, in the interface versions 1 (3), 2 (5)
// and 7. Interfaces are declared with unknwn.h's macros; results carry DirectInput's values.
#ifndef PLATFORM_DINPUT_H
#define PLATFORM_DINPUT_H

#include <windows.h>

#include <stddef.h>

#ifndef DIRECTINPUT_VERSION
// An includer that defines this before the include keeps its own value. Nothing below tests it:
// the interfaces of versions 1 to 8 are declared whatever it holds. Its use is as the version
// argument of the create functions at the end, so code for DirectInput 8 sets 0x0800.
#define DIRECTINPUT_VERSION 0x0700
#endif

// ---- results ----
#define DI_OK S_OK
// These four names share S_FALSE, the value 1, so the number alone does not tell which is meant;
// the method that returned it does. GetDeviceStatus means not attached, GetDeviceData a buffer
// overflow, SetProperty a property without effect. SUCCEEDED passes for all four, so callers who
// care must compare explicitly.
#define DI_NOTATTACHED S_FALSE
#define DI_BUFFEROVERFLOW S_FALSE
#define DI_PROPNOEFFECT S_FALSE
#define DI_NOEFFECT S_FALSE
// Success codes: the top bit is clear, so SUCCEEDED accepts them although they are not DI_OK. A
// test for equality with DI_OK would take them for failures.
#define DI_POLLEDDEVICE ((HRESULT)0x00000002)
#define DI_DOWNLOADSKIPPED ((HRESULT)0x00000003)
#define DI_EFFECTRESTARTED ((HRESULT)0x00000004)
#define DI_TRUNCATED ((HRESULT)0x00000008)
// The two codes above joined: 0x8 for truncated with 0x4 for restarted gives 0xC.
#define DI_TRUNCATEDANDRESTARTED ((HRESULT)0x0000000C)
// Failures have the top bit set, which makes them negative as HRESULT. Those beginning 0x8007
// carry a Win32 error in the low 16 bits: 0x8007047E holds 0x047E, which is 1150.
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047E)
#define DIERR_BETADIRECTINPUTVERSION ((HRESULT)0x80070481)
#define DIERR_BADDRIVERVER ((HRESULT)0x80070077)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)  // REGDB_E_CLASSNOTREG
#define DIERR_NOTFOUND ((HRESULT)0x80070002)      // Win32 error 2, file not found
// Same value as DIERR_NOTFOUND, so a switch cannot have a case for both.
#define DIERR_OBJECTNOTFOUND ((HRESULT)0x80070002)
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_GENERIC E_FAIL
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015)      // Win32 error 21, not ready
#define DIERR_ALREADYINITIALIZED ((HRESULT)0x800704DF)  // Win32 error 1247
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110)       // CLASS_E_NOAGGREGATION
// DIERR_READONLY and DIERR_HANDLEEXISTS below have this value too, and the three cannot be
// separate cases of one switch. The call decides the meaning: Acquire for priority, SetProperty
// for a read-only property, SetEventNotification for an event already set.
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005)     // E_ACCESSDENIED
// The device was acquired and has been taken away, for instance when the window lost the
// foreground. The usual answer is to call Acquire again and repeat the read, whereas
// DIERR_NOTACQUIRED tells that the read came without an acquisition in force.
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)           // Win32 error 30, read fault
#define DIERR_ACQUIRED ((HRESULT)0x800700AA)            // Win32 error 170, busy
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)         // Win32 error 12, invalid access
#define DIERR_READONLY ((HRESULT)0x80070005)
#define DIERR_HANDLEEXISTS ((HRESULT)0x80070005)
#ifndef E_HANDLE
// The guards here and on the next two codes let a definition from windows.h stand, so that the
// macro is not redefined with a different spelling.
#define E_HANDLE ((HRESULT)0x80070006)
#endif
#ifndef CLASS_E_CLASSNOTAVAILABLE
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#endif
#ifndef E_PENDING
#define E_PENDING ((HRESULT)0x8000000A)
#endif
// From here the codes lie in the interface facility, 0x8004, where a number has meaning only for
// the interface that returned it. They run without a gap from 0x80040200 to 0x8004020A.
#define DIERR_INSUFFICIENTPRIVS ((HRESULT)0x80040200)
#define DIERR_DEVICEFULL ((HRESULT)0x80040201)
#define DIERR_MOREDATA ((HRESULT)0x80040202)
#define DIERR_NOTDOWNLOADED ((HRESULT)0x80040203)
#define DIERR_HASEFFECTS ((HRESULT)0x80040204)
#define DIERR_NOTEXCLUSIVEACQUIRED ((HRESULT)0x80040205)
#define DIERR_INCOMPLETEEFFECT ((HRESULT)0x80040206)
// GetDeviceData's answer when the device has no event buffer. DIPROP_BUFFERSIZE must be set above
// zero first, since the default size is 0.
#define DIERR_NOTBUFFERED ((HRESULT)0x80040207)
#define DIERR_EFFECTPLAYING ((HRESULT)0x80040208)
#define DIERR_UNPLUGGED ((HRESULT)0x80040209)
#define DIERR_REPORTFULL ((HRESULT)0x8004020A)

// ---- GUIDs ----
DEFINE_GUID(CLSID_DirectInput, 0x25E609E0, 0xB259, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
// Differs from CLSID_DirectInput in the first field alone, which ends in E4 rather than E0, so a
// comparison must cover the whole GUID including its first four bytes.
DEFINE_GUID(CLSID_DirectInput8, 0x25E609E4, 0xB259, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54,
            0x00, 0x00);
DEFINE_GUID(CLSID_DirectInputDevice, 0x25E609E1, 0xB259, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54,
            0x00, 0x00);
DEFINE_GUID(IID_IDirectInputA, 0x89521360, 0xAA8A, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
// In each A and W pair of interface ids below, the wide one is the ANSI one plus 1 in the first
// field, as 0x89521360 and 0x89521361 here. They are separate ids because the methods differ in
// string, structure and callback types behind the same vtable slots.
DEFINE_GUID(IID_IDirectInputW, 0x89521361, 0xAA8A, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
// Easily mistaken for the ids of the device interfaces, which start with 0x5944E68x: this one has
// 0x5944E662 and the second field 0xAA8A, theirs is 0xC92E.
DEFINE_GUID(IID_IDirectInput2A, 0x5944E662, 0xAA8A, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54,
            0x00, 0x00);
DEFINE_GUID(IID_IDirectInput2W, 0x5944E663, 0xAA8A, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54,
            0x00, 0x00);
DEFINE_GUID(IID_IDirectInput7A, 0x9A4CB684, 0x236D, 0x11D3, 0x8E, 0x9D, 0x00, 0xC0, 0x4F, 0x68,
            0x44, 0xAE);
DEFINE_GUID(IID_IDirectInput7W, 0x9A4CB685, 0x236D, 0x11D3, 0x8E, 0x9D, 0x00, 0xC0, 0x4F, 0x68,
            0x44, 0xAE);
DEFINE_GUID(IID_IDirectInputDeviceA, 0x5944E680, 0xC92E, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54,
            0x00, 0x00);
DEFINE_GUID(IID_IDirectInputDeviceW, 0x5944E681, 0xC92E, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54,
            0x00, 0x00);
DEFINE_GUID(IID_IDirectInputDevice2A, 0x5944E682, 0xC92E, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53,
            0x54, 0x00, 0x00);
DEFINE_GUID(IID_IDirectInputDevice2W, 0x5944E683, 0xC92E, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53,
            0x54, 0x00, 0x00);
DEFINE_GUID(IID_IDirectInputDevice7A, 0x57D7C6BC, 0x2356, 0x11D3, 0x8E, 0x9D, 0x00, 0xC0, 0x4F,
            0x68, 0x44, 0xAE);
DEFINE_GUID(IID_IDirectInputDevice7W, 0x57D7C6BD, 0x2356, 0x11D3, 0x8E, 0x9D, 0x00, 0xC0, 0x4F,
            0x68, 0x44, 0xAE);
// Version 8 has ids of its own and its interfaces are declared on IUnknown, not on the version 7
// ones. In C++ a version 7 pointer therefore does not convert to a version 8 one by inheritance.
DEFINE_GUID(IID_IDirectInput8A, 0xBF798030, 0x483A, 0x4DA2, 0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36,
            0x97, 0x00);
DEFINE_GUID(IID_IDirectInput8W, 0xBF798031, 0x483A, 0x4DA2, 0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36,
            0x97, 0x00);
DEFINE_GUID(IID_IDirectInputDevice8A, 0x54D41080, 0xDC15, 0x4833, 0xA4, 0x1B, 0x74, 0x8F, 0x73,
            0xA3, 0x81, 0x79);
DEFINE_GUID(IID_IDirectInputDevice8W, 0x54D41081, 0xDC15, 0x4833, 0xA4, 0x1B, 0x74, 0x8F, 0x73,
            0xA3, 0x81, 0x79);
DEFINE_GUID(IID_IDirectInputEffect, 0xE7E1F7C0, 0x88D2, 0x11D0, 0x9A, 0xD0, 0x00, 0xA0, 0xC9, 0xA0,
            0x6E, 0x35);

// Object types: the kind of control an object of a device is.
DEFINE_GUID(GUID_XAxis, 0xA36D02E0, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(GUID_YAxis, 0xA36D02E1, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(GUID_ZAxis, 0xA36D02E2, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// The rotation axes do not follow the order of the names: X, Y and Z end in E0 to E2, Rz in E3 and
// the slider in E4, but Rx and Ry in F4 and F5. An axis type therefore cannot be computed from an
// axis number.
DEFINE_GUID(GUID_RxAxis, 0xA36D02F4, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
DEFINE_GUID(GUID_RyAxis, 0xA36D02F5, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
DEFINE_GUID(GUID_RzAxis, 0xA36D02E3, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
DEFINE_GUID(GUID_Slider, 0xA36D02E4, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
DEFINE_GUID(GUID_Button, 0xA36D02F0, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
// Keys have a base GUID of their own, while the other object types here share everything but the
// first field.
DEFINE_GUID(GUID_Key, 0x55728220, 0xD33C, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(GUID_POV, 0xA36D02F2, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(GUID_Unknown, 0xA36D02F3, 0xC9F3, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);

// The system's own devices, and the product GUID of joysticks without a product of their own.
DEFINE_GUID(GUID_SysMouse, 0x6F1D2B60, 0xD5A0, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
// One more than GUID_SysMouse in the first field. Both can go straight to CreateDevice as its
// rguid, without an enumeration to find them.
DEFINE_GUID(GUID_SysKeyboard, 0x6F1D2B61, 0xD5A0, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
DEFINE_GUID(GUID_Joystick, 0x6F1D2B70, 0xD5A0, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);

// ---- device types, enumeration, cooperative levels ----
#define DIDEVTYPE_DEVICE 1
#define DIDEVTYPE_MOUSE 2
#define DIDEVTYPE_KEYBOARD 3
#define DIDEVTYPE_JOYSTICK 4
// A flag at bit 16, above the type in bits 0 to 7 and the subtype in bits 8 to 15. Comparing a
// whole dwDevType with a DIDEVTYPE_ value fails when it is set, so the type must be extracted
// first.
#define DIDEVTYPE_HID 0x00010000
// Subtype numbers have meaning only together with the type, because the three sets overlap: 2 is a
// traditional mouse, an Olivetti keyboard or a traditional joystick.
#define DIDEVTYPEMOUSE_UNKNOWN 1
#define DIDEVTYPEMOUSE_TRADITIONAL 2
#define DIDEVTYPEMOUSE_FINGERSTICK 3
#define DIDEVTYPEMOUSE_TOUCHPAD 4
#define DIDEVTYPEMOUSE_TRACKBALL 5
// The unknown keyboard is 0, while the unknown mouse and the unknown joystick are 1, so zero is no
// common mark for an unknown subtype.
#define DIDEVTYPEKEYBOARD_UNKNOWN 0
#define DIDEVTYPEKEYBOARD_PCXT 1
#define DIDEVTYPEKEYBOARD_OLIVETTI 2
#define DIDEVTYPEKEYBOARD_PCAT 3
#define DIDEVTYPEKEYBOARD_PCENH 4
#define DIDEVTYPEJOYSTICK_UNKNOWN 1
#define DIDEVTYPEJOYSTICK_TRADITIONAL 2
#define DIDEVTYPEJOYSTICK_FLIGHTSTICK 3
#define DIDEVTYPEJOYSTICK_GAMEPAD 4
#define DIDEVTYPEJOYSTICK_RUDDER 5
#define DIDEVTYPEJOYSTICK_WHEEL 6
#define DIDEVTYPEJOYSTICK_HEADTRACKER 7
// The cast to BYTE keeps the lowest byte of dwDevType. For 0x00010304, which is a HID device of
// subtype 3 and type 4, it gives 4, DIDEVTYPE_JOYSTICK.
#define GET_DIDEVICE_TYPE(devType) ((BYTE)(devType))
// Shifts the subtype down and drops what lies above it: 0x00010304 becomes 0x00000103, and the
// BYTE cast leaves 3, a flight stick, without the HID flag.
#define GET_DIDEVICE_SUBTYPE(devType) ((BYTE)((devType) >> 8))

// DirectInput 8's classes (EnumDevices' filter) and device types.
#define DI8DEVCLASS_ALL 0
// Classes group several device types and serve as a filter for enumeration; they are not what a
// device reports. Class 3 is the keyboards, while a keyboard's own type is DI8DEVTYPE_KEYBOARD,
// 0x13.
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4
// The version 8 types start at 0x11 and do not overlap the DIDEVTYPE_ values 1 to 4. A joystick is
// 4 in one numbering and 0x14 in the other, so code shared by both versions must test for each.
#define DI8DEVTYPE_DEVICE 0x11
#define DI8DEVTYPE_MOUSE 0x12
#define DI8DEVTYPE_KEYBOARD 0x13
#define DI8DEVTYPE_JOYSTICK 0x14
// Version 8 makes gamepads, wheels and flight controls types of their own, where the older
// numbering has them as subtypes of the joystick. A test for DI8DEVTYPE_JOYSTICK alone therefore
// misses a gamepad.
#define DI8DEVTYPE_GAMEPAD 0x15
#define DI8DEVTYPE_DRIVING 0x16
#define DI8DEVTYPE_FLIGHT 0x17
#define DI8DEVTYPE_1STPERSON 0x18
#define DI8DEVTYPE_DEVICECTRL 0x19
#define DI8DEVTYPE_SCREENPOINTER 0x1A
#define DI8DEVTYPE_REMOTE 0x1B
#define DI8DEVTYPE_SUPPLEMENTAL 0x1C
#define DI8DEVTYPEMOUSE_UNKNOWN 1
#define DI8DEVTYPEMOUSE_TRADITIONAL 2
#define DI8DEVTYPEMOUSE_FINGERSTICK 3
#define DI8DEVTYPEMOUSE_TOUCHPAD 4
#define DI8DEVTYPEMOUSE_TRACKBALL 5
#define DI8DEVTYPEMOUSE_ABSOLUTE 6
#define DI8DEVTYPEKEYBOARD_UNKNOWN 0
#define DI8DEVTYPEKEYBOARD_PCXT 1
#define DI8DEVTYPEKEYBOARD_OLIVETTI 2
#define DI8DEVTYPEKEYBOARD_PCAT 3
#define DI8DEVTYPEKEYBOARD_PCENH 4
// For game controllers the subtype tells how complete the control set is. LIMITED and STANDARD
// have the same numbers for the joystick and the gamepad, so the type has to be read with them
// here as well.
#define DI8DEVTYPEJOYSTICK_LIMITED 1
#define DI8DEVTYPEJOYSTICK_STANDARD 2
#define DI8DEVTYPEGAMEPAD_LIMITED 1
#define DI8DEVTYPEGAMEPAD_STANDARD 2
#define DI8DEVTYPEGAMEPAD_TILT 3

// Zero, the lack of a restriction rather than a bit: testing flags with & against it gives 0 in
// every case. The other values are bits that can be joined, such as 0x101 for attached devices
// with force feedback.
#define DIEDFL_ALLDEVICES 0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001
#define DIEDFL_FORCEFEEDBACK 0x00000100
#define DIEDFL_INCLUDEALIASES 0x00010000
#define DIEDFL_INCLUDEPHANTOMS 0x00020000

// What an enumeration callback returns. A callback that falls through with 0 ends the enumeration
// after the first entry, so one that wants the whole list must return DIENUM_CONTINUE each time.
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

// SetCooperativeLevel takes one of the exclusive pair joined with one of the foreground pair, such
// as 0x2 | 0x4 = 0x6 for a shared device that is read while the window is in front. DISCL_NOWINKEY
// may be added to such a choice.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// ---- data formats ----
#define DIDF_ABSAXIS 0x00000001
// The axis mode in a data format's dwFlags. The numbers are not those of DIPROP_AXISMODE, where
// absolute is 0 and relative is 1, so the two sets cannot stand in for each other.
#define DIDF_RELAXIS 0x00000002

// An object id packs three parts into 32 bits: the kind of object in bits 0 to 7, its instance
// number in bits 8 to 23, and attributes in the top byte. Zero as a filter for EnumObjects asks
// for every kind.
#define DIDFT_ALL 0x00000000
// Relative comes first here and absolute second, the reverse of DIDF_ABSAXIS 1 and DIDF_RELAXIS 2.
// Mixing up the two families silently swaps the axis mode.
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
// Both axis bits, 0x1 | 0x2, so that a test with & matches an axis of either mode.
#define DIDFT_AXIS 0x00000003
#define DIDFT_PSHBUTTON 0x00000004
#define DIDFT_TGLBUTTON 0x00000008
// Both button bits, 0x4 | 0x8: push buttons and toggle buttons together.
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_POV 0x00000010
#define DIDFT_COLLECTION 0x00000040
#define DIDFT_NODATA 0x00000080
// The instance field filled with ones. In a data format it stands for whichever matching object of
// the device is still free, instead of a certain one.
#define DIDFT_ANYINSTANCE 0x00FFFF00
#define DIDFT_INSTANCEMASK DIDFT_ANYINSTANCE
// Moves an instance number into bits 8 to 23, to be joined with a kind: instance 5 gives 0x500,
// and with DIDFT_PSHBUTTON the id is 0x504. The WORD cast cuts the number to 16 bits, so an
// oversized one cannot spill into the attribute byte: 0x10001 gives 0x100.
#define DIDFT_MAKEINSTANCE(n) ((WORD)(n) << 8)
// The opposite of building an id: 0x504 yields 0x04, a push button.
#define DIDFT_GETTYPE(n) LOBYTE(n)
// Shifts the kind out and keeps 16 bits, which also drops the attribute byte: 0x80000504 becomes
// 0x800005 after the shift and then 5.
#define DIDFT_GETINSTANCE(n) LOWORD((n) >> 8)
#define DIDFT_FFACTUATOR 0x01000000
#define DIDFT_FFEFFECTTRIGGER 0x02000000
#define DIDFT_OUTPUT 0x10000000
#define DIDFT_VENDORDEFINED 0x04000000
#define DIDFT_ALIAS 0x08000000
// Marks an entry of a data format that the device may lack. SetDataFormat skips such an entry
// instead of failing, which lets one joystick format serve sticks with few and with many controls.
#define DIDFT_OPTIONAL 0x80000000
// Computes the same as DIDFT_MAKEINSTANCE, but the field then holds the number of a collection, as
// a filter for EnumObjects: collection 2 gives 0x200.
#define DIDFT_ENUMCOLLECTION(n) ((WORD)(n) << 8)
// Bit for bit the value of DIDFT_ANYINSTANCE. As an EnumObjects filter it selects objects that
// belong to no collection, so the meaning comes from where the value is used.
#define DIDFT_NOCOLLECTION 0x00FFFF00

// One entry of a data format: it asks for an object of the device and says where in the caller's
// state block its value goes. SetDataFormat matches the entries against the device's objects, and
// GetDeviceState then fills the block at the offsets given here.
typedef struct _DIOBJECTDATAFORMAT {
    // The object type wanted, such as GUID_XAxis. Null puts no condition on the type, leaving
    // dwType to choose the object.
    const GUID* pguid;
    // Byte offset inside the state block, below the format's dwDataSize. Buffered events carry the
    // same offset in their own dwOfs, which is how a reader tells which control changed.
    DWORD dwOfs;
    // A DIDFT_ kind joined with an instance or DIDFT_ANYINSTANCE, and with DIDFT_OPTIONAL where
    // the object may be missing.
    DWORD dwType;
    // The aspect wanted, from the DIDOI_ASPECT values, such as position or velocity; 0 sets no
    // condition.
    DWORD dwFlags;
} DIOBJECTDATAFORMAT, *LPDIOBJECTDATAFORMAT;
typedef const DIOBJECTDATAFORMAT* LPCDIOBJECTDATAFORMAT;

// Describes the layout of the block that GetDeviceState fills. SetDataFormat needs it before the
// device can be acquired, and the size later given to GetDeviceState has to be this format's
// dwDataSize.
typedef struct _DIDATAFORMAT {
    DWORD dwSize;
    // Size of one entry of rgodf, hence the step from entry to entry. It has to come from sizeof:
    // the entry holds a pointer, so it takes 16 bytes with 4-byte pointers and 24 with 8-byte
    // ones.
    DWORD dwObjSize;
    DWORD dwFlags;
    // Size of the caller's state block in bytes, which DirectInput wants to be a multiple of 4.
    // Entry offsets must lie within it.
    DWORD dwDataSize;
    DWORD dwNumObjs;
    // First of dwNumObjs entries. The pointer is not to const even inside a const format, so the
    // type system does not protect the entries of a shared format from changes.
    LPDIOBJECTDATAFORMAT rgodf;
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

// The state block for c_dfDIMouse: three LONG axes and four buttons, 16 bytes with 4-byte LONGs.
// Axes are relative by default, so each read gives the movement since the one before.
typedef struct _DIMOUSESTATE {
    LONG lX;
    LONG lY;
    // The wheel, where the mouse has one.
    LONG lZ;
    // One byte a button with 0x80 set while it is pressed, so test that bit and not equality with
    // 1.
    BYTE rgbButtons[4];
} DIMOUSESTATE, *LPDIMOUSESTATE;

// The state block for c_dfDIMouse2: 20 bytes, with eight buttons. The start is laid out as in
// DIMOUSESTATE, so offsets of the axes and of the first four buttons hold for both.
typedef struct _DIMOUSESTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
} DIMOUSESTATE2, *LPDIMOUSESTATE2;

// Offsets for comparing with the dwOfs of a buffered mouse event. With 4-byte LONGs, X, Y and Z
// are at 0, 4 and 8.
#define DIMOFS_X offsetof(DIMOUSESTATE, lX)
#define DIMOFS_Y offsetof(DIMOUSESTATE, lY)
#define DIMOFS_Z offsetof(DIMOUSESTATE, lZ)
// Button offsets come from DIMOUSESTATE2 because it has all eight; its buttons start at byte 12,
// as they do in the smaller block. Buttons 0 to 3 are bytes 12 to 15 and exist in both, while 4 to
// 7 are bytes 16 to 19, beyond the 16 bytes of DIMOUSESTATE.
#define DIMOFS_BUTTON0 (offsetof(DIMOUSESTATE2, rgbButtons) + 0)
#define DIMOFS_BUTTON1 (offsetof(DIMOUSESTATE2, rgbButtons) + 1)
#define DIMOFS_BUTTON2 (offsetof(DIMOUSESTATE2, rgbButtons) + 2)
#define DIMOFS_BUTTON3 (offsetof(DIMOUSESTATE2, rgbButtons) + 3)
#define DIMOFS_BUTTON4 (offsetof(DIMOUSESTATE2, rgbButtons) + 4)
#define DIMOFS_BUTTON5 (offsetof(DIMOUSESTATE2, rgbButtons) + 5)
#define DIMOFS_BUTTON6 (offsetof(DIMOUSESTATE2, rgbButtons) + 6)
#define DIMOFS_BUTTON7 (offsetof(DIMOUSESTATE2, rgbButtons) + 7)

// The state block for c_dfDIJoystick, 80 bytes: six axes in bytes 0 to 23, two sliders from 24,
// four hats from 32 and 32 buttons from 48. The order is part of the interface, since the DIJOFS_
// offsets and the predefined format depend on it.
typedef struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];     // hundredths of a degree clockwise from north; 0xFFFFFFFF when centred
    BYTE rgbButtons[32];  // 0x80 while pressed
} DIJOYSTATE, *LPDIJOYSTATE;

// The state block for c_dfDIJoystick2, 272 bytes. Bytes 0 to 79 match DIJOYSTATE, so the DIJOFS_
// macros serve both; the buttons then run on to byte 175, and velocity, acceleration and force
// follow with 32 bytes each.
typedef struct DIJOYSTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    // Read as in DIJOYSTATE. A centred hat has to be ruled out before the value is used as an
    // angle, because 0xFFFFFFFF would otherwise pass for a huge direction.
    DWORD rgdwPOV[4];
    BYTE rgbButtons[128];
    // Start of the velocity group; the groups beginning with lAX and lFX hold acceleration and
    // force in the same order of axes. They correspond to the aspects DIDOI_ASPECTVELOCITY,
    // DIDOI_ASPECTACCEL and DIDOI_ASPECTFORCE.
    LONG lVX;
    LONG lVY;
    LONG lVZ;
    LONG lVRx;
    LONG lVRy;
    LONG lVRz;
    LONG rglVSlider[2];
    LONG lAX;
    LONG lAY;
    LONG lAZ;
    LONG lARx;
    LONG lARy;
    LONG lARz;
    LONG rglASlider[2];
    LONG lFX;
    LONG lFY;
    LONG lFZ;
    LONG lFRx;
    LONG lFRy;
    LONG lFRz;
    LONG rglFSlider[2];
} DIJOYSTATE2, *LPDIJOYSTATE2;

// Offsets for property calls with DIPH_BYOFFSET and for the dwOfs of buffered events, under either
// joystick format.
#define DIJOFS_X offsetof(DIJOYSTATE, lX)
#define DIJOFS_Y offsetof(DIJOYSTATE, lY)
#define DIJOFS_Z offsetof(DIJOYSTATE, lZ)
#define DIJOFS_RX offsetof(DIJOYSTATE, lRx)
#define DIJOFS_RY offsetof(DIJOYSTATE, lRy)
#define DIJOFS_RZ offsetof(DIJOYSTATE, lRz)
// Steps by a LONG from byte 24: slider 1 is at 28. The index is not checked, and 2 would give 32,
// which is the first hat.
#define DIJOFS_SLIDER(n) (offsetof(DIJOYSTATE, rglSlider) + (n) * sizeof(LONG))
// Steps by a DWORD from byte 32, so hat 1 is at 36. Valid indexes are 0 to 3.
#define DIJOFS_POV(n) (offsetof(DIJOYSTATE, rgdwPOV) + (n) * sizeof(DWORD))
// One byte a button from byte 48: button 5 is at 53. The index may go to 31 with DIJOYSTATE and to
// 127 with DIJOYSTATE2, where the expression still yields the right offset because the button
// arrays start at the same byte.
#define DIJOFS_BUTTON(n) (offsetof(DIJOYSTATE, rgbButtons) + (n))
#define DIJOFS_BUTTON0 DIJOFS_BUTTON(0)
#define DIJOFS_BUTTON1 DIJOFS_BUTTON(1)
#define DIJOFS_BUTTON2 DIJOFS_BUTTON(2)
#define DIJOFS_BUTTON3 DIJOFS_BUTTON(3)

// The predefined formats: the keyboard's 256 keys by DIK_ code, the mouse with four or eight
// buttons, the joystick's DIJOYSTATE and DIJOYSTATE2.
EXTERN_C const DIDATAFORMAT c_dfDIKeyboard;
// The format and the state block must be chosen as a pair: this one with DIMOUSESTATE,
// c_dfDIMouse2 with DIMOUSESTATE2. GetDeviceState's size argument has to agree with the format
// set.
EXTERN_C const DIDATAFORMAT c_dfDIMouse;
EXTERN_C const DIDATAFORMAT c_dfDIMouse2;
// Goes with DIJOYSTATE, and c_dfDIJoystick2 with DIJOYSTATE2. A caller passes the address of the
// format to SetDataFormat.
EXTERN_C const DIDATAFORMAT c_dfDIJoystick;
EXTERN_C const DIDATAFORMAT c_dfDIJoystick2;

// ---- devices, their objects and their data ----
typedef struct DIDEVCAPS_DX3 {
    // The caller writes the structure's own size here before GetCapabilities. The size tells the
    // method which form it got: 24 bytes for this one, 44 for DIDEVCAPS, whose first six fields
    // are the same.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
} DIDEVCAPS_DX3, *LPDIDEVCAPS_DX3;

// The full form, five fields longer than DIDEVCAPS_DX3. The shared fields keep their places, which
// lets one method serve both forms through one pointer type; new fields can therefore go at the
// end and nowhere else.
typedef struct DIDEVCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    // DIDC_ bits joined together, such as 0x3 for an attached device that has to be polled.
    DWORD dwDevType;
    // Counts of controls, not highest indexes: a joystick with dwButtons 10 has buttons 0 to 9.
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
} DIDEVCAPS, *LPDIDEVCAPS;

#define DIDC_ATTACHED 0x00000001
// The device delivers nothing by itself: Poll must come before GetDeviceState or GetDeviceData for
// fresh values. Calling Poll on a device without this bit does no harm, so a read loop may call it
// regardless.
#define DIDC_POLLEDDEVICE 0x00000002
#define DIDC_EMULATED 0x00000004
#define DIDC_POLLEDDATAFORMAT 0x00000008
#define DIDC_FORCEFEEDBACK 0x00000100
#define DIDC_FFATTACK 0x00000200
#define DIDC_FFFADE 0x00000400
#define DIDC_SATURATION 0x00000800
#define DIDC_POSNEGCOEFFICIENTS 0x00001000
#define DIDC_POSNEGSATURATION 0x00002000
#define DIDC_DEADBAND 0x00004000
#define DIDC_STARTDELAY 0x00008000
#define DIDC_ALIAS 0x00010000
#define DIDC_PHANTOM 0x00020000

// The short form of DIDEVICEINSTANCEA, without the last three fields. With MAX_PATH 260 it is 560
// bytes against 580, and dwSize tells the two apart.
typedef struct DIDEVICEINSTANCE_DX3A {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[MAX_PATH];
    CHAR tszProductName[MAX_PATH];
} DIDEVICEINSTANCE_DX3A, *LPDIDEVICEINSTANCE_DX3A;

// As DIDEVICEINSTANCE_DX3A with wide names. The size depends on the width of WCHAR, so it has to
// come from sizeof and not from a number known from another platform.
typedef struct DIDEVICEINSTANCE_DX3W {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    WCHAR tszInstanceName[MAX_PATH];
    WCHAR tszProductName[MAX_PATH];
} DIDEVICEINSTANCE_DX3W, *LPDIDEVICEINSTANCE_DX3W;

// What an enumeration callback and GetDeviceInfo give about a device. For GetDeviceInfo the caller
// sets dwSize first; in the callback it is already filled in.
typedef struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    // Names this very device, and is what CreateDevice takes. guidProduct names the model instead,
    // so two equal sticks share a product and differ here.
    GUID guidInstance;
    GUID guidProduct;
    // Type in the low byte and subtype in the next; read it with GET_DIDEVICE_TYPE and
    // GET_DIDEVICE_SUBTYPE, and mind that versions 7 and 8 number the types differently.
    DWORD dwDevType;
    CHAR tszInstanceName[MAX_PATH];
    CHAR tszProductName[MAX_PATH];
    GUID guidFFDriver;
    // The HID usage page and usage, which together identify what kind of HID device it is.
    WORD wUsagePage;
    WORD wUsage;
} DIDEVICEINSTANCEA, *LPDIDEVICEINSTANCEA;
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;

// The wide form. Field order is that of DIDEVICEINSTANCEA, but the offsets after tszInstanceName
// differ, so a pointer to one must not be cast to the other.
typedef struct DIDEVICEINSTANCEW {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    WCHAR tszInstanceName[MAX_PATH];
    WCHAR tszProductName[MAX_PATH];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
} DIDEVICEINSTANCEW, *LPDIDEVICEINSTANCEW;
typedef const DIDEVICEINSTANCEW* LPCDIDEVICEINSTANCEW;

// The short form of DIDEVICEOBJECTINSTANCEA: 292 bytes with MAX_PATH 260, against 316. The fields
// up to tszName match, and dwSize tells which one the caller supplied.
typedef struct DIDEVICEOBJECTINSTANCE_DX3A {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    CHAR tszName[MAX_PATH];
} DIDEVICEOBJECTINSTANCE_DX3A, *LPDIDEVICEOBJECTINSTANCE_DX3A;

typedef struct DIDEVICEOBJECTINSTANCE_DX3W {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    WCHAR tszName[MAX_PATH];
} DIDEVICEOBJECTINSTANCE_DX3W, *LPDIDEVICEOBJECTINSTANCE_DX3W;

// Describes one axis, button, key or hat. EnumObjects hands one to its callback for each object,
// and GetObjectInfo fills one for a chosen object after the caller has set dwSize.
typedef struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    // The object's id, with kind and instance packed as in the DIDFT_ macros. It can be used
    // unchanged as dwObj with DIPH_BYID, the usual way to set the range of an axis from within an
    // EnumObjects callback.
    DWORD dwType;
    // DIDOI_ values: some are single bits, but the aspect is a number in bits 8 to 11.
    DWORD dwFlags;
    CHAR tszName[MAX_PATH];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReserved;
} DIDEVICEOBJECTINSTANCEA, *LPDIDEVICEOBJECTINSTANCEA;
typedef const DIDEVICEOBJECTINSTANCEA* LPCDIDEVICEOBJECTINSTANCEA;

// The wide form for the W interfaces. The name comes before the force and HID fields, so their
// offsets differ from those in DIDEVICEOBJECTINSTANCEA.
typedef struct DIDEVICEOBJECTINSTANCEW {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    WCHAR tszName[MAX_PATH];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReserved;
} DIDEVICEOBJECTINSTANCEW, *LPDIDEVICEOBJECTINSTANCEW;
typedef const DIDEVICEOBJECTINSTANCEW* LPCDIDEVICEOBJECTINSTANCEW;

#define DIDOI_FFACTUATOR 0x00000001
#define DIDOI_FFEFFECTTRIGGER 0x00000002
#define DIDOI_POLLED 0x00008000
// The aspects are numbers in a four-bit field and not flags: acceleration, 0x300, has the bits of
// both position, 0x100, and velocity, 0x200. Mask with DIDOI_ASPECTMASK and compare for equality;
// a plain & with 0x100 would also match acceleration.
#define DIDOI_ASPECTPOSITION 0x00000100
#define DIDOI_ASPECTVELOCITY 0x00000200
#define DIDOI_ASPECTACCEL 0x00000300
#define DIDOI_ASPECTFORCE 0x00000400
#define DIDOI_ASPECTMASK 0x00000F00
#define DIDOI_GUIDISUSAGE 0x00010000

// One buffered event, a change of one control. GetDeviceData fills an array of these, 16 bytes
// each, and gets the element size as its first argument.
typedef struct DIDEVICEOBJECTDATA {
    // Which control changed, as an offset in the data format in use: a DIMOFS_ value for a mouse,
    // a DIJOFS_ value for a joystick, and the DIK_ code itself under the keyboard format, where
    // each key has one byte.
    DWORD dwOfs;
    // The new value. For a key or button bit 0x80 of the low byte tells pressed from released; for
    // an axis it is a signed number and needs a cast to LONG.
    DWORD dwData;
    // Milliseconds on a counter that wraps, so take differences in DWORD arithmetic instead of
    // comparing two stamps directly.
    DWORD dwTimeStamp;
    // Orders events, also between devices, and wraps after 0xFFFFFFFF. DISEQUENCE_COMPARE
    // subtracts and takes the sign: 0xFFFFFFFE against 1 gives 0xFFFFFFFD, which is -3, hence
    // earlier, where a plain < would say later. This holds while the two are less than 2^31 apart.
    DWORD dwSequence;
} DIDEVICEOBJECTDATA, *LPDIDEVICEOBJECTDATA;
typedef const DIDEVICEOBJECTDATA* LPCDIDEVICEOBJECTDATA;

// Leaves the events in the buffer, so the next GetDeviceData returns them again. Without it,
// reading removes them.
#define DIGDD_PEEK 0x00000001
#ifndef INFINITE
// As the count passed to GetDeviceData with a null array it covers the whole buffer: the events
// are discarded, or with DIGDD_PEEK merely counted. The guard is there because windows.h may bring
// the same name as a timeout.
#define INFINITE 0xFFFFFFFF  // a count of entries: all there are
#endif
#define DISDD_CONTINUE 0x00000001
// Whether sequence number a came before b, across the wrap of the counter.
#define DISEQUENCE_COMPARE(a, cmp, b) ((int)((a) - (b)) cmp 0)

// ---- properties ----
typedef struct DIPROPHEADER {
    // Size of the whole structure, not of the header: 20 for a DIPROPDWORD. dwHeaderSize is the 16
    // bytes of this header, and both have to be set before either GetProperty or SetProperty.
    DWORD dwSize;
    DWORD dwHeaderSize;
    // Read according to dwHow: 0 for the whole device, an offset in the data format, or an object
    // id. A value meant for one way and given with another selects the wrong object or none.
    DWORD dwObj;
    DWORD dwHow;
} DIPROPHEADER, *LPDIPROPHEADER;
typedef const DIPROPHEADER* LPCDIPROPHEADER;

// The property concerns the device as a whole, and dwObj must then be 0.
#define DIPH_DEVICE 0
// Finds the object through the data format, so SetDataFormat has to come first. DIPH_BYID works
// from the id in an object's dwType and needs no offset.
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2

// Carries a property of a single number, such as the buffer size or the dead zone. Callers pass
// the address of diph, which is the address of the structure as well.
typedef struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
} DIPROPDWORD, *LPDIPROPDWORD;
typedef const DIPROPDWORD* LPCDIPROPDWORD;

// The values an axis reports at its two ends, for DIPROP_RANGE. With -1000 and 1000 a centred
// stick reads about 0; lMin has to be below lMax.
typedef struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
} DIPROPRANGE, *LPDIPROPRANGE;
typedef const DIPROPRANGE* LPCDIPROPRANGE;
// The smallest and the largest 32-bit LONG, standing for an axis without a limit on that side, as
// with a mouse. They are marks and not reachable positions, so computing lMax - lMin from them
// overflows.
#define DIPROPRANGE_NOMIN ((LONG)0x80000000)
#define DIPROPRANGE_NOMAX ((LONG)0x7FFFFFFF)

// Raw calibration points of an axis for DIPROP_CALIBRATION: the two ends, as in DIPROPRANGE, with
// the centre between them.
typedef struct DIPROPCAL {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lCenter;
    LONG lMax;
} DIPROPCAL, *LPDIPROPCAL;
typedef const DIPROPCAL* LPCDIPROPCAL;

typedef struct DIPROPGUIDANDPATH {
    DIPROPHEADER diph;
    GUID guidClass;
    // A plain 16-bit type rather than WCHAR keeps a unit at two bytes whatever the width of WCHAR,
    // so the text cannot go directly to functions for WCHAR strings.
    unsigned short wszPath[MAX_PATH];  // UTF-16
} DIPROPGUIDANDPATH, *LPDIPROPGUIDANDPATH;
typedef const DIPROPGUIDANDPATH* LPCDIPROPGUIDANDPATH;

// DirectInput names its predefined properties by small numbers taken as GUID references
// (MAKEDIPROP). Implementations compare such an address and never read through it.
#ifdef __cplusplus
// The byte-aligned reference type and the function keep sanitizers from objecting to it.
typedef const GUID __attribute__((aligned(1))) DIPROPGUID_;
// Makes a GUID reference whose address is the property number itself: DIPROP_RANGE becomes a
// reference to address 4. No GUID lies there, so copying it or comparing it by value would read
// invalid memory; code that receives one has to look at the address first. The attribute switches
// off the alignment and null checks for this function alone, since such addresses are neither
// aligned nor real.
__attribute__((no_sanitize("alignment", "null"))) inline REFGUID DIMakeProperty_(uintptr_t id)
{
    // The dereference only forms the reference; nothing is loaded from the address. The result has
    // to stay a reference all the way to the callee, because passing a GUID by value here would
    // read it.
    return *reinterpret_cast<DIPROPGUID_*>(id);
}
#define MAKEDIPROP(prop) (DIMakeProperty_(prop))
#else
// In C, REFGUID is a pointer, so a cast of the number is enough and no function is needed.
#define MAKEDIPROP(prop) ((REFGUID)(prop))
#endif
// The number of events the device buffers, in a DIPROPDWORD for the whole device. It is 0 at
// first, which leaves GetDeviceData unusable, and it has to be set while the device is not
// acquired.
#define DIPROP_BUFFERSIZE MAKEDIPROP(1)
#define DIPROP_AXISMODE MAKEDIPROP(2)
// Absolute is 0 and relative 1, one less than DIDF_ABSAXIS and DIDF_RELAXIS.
#define DIPROPAXISMODE_ABS 0
#define DIPROPAXISMODE_REL 1
// The smallest step an axis reports, which can be read but not set. For a mouse wheel it tells how
// many units make one notch.
#define DIPROP_GRANULARITY MAKEDIPROP(3)
// Takes a DIPROPRANGE and not a DIPROPDWORD, so dwSize must be that of the larger structure.
#define DIPROP_RANGE MAKEDIPROP(4)
// In hundredths of a percent of the way from the centre, 0 to 10000, whatever the range is: 1000
// makes the inner 10 percent read as centred.
#define DIPROP_DEADZONE MAKEDIPROP(5)
// On the same scale as the dead zone: at 9500 the axis gives its extreme value from 95 percent of
// the way outward.
#define DIPROP_SATURATION MAKEDIPROP(6)
#define DIPROP_FFGAIN MAKEDIPROP(7)
#define DIPROP_FFLOAD MAKEDIPROP(8)
#define DIPROP_AUTOCENTER MAKEDIPROP(9)
#define DIPROPAUTOCENTER_OFF 0
#define DIPROPAUTOCENTER_ON 1
#define DIPROP_CALIBRATIONMODE MAKEDIPROP(10)
// Cooked values have passed through calibration, dead zone and range; raw ones come as the device
// sends them, so DIPROP_RANGE does not describe them.
#define DIPROPCALIBRATIONMODE_COOKED 0
#define DIPROPCALIBRATIONMODE_RAW 1
#define DIPROP_CALIBRATION MAKEDIPROP(11)
// Takes a DIPROPGUIDANDPATH, the largest of the property structures here.
#define DIPROP_GUIDANDPATH MAKEDIPROP(12)

// ---- force feedback (declared for the interfaces; no device here has it) ----
typedef struct DIENVELOPE {
    // Size of this structure, 20 bytes, set by the caller. Levels run from 0 to 10000 and times
    // are in microseconds.
    DWORD dwSize;
    DWORD dwAttackLevel;
    DWORD dwAttackTime;
    DWORD dwFadeLevel;
    DWORD dwFadeTime;
} DIENVELOPE, *LPDIENVELOPE;
typedef const DIENVELOPE* LPCDIENVELOPE;

// The parameters of an effect for CreateEffect, GetParameters and SetParameters. It refers to its
// axes, directions, envelope and type-specific data by pointer, so those blocks belong to the
// caller and must exist during the call.
typedef struct DIEFFECT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDuration;
    DWORD dwSamplePeriod;
    DWORD dwGain;
    DWORD dwTriggerButton;
    DWORD dwTriggerRepeatInterval;
    // Length of both rgdwAxes and rglDirection; the two arrays go by the same index, one entry an
    // axis.
    DWORD cAxes;
    LPDWORD rgdwAxes;
    LPLONG rglDirection;
    // May be null for an effect without an envelope.
    LPDIENVELOPE lpEnvelope;
    // Byte size of the block behind lpvTypeSpecificParams, whose layout depends on the kind of
    // effect. It lets a wrong block be noticed.
    DWORD cbTypeSpecificParams;
    LPVOID lpvTypeSpecificParams;
    DWORD dwStartDelay;
} DIEFFECT, *LPDIEFFECT;
typedef const DIEFFECT* LPCDIEFFECT;

// Describes one kind of effect, for EnumEffects and GetEffectInfo. As with the other sized
// structures, the caller sets dwSize before GetEffectInfo.
typedef struct DIEFFECTINFOA {
    DWORD dwSize;
    GUID guid;
    DWORD dwEffType;
    DWORD dwStaticParams;
    DWORD dwDynamicParams;
    CHAR tszName[MAX_PATH];
} DIEFFECTINFOA, *LPDIEFFECTINFOA;
typedef const DIEFFECTINFOA* LPCDIEFFECTINFOA;

typedef struct DIEFFECTINFOW {
    DWORD dwSize;
    GUID guid;
    DWORD dwEffType;
    DWORD dwStaticParams;
    DWORD dwDynamicParams;
    WCHAR tszName[MAX_PATH];
} DIEFFECTINFOW, *LPDIEFFECTINFOW;
typedef const DIEFFECTINFOW* LPCDIEFFECTINFOW;

// A command for the driver with its input and output blocks, used by Escape on a device and on an
// effect.
typedef struct DIEFFESCAPE {
    DWORD dwSize;
    DWORD dwCommand;
    LPVOID lpvInBuffer;
    DWORD cbInBuffer;
    LPVOID lpvOutBuffer;
    // Holds the room in the output block before the call and the number of bytes written after it,
    // so it has to be set again before the structure is reused.
    DWORD cbOutBuffer;
} DIEFFESCAPE, *LPDIEFFESCAPE;

// An effect as stored in a file, the unit that EnumEffectsInFile hands out and WriteEffectToFile
// takes as an array.
typedef struct DIFILEEFFECT {
    DWORD dwSize;
    GUID GuidEffect;
    LPCDIEFFECT lpDiEffect;
    // CHAR even when reached through a W interface: there is one form of this structure, and in
    // the wide interfaces the file name alone becomes wide.
    CHAR szFriendlyName[MAX_PATH];
} DIFILEEFFECT, *LPDIFILEEFFECT;
typedef const DIFILEEFFECT* LPCDIFILEEFFECT;

// ---- keys: DirectInput's key codes, the PC keyboard's scan codes (0x80 for the E0 prefix) ----
#define DIK_ESCAPE 0x01
// The codes follow key positions and not characters. Digits 1 to 9 are their value plus 1, 0x02 to
// 0x0A, but 0 stands to the right of 9 and is 0x0B, so the formula fails for it.
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
// Letters run along the keyboard rows: Q to P are 0x10 to 0x19, A to L 0x1E to 0x26, Z to M 0x2C
// to 0x32. A code cannot be computed from a letter, and on another layout the key in this place
// may bear another letter.
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
// The left key has the plain scan code. The right one is sent with the E0 prefix and so becomes
// 0x1D | 0x80 = 0x9D, and Alt goes the same way from 0x38 to 0xB8.
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
// Unlike Control and Alt, the two Shift keys have unrelated codes, 0x2A and 0x36, so adding 0x80
// to the left one does not give the right one.
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
// F1 to F10 are consecutive, 0x3B to 0x44. F11 and F12 lie apart at 0x57 and 0x58, so a loop from
// F1 by addition would reach Num Lock, 0x45, at the eleventh step.
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
// The keypad is numbered by rows from the top with minus and plus in between: 7, 8, 9 are 0x47 to
// 0x49, 4, 5, 6 are 0x4B to 0x4D, and 1, 2, 3 are 0x4F to 0x51. A digit therefore needs a table
// and not a sum.
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_OEM_102 0x56
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_F13 0x64
#define DIK_F14 0x65
#define DIK_F15 0x66
// From here to DIK_ABNT_C2 are keys found on Japanese and Brazilian keyboards.
#define DIK_KANA 0x70
#define DIK_ABNT_C1 0x73
#define DIK_CONVERT 0x79
#define DIK_NOCONVERT 0x7B
#define DIK_YEN 0x7D
#define DIK_ABNT_C2 0x7E
#define DIK_NUMPADEQUALS 0x8D
#define DIK_PREVTRACK 0x90
#define DIK_AT 0x91
#define DIK_COLON 0x92
#define DIK_UNDERLINE 0x93
#define DIK_KANJI 0x94
#define DIK_STOP 0x95
#define DIK_AX 0x96
#define DIK_UNLABELED 0x97
#define DIK_NEXTTRACK 0x99
// The main Enter, 0x1C, with 0x80 added. The two Enter keys are separate codes, so a program that
// accepts Enter has to test for both.
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
// Media and browser keys are spread over the upper half among the prefixed editing keys, not in
// one block, so they cannot be recognised by a range.
#define DIK_MUTE 0xA0
#define DIK_CALCULATOR 0xA1
#define DIK_PLAYPAUSE 0xA2
#define DIK_MEDIASTOP 0xA4
#define DIK_VOLUMEDOWN 0xAE
#define DIK_VOLUMEUP 0xB0
#define DIK_WEBHOME 0xB2
#define DIK_NUMPADCOMMA 0xB3
// The main slash, 0x35, with 0x80 added: the two keys share a scan code and differ by the prefix.
#define DIK_DIVIDE 0xB5
#define DIK_SYSRQ 0xB7
#define DIK_RMENU 0xB8
// Num Lock's 0x45 with 0x80 added.
#define DIK_PAUSE 0xC5
// The separate editing and arrow keys are the keypad codes with 0x80 added: Home is 0x47 | 0x80 =
// 0xC7, as 0x47 is keypad 7, and Up is 0x48 | 0x80 = 0xC8. The two groups therefore stay distinct,
// also with Num Lock off.
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD
#define DIK_POWER 0xDE
#define DIK_SLEEP 0xDF
#define DIK_WAKE 0xE3
#define DIK_WEBSEARCH 0xE5
#define DIK_WEBFAVORITES 0xE6
#define DIK_WEBREFRESH 0xE7
#define DIK_WEBSTOP 0xE8
#define DIK_WEBFORWARD 0xE9
#define DIK_WEBBACK 0xEA
#define DIK_MYCOMPUTER 0xEB
#define DIK_MAIL 0xEC
// The highest code here. All of them fit in a byte, so a block of 256 bytes can be indexed by a
// code without a check.
#define DIK_MEDIASELECT 0xED
// Other names of the same keys.
#define DIK_BACKSPACE DIK_BACK
// These are second names for the same numbers, so a switch that lists both names of a key does not
// compile.
#define DIK_NUMPADSTAR DIK_MULTIPLY
#define DIK_LALT DIK_LMENU
#define DIK_CAPSLOCK DIK_CAPITAL
#define DIK_NUMPADMINUS DIK_SUBTRACT
#define DIK_NUMPADPLUS DIK_ADD
#define DIK_NUMPADPERIOD DIK_DECIMAL
#define DIK_NUMPADSLASH DIK_DIVIDE
#define DIK_RALT DIK_RMENU
#define DIK_UPARROW DIK_UP
#define DIK_PGUP DIK_PRIOR
#define DIK_LEFTARROW DIK_LEFT
#define DIK_RIGHTARROW DIK_RIGHT
#define DIK_DOWNARROW DIK_DOWN
#define DIK_PGDN DIK_NEXT
// One code for two keys: on Japanese keyboards 0x90 is the circumflex, elsewhere the previous
// track key. The code alone cannot tell them apart.
#define DIK_CIRCUMFLEX DIK_PREVTRACK

// ---- interfaces ----
#ifdef __cplusplus
struct IDirectInputA;
struct IDirectInput2A;
struct IDirectInput7A;
struct IDirectInputDeviceA;
struct IDirectInputDevice2A;
struct IDirectInputDevice7A;
struct IDirectInputEffect;
#endif
// The pointer types come before the interfaces because those refer to one another: CreateDevice
// takes a pointer to a device pointer, and callbacks and CreateEffect take effects. A pointer to
// an incomplete struct is enough for that.
typedef struct IDirectInputA* LPDIRECTINPUTA;
typedef struct IDirectInput2A* LPDIRECTINPUT2A;
typedef struct IDirectInput7A* LPDIRECTINPUT7A;
typedef struct IDirectInputDeviceA* LPDIRECTINPUTDEVICEA;
typedef struct IDirectInputDevice2A* LPDIRECTINPUTDEVICE2A;
typedef struct IDirectInputDevice7A* LPDIRECTINPUTDEVICE7A;
typedef struct IDirectInputEffect* LPDIRECTINPUTEFFECT;
// The wide and the version 8 interfaces are not among the forward declarations above; naming the
// struct in a typedef at file scope declares it, in C++ too.
typedef struct IDirectInputW* LPDIRECTINPUTW;
typedef struct IDirectInput2W* LPDIRECTINPUT2W;
typedef struct IDirectInput7W* LPDIRECTINPUT7W;
typedef struct IDirectInputDeviceW* LPDIRECTINPUTDEVICEW;
typedef struct IDirectInputDevice2W* LPDIRECTINPUTDEVICE2W;
typedef struct IDirectInputDevice7W* LPDIRECTINPUTDEVICE7W;
typedef struct IDirectInput8A* LPDIRECTINPUT8A;
typedef struct IDirectInput8W* LPDIRECTINPUT8W;
typedef struct IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;
typedef struct IDirectInputDevice8W* LPDIRECTINPUTDEVICE8W;
// Action mapping's records: the platform has no action mapping, and a game reaches them only
// through pointers (its calls answer DIERR_UNSUPPORTED).
typedef struct _DIACTIONFORMATA* LPDIACTIONFORMATA;
typedef struct _DIACTIONFORMATW* LPDIACTIONFORMATW;
typedef struct _DICONFIGUREDEVICESPARAMSA* LPDICONFIGUREDEVICESPARAMSA;
typedef struct _DICONFIGUREDEVICESPARAMSW* LPDICONFIGUREDEVICESPARAMSW;
typedef struct _DIDEVICEIMAGEINFOHEADERA* LPDIDEVICEIMAGEINFOHEADERA;
typedef struct _DIDEVICEIMAGEINFOHEADERW* LPDIDEVICEIMAGEINFOHEADERW;

// Called once for each device found, until it returns DIENUM_STOP. The context is the pointer
// given to EnumDevices, passed through unchanged, and is the way to hand results back to the
// caller.
typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA instance, LPVOID context);
typedef BOOL(CALLBACK* LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA object,
                                                       LPVOID context);
typedef BOOL(CALLBACK* LPDIENUMEFFECTSCALLBACKA)(LPCDIEFFECTINFOA effect, LPVOID context);
// The wide callbacks differ in the type of the record. A cast from the ANSI type would compile but
// read the names and what follows them at wrong offsets.
typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKW)(LPCDIDEVICEINSTANCEW instance, LPVOID context);
typedef BOOL(CALLBACK* LPDIENUMDEVICEOBJECTSCALLBACKW)(LPCDIDEVICEOBJECTINSTANCEW object,
                                                       LPVOID context);
typedef BOOL(CALLBACK* LPDIENUMEFFECTSCALLBACKW)(LPCDIEFFECTINFOW effect, LPVOID context);
// Besides the device's description this callback gets the device itself and the number of devices
// still to come.
typedef BOOL(CALLBACK* LPDIENUMDEVICESBYSEMANTICSCBA)(LPCDIDEVICEINSTANCEA instance,
                                                      LPDIRECTINPUTDEVICE8A device, DWORD flags,
                                                      DWORD remaining, LPVOID context);
typedef BOOL(CALLBACK* LPDIENUMDEVICESBYSEMANTICSCBW)(LPCDIDEVICEINSTANCEW instance,
                                                      LPDIRECTINPUTDEVICE8W device, DWORD flags,
                                                      DWORD remaining, LPVOID context);
typedef BOOL(CALLBACK* LPDICONFIGUREDEVICESCALLBACK)(IUnknown* target, LPVOID context);
// There is one form for A and W, since it passes an effect object and no text.
typedef BOOL(CALLBACK* LPDIENUMCREATEDEFFECTOBJECTSCALLBACK)(LPDIRECTINPUTEFFECT effect,
                                                             LPVOID context);
typedef BOOL(CALLBACK* LPDIENUMEFFECTSINFILECALLBACK)(LPCDIFILEEFFECT effect, LPVOID context);

#undef INTERFACE
// THIS and THIS_ use this name in C for the type of the object pointer that goes first in each
// method, so it must be set to the interface being declared and is redefined ahead of every one.
#define INTERFACE IDirectInputEffect
// An effect created on a device. The order of the methods is the order of the 13 vtable slots and
// thus the binary interface: inserting, removing or moving one shifts the later slots for every
// caller already compiled.
DECLARE_INTERFACE_(IDirectInputEffect, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
    STDMETHOD(GetEffectGuid)(THIS_ LPGUID guid) PURE;
    STDMETHOD(GetParameters)(THIS_ LPDIEFFECT effect, DWORD flags) PURE;
    // The flags tell which fields of the effect to take, so the others may be left unset, apart
    // from dwSize.
    STDMETHOD(SetParameters)(THIS_ LPCDIEFFECT effect, DWORD flags) PURE;
    STDMETHOD(Start)(THIS_ DWORD iterations, DWORD flags) PURE;
    STDMETHOD(Stop)(THIS) PURE;
    STDMETHOD(GetEffectStatus)(THIS_ LPDWORD status) PURE;
    // Puts the effect on the device without playing it; Start does this by itself when needed.
    STDMETHOD(Download)(THIS) PURE;
    STDMETHOD(Unload)(THIS) PURE;
    STDMETHOD(Escape)(THIS_ LPDIEFFESCAPE escape) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDeviceA
// A device as version 3 knows it, 18 slots. The calls have an order: SetDataFormat and
// SetCooperativeLevel first, then properties such as the buffer size, then Acquire, and after that
// GetDeviceState or GetDeviceData. Format and cooperative level cannot be changed while the device
// is acquired, so Unacquire must come before that.
DECLARE_INTERFACE_(IDirectInputDeviceA, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    // dwSize in caps must be set on entry, to the size of DIDEVCAPS or of DIDEVCAPS_DX3; a pointer
    // to the latter needs a cast.
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    // The flags are a DIDFT_ filter: DIDFT_AXIS, 0x3, gives axes of both modes, and DIDFT_ALL
    // every object.
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    // The first argument may be a number posing as a reference, see MAKEDIPROP, so an
    // implementation compares its address before treating it as a GUID. The header starts a larger
    // structure whose kind depends on the property.
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    // Gives the program the device's input. It fails without a data format, and acquiring a device
    // that is already acquired succeeds with S_FALSE and changes nothing, so a lost device can be
    // handled by simply calling it again.
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    // Copies the present state into a block laid out by the data format. It shows what holds now,
    // so a key pressed and released between two calls can go unseen; GetDeviceData catches that.
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    // Takes buffered events, oldest first. inOut holds the room in the array, counted in entries,
    // on entry and the number delivered on return, so it must be set again before each call. A
    // result of DI_BUFFEROVERFLOW still counts as success but means that events were lost.
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    // The event is set when the device's state changes, which saves a thread from polling. Null
    // takes the notification away, and the call belongs before Acquire.
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    // The arguments object and how work like dwObj and dwHow of a property header, so an object
    // can be named by offset or by id.
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEA info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    // Not needed for a device from CreateDevice, which arrives initialised.
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDevice2A
// Adds force feedback, polling and output, 9 slots after the 18 of IDirectInputDeviceA. The
// inherited methods are repeated because in C the macros build a flat table with no inheritance;
// in C++ the repeats override the base's and take no new slots.
DECLARE_INTERFACE_(IDirectInputDevice2A, IDirectInputDeviceA)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEA info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
    STDMETHOD(CreateEffect)
    (THIS_ REFGUID rguid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * created, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumEffects)
    (THIS_ LPDIENUMEFFECTSCALLBACKA callback, LPVOID context, DWORD type) PURE;
    STDMETHOD(GetEffectInfo)(THIS_ LPDIEFFECTINFOA info, REFGUID rguid) PURE;
    STDMETHOD(GetForceFeedbackState)(THIS_ LPDWORD state) PURE;
    STDMETHOD(SendForceFeedbackCommand)(THIS_ DWORD command) PURE;
    STDMETHOD(EnumCreatedEffectObjects)
    (THIS_ LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(Escape)(THIS_ LPDIEFFESCAPE escape) PURE;
    // Fetches fresh values from a device that reports DIDC_POLLEDDEVICE, ahead of GetDeviceState
    // or GetDeviceData. The device must be acquired, and a lost one is reported here first, so
    // this is a good place to acquire again.
    STDMETHOD(Poll)(THIS) PURE;
    // The counterpart of GetDeviceData for objects that take output. inOut holds the number of
    // entries on entry and the number sent on return.
    STDMETHOD(SendDeviceData)
    (THIS_ DWORD objectSize, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDevice7A
// Adds the two methods for effect files, for 29 slots in all. As it extends IDirectInputDevice2A,
// its pointer serves wherever one of the two earlier device interfaces is wanted in C++.
DECLARE_INTERFACE_(IDirectInputDevice7A, IDirectInputDevice2A)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEA info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
    STDMETHOD(CreateEffect)
    (THIS_ REFGUID rguid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * created, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumEffects)
    (THIS_ LPDIENUMEFFECTSCALLBACKA callback, LPVOID context, DWORD type) PURE;
    STDMETHOD(GetEffectInfo)(THIS_ LPDIEFFECTINFOA info, REFGUID rguid) PURE;
    STDMETHOD(GetForceFeedbackState)(THIS_ LPDWORD state) PURE;
    STDMETHOD(SendForceFeedbackCommand)(THIS_ DWORD command) PURE;
    STDMETHOD(EnumCreatedEffectObjects)
    (THIS_ LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(Escape)(THIS_ LPDIEFFESCAPE escape) PURE;
    STDMETHOD(Poll)(THIS) PURE;
    STDMETHOD(SendDeviceData)
    (THIS_ DWORD objectSize, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(EnumEffectsInFile)
    (THIS_ LPCSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID context, DWORD flags)
        PURE;
    STDMETHOD(WriteEffectToFile)
    (THIS_ LPCSTR fileName, DWORD count, LPDIFILEEFFECT effects, DWORD flags) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputA
// The DirectInput object, the source of devices: EnumDevices finds them, and CreateDevice opens
// one by the guidInstance that the callback received, or by GUID_SysKeyboard and GUID_SysMouse.
DECLARE_INTERFACE_(IDirectInputA, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    // Gives the first device interface; the later ones come from QueryInterface on it. The caller
    // owns the reference and ends it with Release, and outer is null unless the object is
    // aggregated.
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICEA * device, LPUNKNOWN outer) PURE;
    // devType is a DIDEVTYPE_ value, with 0 for every type, and flags are DIEDFL_ bits, which
    // commonly means DIEDFL_ATTACHEDONLY to leave out absent devices.
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    // DI_OK means attached and DI_NOTATTACHED not. Both pass SUCCEEDED, so the result must be
    // compared with DI_OK.
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInput2A
// Adds FindDevice as the ninth slot and is otherwise IDirectInputA.
DECLARE_INTERFACE_(IDirectInput2A, IDirectInputA)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICEA * device, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
    STDMETHOD(FindDevice)(THIS_ REFGUID rguidClass, LPCSTR name, LPGUID instance) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInput7A
// Adds CreateDeviceEx as the tenth slot. That is the place where the table parts from version 8's,
// which has EnumDevicesBySemantics there.
DECLARE_INTERFACE_(IDirectInput7A, IDirectInput2A)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICEA * device, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
    STDMETHOD(FindDevice)(THIS_ REFGUID rguidClass, LPCSTR name, LPGUID instance) PURE;
    // Creates a device and returns the interface riid asks for in one step, which saves the
    // QueryInterface after CreateDevice. The pointer is untyped, so riid and the variable behind
    // it must match, or later calls go through the wrong table.
    STDMETHOD(CreateDeviceEx)
    (THIS_ REFGUID rguid, REFIID riid, LPVOID * device, LPUNKNOWN outer) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDeviceW
// Has the 18 slots of IDirectInputDeviceA in the same order. EnumObjects, GetObjectInfo and
// GetDeviceInfo alone differ, by their wide records; a change to the ANSI interface has to be
// repeated here.
DECLARE_INTERFACE_(IDirectInputDeviceW, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEW info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEW info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDevice2W
// Beyond the base, EnumEffects and GetEffectInfo differ from IDirectInputDevice2A, as their
// records contain a name.
DECLARE_INTERFACE_(IDirectInputDevice2W, IDirectInputDeviceW)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEW info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEW info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
    STDMETHOD(CreateEffect)
    (THIS_ REFGUID rguid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * created, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumEffects)
    (THIS_ LPDIENUMEFFECTSCALLBACKW callback, LPVOID context, DWORD type) PURE;
    STDMETHOD(GetEffectInfo)(THIS_ LPDIEFFECTINFOW info, REFGUID rguid) PURE;
    STDMETHOD(GetForceFeedbackState)(THIS_ LPDWORD state) PURE;
    STDMETHOD(SendForceFeedbackCommand)(THIS_ DWORD command) PURE;
    STDMETHOD(EnumCreatedEffectObjects)
    (THIS_ LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(Escape)(THIS_ LPDIEFFESCAPE escape) PURE;
    STDMETHOD(Poll)(THIS) PURE;
    STDMETHOD(SendDeviceData)
    (THIS_ DWORD objectSize, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDevice7W
// The file name is wide, but the callback and the DIFILEEFFECT records are those of the ANSI
// interface, with a CHAR name inside.
DECLARE_INTERFACE_(IDirectInputDevice7W, IDirectInputDevice2W)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEW info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEW info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
    STDMETHOD(CreateEffect)
    (THIS_ REFGUID rguid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * created, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumEffects)
    (THIS_ LPDIENUMEFFECTSCALLBACKW callback, LPVOID context, DWORD type) PURE;
    STDMETHOD(GetEffectInfo)(THIS_ LPDIEFFECTINFOW info, REFGUID rguid) PURE;
    STDMETHOD(GetForceFeedbackState)(THIS_ LPDWORD state) PURE;
    STDMETHOD(SendForceFeedbackCommand)(THIS_ DWORD command) PURE;
    STDMETHOD(EnumCreatedEffectObjects)
    (THIS_ LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(Escape)(THIS_ LPDIEFFESCAPE escape) PURE;
    STDMETHOD(Poll)(THIS) PURE;
    STDMETHOD(SendDeviceData)
    (THIS_ DWORD objectSize, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(EnumEffectsInFile)
    (THIS_ LPCWSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID context, DWORD flags)
        PURE;
    STDMETHOD(WriteEffectToFile)
    (THIS_ LPCWSTR fileName, DWORD count, LPDIFILEEFFECT effects, DWORD flags) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputW
// Matches IDirectInputA slot for slot. CreateDevice yields a wide device here and EnumDevices
// takes the wide callback, so a program stays in one family from the object down to the device.
DECLARE_INTERFACE_(IDirectInputW, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICEW * device, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInput2W
// FindDevice takes a wide name; the slot is the same as in IDirectInput2A.
DECLARE_INTERFACE_(IDirectInput2W, IDirectInputW)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICEW * device, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
    STDMETHOD(FindDevice)(THIS_ REFGUID rguidClass, LPCWSTR name, LPGUID instance) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInput7W
// CreateDeviceEx has the signature of the ANSI version, since riid picks the interface and the
// result is untyped. A wide device has to be asked for with a W id.
DECLARE_INTERFACE_(IDirectInput7W, IDirectInput2W)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICEW * device, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
    STDMETHOD(FindDevice)(THIS_ REFGUID rguidClass, LPCWSTR name, LPGUID instance) PURE;
    STDMETHOD(CreateDeviceEx)
    (THIS_ REFGUID rguid, REFIID riid, LPVOID * device, LPUNKNOWN outer) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDevice8A
// Built directly on IUnknown, so in C++ it does not convert to the older device interfaces, though
// its first 29 slots have the methods of IDirectInputDevice7A in the same order. The three methods
// of action mapping follow and bring it to 32.
DECLARE_INTERFACE_(IDirectInputDevice8A, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEA info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
    STDMETHOD(CreateEffect)
    (THIS_ REFGUID rguid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * created, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumEffects)
    (THIS_ LPDIENUMEFFECTSCALLBACKA callback, LPVOID context, DWORD type) PURE;
    STDMETHOD(GetEffectInfo)(THIS_ LPDIEFFECTINFOA info, REFGUID rguid) PURE;
    STDMETHOD(GetForceFeedbackState)(THIS_ LPDWORD state) PURE;
    STDMETHOD(SendForceFeedbackCommand)(THIS_ DWORD command) PURE;
    STDMETHOD(EnumCreatedEffectObjects)
    (THIS_ LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(Escape)(THIS_ LPDIEFFESCAPE escape) PURE;
    STDMETHOD(Poll)(THIS) PURE;
    STDMETHOD(SendDeviceData)
    (THIS_ DWORD objectSize, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(EnumEffectsInFile)
    (THIS_ LPCSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID context, DWORD flags)
        PURE;
    STDMETHOD(WriteEffectToFile)
    (THIS_ LPCSTR fileName, DWORD count, LPDIFILEEFFECT effects, DWORD flags) PURE;
    // BuildActionMap and SetActionMap work as a pair in DirectInput: the first fills the format
    // with the mapping for a user, the second applies it to the device.
    STDMETHOD(BuildActionMap)(THIS_ LPDIACTIONFORMATA format, LPCSTR user, DWORD flags) PURE;
    STDMETHOD(SetActionMap)(THIS_ LPDIACTIONFORMATA format, LPCSTR user, DWORD flags) PURE;
    STDMETHOD(GetImageInfo)(THIS_ LPDIDEVICEIMAGEINFOHEADERA header) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInputDevice8W
// The wide twin of IDirectInputDevice8A with 32 slots in the same order. The names in action
// mapping are wide too, and the two families use separate format and image records.
DECLARE_INTERFACE_(IDirectInputDevice8W, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCapabilities)(THIS_ LPDIDEVCAPS caps) PURE;
    STDMETHOD(EnumObjects)
    (THIS_ LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetProperty)(THIS_ REFGUID property, LPDIPROPHEADER header) PURE;
    STDMETHOD(SetProperty)(THIS_ REFGUID property, LPCDIPROPHEADER header) PURE;
    STDMETHOD(Acquire)(THIS) PURE;
    STDMETHOD(Unacquire)(THIS) PURE;
    STDMETHOD(GetDeviceState)(THIS_ DWORD size, LPVOID data) PURE;
    STDMETHOD(GetDeviceData)
    (THIS_ DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(SetDataFormat)(THIS_ LPCDIDATAFORMAT format) PURE;
    STDMETHOD(SetEventNotification)(THIS_ HANDLE event) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND hwnd, DWORD flags) PURE;
    STDMETHOD(GetObjectInfo)(THIS_ LPDIDEVICEOBJECTINSTANCEW info, DWORD object, DWORD how) PURE;
    STDMETHOD(GetDeviceInfo)(THIS_ LPDIDEVICEINSTANCEW info) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version, REFGUID rguid) PURE;
    STDMETHOD(CreateEffect)
    (THIS_ REFGUID rguid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * created, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumEffects)
    (THIS_ LPDIENUMEFFECTSCALLBACKW callback, LPVOID context, DWORD type) PURE;
    STDMETHOD(GetEffectInfo)(THIS_ LPDIEFFECTINFOW info, REFGUID rguid) PURE;
    STDMETHOD(GetForceFeedbackState)(THIS_ LPDWORD state) PURE;
    STDMETHOD(SendForceFeedbackCommand)(THIS_ DWORD command) PURE;
    STDMETHOD(EnumCreatedEffectObjects)
    (THIS_ LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(Escape)(THIS_ LPDIEFFESCAPE escape) PURE;
    STDMETHOD(Poll)(THIS) PURE;
    STDMETHOD(SendDeviceData)
    (THIS_ DWORD objectSize, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) PURE;
    STDMETHOD(EnumEffectsInFile)
    (THIS_ LPCWSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID context, DWORD flags)
        PURE;
    STDMETHOD(WriteEffectToFile)
    (THIS_ LPCWSTR fileName, DWORD count, LPDIFILEEFFECT effects, DWORD flags) PURE;
    STDMETHOD(BuildActionMap)(THIS_ LPDIACTIONFORMATW format, LPCWSTR user, DWORD flags) PURE;
    STDMETHOD(SetActionMap)(THIS_ LPDIACTIONFORMATW format, LPCWSTR user, DWORD flags) PURE;
    STDMETHOD(GetImageInfo)(THIS_ LPDIDEVICEIMAGEINFOHEADERW header) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInput8A
// The object of version 8, 11 slots. The first nine agree with IDirectInput2A in order, but
// CreateDevice yields an IDirectInputDevice8A directly, which is why there is no CreateDeviceEx
// and why the tenth slot differs from IDirectInput7A's.
DECLARE_INTERFACE_(IDirectInput8A, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICE8A * device, LPUNKNOWN outer) PURE;
    // The filter is a DI8DEVCLASS_ or a DI8DEVTYPE_ value here. The older DIDEVTYPE_ numbers must
    // not be used: 4 meant joysticks and now means the class of game controllers, while 2 meant
    // mice and is now the pointer class.
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
    STDMETHOD(FindDevice)(THIS_ REFGUID rguidClass, LPCSTR name, LPGUID instance) PURE;
    STDMETHOD(EnumDevicesBySemantics)
    (THIS_ LPCSTR user, LPDIACTIONFORMATA format, LPDIENUMDEVICESBYSEMANTICSCBA callback,
     LPVOID context, DWORD flags) PURE;
    // The context comes last, after the flags, while the enumeration methods have the context
    // before the flags.
    STDMETHOD(ConfigureDevices)
    (THIS_ LPDICONFIGUREDEVICESCALLBACK callback, LPDICONFIGUREDEVICESPARAMSA params, DWORD flags,
     LPVOID context) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectInput8W
// The wide twin of IDirectInput8A. A wide program gets it from DirectInput8Create by passing
// IID_IDirectInput8W, as that function has a single form.
DECLARE_INTERFACE_(IDirectInput8W, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, LPVOID * object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateDevice)
    (THIS_ REFGUID rguid, LPDIRECTINPUTDEVICE8W * device, LPUNKNOWN outer) PURE;
    STDMETHOD(EnumDevices)
    (THIS_ DWORD devType, LPDIENUMDEVICESCALLBACKW callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(GetDeviceStatus)(THIS_ REFGUID rguidInstance) PURE;
    STDMETHOD(RunControlPanel)(THIS_ HWND owner, DWORD flags) PURE;
    STDMETHOD(Initialize)(THIS_ HINSTANCE instance, DWORD version) PURE;
    STDMETHOD(FindDevice)(THIS_ REFGUID rguidClass, LPCWSTR name, LPGUID instance) PURE;
    STDMETHOD(EnumDevicesBySemantics)
    (THIS_ LPCWSTR user, LPDIACTIONFORMATW format, LPDIENUMDEVICESBYSEMANTICSCBW callback,
     LPVOID context, DWORD flags) PURE;
    STDMETHOD(ConfigureDevices)
    (THIS_ LPDICONFIGUREDEVICESCALLBACK callback, LPDICONFIGUREDEVICESPARAMSW params, DWORD flags,
     LPVOID context) PURE;
};
#undef INTERFACE

#ifdef __cplusplus
// Call macros that let one source compile as C and as C++. The interface in the macro's name is
// not checked: the expansion names just the method, so it works on a pointer to any interface with
// a method of that name and those arguments.
#define IDirectInputEffect_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectInputEffect_AddRef(p) (p)->AddRef()
#define IDirectInputEffect_Release(p) (p)->Release()
#define IDirectInputEffect_Initialize(p, a, b, c) (p)->Initialize(a, b, c)
#define IDirectInputEffect_GetEffectGuid(p, a) (p)->GetEffectGuid(a)
#define IDirectInputEffect_GetParameters(p, a, b) (p)->GetParameters(a, b)
#define IDirectInputEffect_SetParameters(p, a, b) (p)->SetParameters(a, b)
#define IDirectInputEffect_Start(p, a, b) (p)->Start(a, b)
#define IDirectInputEffect_Stop(p) (p)->Stop()
#define IDirectInputEffect_GetEffectStatus(p, a) (p)->GetEffectStatus(a)
#define IDirectInputEffect_Download(p) (p)->Download()
#define IDirectInputEffect_Unload(p) (p)->Unload()
#define IDirectInputEffect_Escape(p, a) (p)->Escape(a)
#define IDirectInputDeviceA_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectInputDeviceA_AddRef(p) (p)->AddRef()
#define IDirectInputDeviceA_Release(p) (p)->Release()
#define IDirectInputDeviceA_GetCapabilities(p, a) (p)->GetCapabilities(a)
#define IDirectInputDeviceA_EnumObjects(p, a, b, c) (p)->EnumObjects(a, b, c)
#define IDirectInputDeviceA_GetProperty(p, a, b) (p)->GetProperty(a, b)
#define IDirectInputDeviceA_SetProperty(p, a, b) (p)->SetProperty(a, b)
#define IDirectInputDeviceA_Acquire(p) (p)->Acquire()
#define IDirectInputDeviceA_Unacquire(p) (p)->Unacquire()
#define IDirectInputDeviceA_GetDeviceState(p, a, b) (p)->GetDeviceState(a, b)
#define IDirectInputDeviceA_GetDeviceData(p, a, b, c, d) (p)->GetDeviceData(a, b, c, d)
#define IDirectInputDeviceA_SetDataFormat(p, a) (p)->SetDataFormat(a)
#define IDirectInputDeviceA_SetEventNotification(p, a) (p)->SetEventNotification(a)
#define IDirectInputDeviceA_SetCooperativeLevel(p, a, b) (p)->SetCooperativeLevel(a, b)
#define IDirectInputDeviceA_GetObjectInfo(p, a, b, c) (p)->GetObjectInfo(a, b, c)
#define IDirectInputDeviceA_GetDeviceInfo(p, a) (p)->GetDeviceInfo(a)
#define IDirectInputDeviceA_RunControlPanel(p, a, b) (p)->RunControlPanel(a, b)
#define IDirectInputDeviceA_Initialize(p, a, b, c) (p)->Initialize(a, b, c)
#define IDirectInputDevice2A_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectInputDevice2A_AddRef(p) (p)->AddRef()
#define IDirectInputDevice2A_Release(p) (p)->Release()
#define IDirectInputDevice2A_GetCapabilities(p, a) (p)->GetCapabilities(a)
#define IDirectInputDevice2A_EnumObjects(p, a, b, c) (p)->EnumObjects(a, b, c)
#define IDirectInputDevice2A_GetProperty(p, a, b) (p)->GetProperty(a, b)
#define IDirectInputDevice2A_SetProperty(p, a, b) (p)->SetProperty(a, b)
#define IDirectInputDevice2A_Acquire(p) (p)->Acquire()
#define IDirectInputDevice2A_Unacquire(p) (p)->Unacquire()
#define IDirectInputDevice2A_GetDeviceState(p, a, b) (p)->GetDeviceState(a, b)
#define IDirectInputDevice2A_GetDeviceData(p, a, b, c, d) (p)->GetDeviceData(a, b, c, d)
#define IDirectInputDevice2A_SetDataFormat(p, a) (p)->SetDataFormat(a)
#define IDirectInputDevice2A_SetEventNotification(p, a) (p)->SetEventNotification(a)
#define IDirectInputDevice2A_SetCooperativeLevel(p, a, b) (p)->SetCooperativeLevel(a, b)
#define IDirectInputDevice2A_GetObjectInfo(p, a, b, c) (p)->GetObjectInfo(a, b, c)
#define IDirectInputDevice2A_GetDeviceInfo(p, a) (p)->GetDeviceInfo(a)
#define IDirectInputDevice2A_RunControlPanel(p, a, b) (p)->RunControlPanel(a, b)
#define IDirectInputDevice2A_Initialize(p, a, b, c) (p)->Initialize(a, b, c)
#define IDirectInputDevice2A_CreateEffect(p, a, b, c, d) (p)->CreateEffect(a, b, c, d)
#define IDirectInputDevice2A_EnumEffects(p, a, b, c) (p)->EnumEffects(a, b, c)
#define IDirectInputDevice2A_GetEffectInfo(p, a, b) (p)->GetEffectInfo(a, b)
#define IDirectInputDevice2A_GetForceFeedbackState(p, a) (p)->GetForceFeedbackState(a)
#define IDirectInputDevice2A_SendForceFeedbackCommand(p, a) (p)->SendForceFeedbackCommand(a)
// The backslash continues the macro on the next line and must stay the last character of this one.
#define IDirectInputDevice2A_EnumCreatedEffectObjects(p, a, b, c)                                  \
    (p)->EnumCreatedEffectObjects(a, b, c)
#define IDirectInputDevice2A_Escape(p, a) (p)->Escape(a)
#define IDirectInputDevice2A_Poll(p) (p)->Poll()
#define IDirectInputDevice2A_SendDeviceData(p, a, b, c, d) (p)->SendDeviceData(a, b, c, d)
#define IDirectInputDevice7A_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectInputDevice7A_AddRef(p) (p)->AddRef()
#define IDirectInputDevice7A_Release(p) (p)->Release()
#define IDirectInputDevice7A_GetCapabilities(p, a) (p)->GetCapabilities(a)
#define IDirectInputDevice7A_EnumObjects(p, a, b, c) (p)->EnumObjects(a, b, c)
#define IDirectInputDevice7A_GetProperty(p, a, b) (p)->GetProperty(a, b)
#define IDirectInputDevice7A_SetProperty(p, a, b) (p)->SetProperty(a, b)
#define IDirectInputDevice7A_Acquire(p) (p)->Acquire()
#define IDirectInputDevice7A_Unacquire(p) (p)->Unacquire()
#define IDirectInputDevice7A_GetDeviceState(p, a, b) (p)->GetDeviceState(a, b)
#define IDirectInputDevice7A_GetDeviceData(p, a, b, c, d) (p)->GetDeviceData(a, b, c, d)
#define IDirectInputDevice7A_SetDataFormat(p, a) (p)->SetDataFormat(a)
#define IDirectInputDevice7A_SetEventNotification(p, a) (p)->SetEventNotification(a)
#define IDirectInputDevice7A_SetCooperativeLevel(p, a, b) (p)->SetCooperativeLevel(a, b)
#define IDirectInputDevice7A_GetObjectInfo(p, a, b, c) (p)->GetObjectInfo(a, b, c)
#define IDirectInputDevice7A_GetDeviceInfo(p, a) (p)->GetDeviceInfo(a)
#define IDirectInputDevice7A_RunControlPanel(p, a, b) (p)->RunControlPanel(a, b)
#define IDirectInputDevice7A_Initialize(p, a, b, c) (p)->Initialize(a, b, c)
#define IDirectInputDevice7A_CreateEffect(p, a, b, c, d) (p)->CreateEffect(a, b, c, d)
#define IDirectInputDevice7A_EnumEffects(p, a, b, c) (p)->EnumEffects(a, b, c)
#define IDirectInputDevice7A_GetEffectInfo(p, a, b) (p)->GetEffectInfo(a, b)
#define IDirectInputDevice7A_GetForceFeedbackState(p, a) (p)->GetForceFeedbackState(a)
#define IDirectInputDevice7A_SendForceFeedbackCommand(p, a) (p)->SendForceFeedbackCommand(a)
#define IDirectInputDevice7A_EnumCreatedEffectObjects(p, a, b, c)                                  \
    (p)->EnumCreatedEffectObjects(a, b, c)
#define IDirectInputDevice7A_Escape(p, a) (p)->Escape(a)
#define IDirectInputDevice7A_Poll(p) (p)->Poll()
#define IDirectInputDevice7A_SendDeviceData(p, a, b, c, d) (p)->SendDeviceData(a, b, c, d)
#define IDirectInputDevice7A_EnumEffectsInFile(p, a, b, c, d) (p)->EnumEffectsInFile(a, b, c, d)
#define IDirectInputDevice7A_WriteEffectToFile(p, a, b, c, d) (p)->WriteEffectToFile(a, b, c, d)
#define IDirectInputA_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectInputA_AddRef(p) (p)->AddRef()
#define IDirectInputA_Release(p) (p)->Release()
#define IDirectInputA_CreateDevice(p, a, b, c) (p)->CreateDevice(a, b, c)
#define IDirectInputA_EnumDevices(p, a, b, c, d) (p)->EnumDevices(a, b, c, d)
#define IDirectInputA_GetDeviceStatus(p, a) (p)->GetDeviceStatus(a)
#define IDirectInputA_RunControlPanel(p, a, b) (p)->RunControlPanel(a, b)
#define IDirectInputA_Initialize(p, a, b) (p)->Initialize(a, b)
#define IDirectInput2A_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectInput2A_AddRef(p) (p)->AddRef()
#define IDirectInput2A_Release(p) (p)->Release()
#define IDirectInput2A_CreateDevice(p, a, b, c) (p)->CreateDevice(a, b, c)
#define IDirectInput2A_EnumDevices(p, a, b, c, d) (p)->EnumDevices(a, b, c, d)
#define IDirectInput2A_GetDeviceStatus(p, a) (p)->GetDeviceStatus(a)
#define IDirectInput2A_RunControlPanel(p, a, b) (p)->RunControlPanel(a, b)
#define IDirectInput2A_Initialize(p, a, b) (p)->Initialize(a, b)
#define IDirectInput2A_FindDevice(p, a, b, c) (p)->FindDevice(a, b, c)
#define IDirectInput7A_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectInput7A_AddRef(p) (p)->AddRef()
#define IDirectInput7A_Release(p) (p)->Release()
#define IDirectInput7A_CreateDevice(p, a, b, c) (p)->CreateDevice(a, b, c)
#define IDirectInput7A_EnumDevices(p, a, b, c, d) (p)->EnumDevices(a, b, c, d)
#define IDirectInput7A_GetDeviceStatus(p, a) (p)->GetDeviceStatus(a)
#define IDirectInput7A_RunControlPanel(p, a, b) (p)->RunControlPanel(a, b)
#define IDirectInput7A_Initialize(p, a, b) (p)->Initialize(a, b)
#define IDirectInput7A_FindDevice(p, a, b, c) (p)->FindDevice(a, b, c)
#define IDirectInput7A_CreateDeviceEx(p, a, b, c, d) (p)->CreateDeviceEx(a, b, c, d)
// The version 8 macros have neither A nor W in their names. As the expansion contains no type, one
// macro serves both families.
#define IDirectInputDevice8_BuildActionMap(p, a, b, c) (p)->BuildActionMap(a, b, c)
#define IDirectInputDevice8_SetActionMap(p, a, b, c) (p)->SetActionMap(a, b, c)
#define IDirectInputDevice8_GetImageInfo(p, a) (p)->GetImageInfo(a)
#define IDirectInput8_EnumDevicesBySemantics(p, a, b, c, d, e)                                     \
    (p)->EnumDevicesBySemantics(a, b, c, d, e)
#define IDirectInput8_ConfigureDevices(p, a, b, c, d) (p)->ConfigureDevices(a, b, c, d)
#else
// The C form reaches the method through lpVtbl and passes the object explicitly as first argument.
// The object expression p thus appears twice and is evaluated twice, unlike in the C++ form, so it
// must have no side effects: with *list++ the table and the object would come from different
// entries.
#define IDirectInputEffect_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectInputEffect_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectInputEffect_Release(p) (p)->lpVtbl->Release(p)
#define IDirectInputEffect_Initialize(p, a, b, c) (p)->lpVtbl->Initialize(p, a, b, c)
#define IDirectInputEffect_GetEffectGuid(p, a) (p)->lpVtbl->GetEffectGuid(p, a)
#define IDirectInputEffect_GetParameters(p, a, b) (p)->lpVtbl->GetParameters(p, a, b)
#define IDirectInputEffect_SetParameters(p, a, b) (p)->lpVtbl->SetParameters(p, a, b)
#define IDirectInputEffect_Start(p, a, b) (p)->lpVtbl->Start(p, a, b)
#define IDirectInputEffect_Stop(p) (p)->lpVtbl->Stop(p)
#define IDirectInputEffect_GetEffectStatus(p, a) (p)->lpVtbl->GetEffectStatus(p, a)
#define IDirectInputEffect_Download(p) (p)->lpVtbl->Download(p)
#define IDirectInputEffect_Unload(p) (p)->lpVtbl->Unload(p)
#define IDirectInputEffect_Escape(p, a) (p)->lpVtbl->Escape(p, a)
#define IDirectInputDeviceA_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectInputDeviceA_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectInputDeviceA_Release(p) (p)->lpVtbl->Release(p)
#define IDirectInputDeviceA_GetCapabilities(p, a) (p)->lpVtbl->GetCapabilities(p, a)
#define IDirectInputDeviceA_EnumObjects(p, a, b, c) (p)->lpVtbl->EnumObjects(p, a, b, c)
#define IDirectInputDeviceA_GetProperty(p, a, b) (p)->lpVtbl->GetProperty(p, a, b)
#define IDirectInputDeviceA_SetProperty(p, a, b) (p)->lpVtbl->SetProperty(p, a, b)
#define IDirectInputDeviceA_Acquire(p) (p)->lpVtbl->Acquire(p)
#define IDirectInputDeviceA_Unacquire(p) (p)->lpVtbl->Unacquire(p)
#define IDirectInputDeviceA_GetDeviceState(p, a, b) (p)->lpVtbl->GetDeviceState(p, a, b)
#define IDirectInputDeviceA_GetDeviceData(p, a, b, c, d) (p)->lpVtbl->GetDeviceData(p, a, b, c, d)
#define IDirectInputDeviceA_SetDataFormat(p, a) (p)->lpVtbl->SetDataFormat(p, a)
#define IDirectInputDeviceA_SetEventNotification(p, a) (p)->lpVtbl->SetEventNotification(p, a)
#define IDirectInputDeviceA_SetCooperativeLevel(p, a, b) (p)->lpVtbl->SetCooperativeLevel(p, a, b)
#define IDirectInputDeviceA_GetObjectInfo(p, a, b, c) (p)->lpVtbl->GetObjectInfo(p, a, b, c)
#define IDirectInputDeviceA_GetDeviceInfo(p, a) (p)->lpVtbl->GetDeviceInfo(p, a)
#define IDirectInputDeviceA_RunControlPanel(p, a, b) (p)->lpVtbl->RunControlPanel(p, a, b)
#define IDirectInputDeviceA_Initialize(p, a, b, c) (p)->lpVtbl->Initialize(p, a, b, c)
#define IDirectInputDevice2A_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectInputDevice2A_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectInputDevice2A_Release(p) (p)->lpVtbl->Release(p)
#define IDirectInputDevice2A_GetCapabilities(p, a) (p)->lpVtbl->GetCapabilities(p, a)
#define IDirectInputDevice2A_EnumObjects(p, a, b, c) (p)->lpVtbl->EnumObjects(p, a, b, c)
#define IDirectInputDevice2A_GetProperty(p, a, b) (p)->lpVtbl->GetProperty(p, a, b)
#define IDirectInputDevice2A_SetProperty(p, a, b) (p)->lpVtbl->SetProperty(p, a, b)
#define IDirectInputDevice2A_Acquire(p) (p)->lpVtbl->Acquire(p)
#define IDirectInputDevice2A_Unacquire(p) (p)->lpVtbl->Unacquire(p)
#define IDirectInputDevice2A_GetDeviceState(p, a, b) (p)->lpVtbl->GetDeviceState(p, a, b)
#define IDirectInputDevice2A_GetDeviceData(p, a, b, c, d) (p)->lpVtbl->GetDeviceData(p, a, b, c, d)
#define IDirectInputDevice2A_SetDataFormat(p, a) (p)->lpVtbl->SetDataFormat(p, a)
#define IDirectInputDevice2A_SetEventNotification(p, a) (p)->lpVtbl->SetEventNotification(p, a)
#define IDirectInputDevice2A_SetCooperativeLevel(p, a, b) (p)->lpVtbl->SetCooperativeLevel(p, a, b)
#define IDirectInputDevice2A_GetObjectInfo(p, a, b, c) (p)->lpVtbl->GetObjectInfo(p, a, b, c)
#define IDirectInputDevice2A_GetDeviceInfo(p, a) (p)->lpVtbl->GetDeviceInfo(p, a)
#define IDirectInputDevice2A_RunControlPanel(p, a, b) (p)->lpVtbl->RunControlPanel(p, a, b)
#define IDirectInputDevice2A_Initialize(p, a, b, c) (p)->lpVtbl->Initialize(p, a, b, c)
#define IDirectInputDevice2A_CreateEffect(p, a, b, c, d) (p)->lpVtbl->CreateEffect(p, a, b, c, d)
#define IDirectInputDevice2A_EnumEffects(p, a, b, c) (p)->lpVtbl->EnumEffects(p, a, b, c)
#define IDirectInputDevice2A_GetEffectInfo(p, a, b) (p)->lpVtbl->GetEffectInfo(p, a, b)
#define IDirectInputDevice2A_GetForceFeedbackState(p, a) (p)->lpVtbl->GetForceFeedbackState(p, a)
#define IDirectInputDevice2A_SendForceFeedbackCommand(p, a)                                        \
    (p)->lpVtbl->SendForceFeedbackCommand(p, a)
#define IDirectInputDevice2A_EnumCreatedEffectObjects(p, a, b, c)                                  \
    (p)->lpVtbl->EnumCreatedEffectObjects(p, a, b, c)
#define IDirectInputDevice2A_Escape(p, a) (p)->lpVtbl->Escape(p, a)
#define IDirectInputDevice2A_Poll(p) (p)->lpVtbl->Poll(p)
#define IDirectInputDevice2A_SendDeviceData(p, a, b, c, d)                                         \
    (p)->lpVtbl->SendDeviceData(p, a, b, c, d)
#define IDirectInputDevice7A_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectInputDevice7A_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectInputDevice7A_Release(p) (p)->lpVtbl->Release(p)
#define IDirectInputDevice7A_GetCapabilities(p, a) (p)->lpVtbl->GetCapabilities(p, a)
#define IDirectInputDevice7A_EnumObjects(p, a, b, c) (p)->lpVtbl->EnumObjects(p, a, b, c)
#define IDirectInputDevice7A_GetProperty(p, a, b) (p)->lpVtbl->GetProperty(p, a, b)
#define IDirectInputDevice7A_SetProperty(p, a, b) (p)->lpVtbl->SetProperty(p, a, b)
#define IDirectInputDevice7A_Acquire(p) (p)->lpVtbl->Acquire(p)
#define IDirectInputDevice7A_Unacquire(p) (p)->lpVtbl->Unacquire(p)
#define IDirectInputDevice7A_GetDeviceState(p, a, b) (p)->lpVtbl->GetDeviceState(p, a, b)
#define IDirectInputDevice7A_GetDeviceData(p, a, b, c, d) (p)->lpVtbl->GetDeviceData(p, a, b, c, d)
#define IDirectInputDevice7A_SetDataFormat(p, a) (p)->lpVtbl->SetDataFormat(p, a)
#define IDirectInputDevice7A_SetEventNotification(p, a) (p)->lpVtbl->SetEventNotification(p, a)
#define IDirectInputDevice7A_SetCooperativeLevel(p, a, b) (p)->lpVtbl->SetCooperativeLevel(p, a, b)
#define IDirectInputDevice7A_GetObjectInfo(p, a, b, c) (p)->lpVtbl->GetObjectInfo(p, a, b, c)
#define IDirectInputDevice7A_GetDeviceInfo(p, a) (p)->lpVtbl->GetDeviceInfo(p, a)
#define IDirectInputDevice7A_RunControlPanel(p, a, b) (p)->lpVtbl->RunControlPanel(p, a, b)
#define IDirectInputDevice7A_Initialize(p, a, b, c) (p)->lpVtbl->Initialize(p, a, b, c)
#define IDirectInputDevice7A_CreateEffect(p, a, b, c, d) (p)->lpVtbl->CreateEffect(p, a, b, c, d)
#define IDirectInputDevice7A_EnumEffects(p, a, b, c) (p)->lpVtbl->EnumEffects(p, a, b, c)
#define IDirectInputDevice7A_GetEffectInfo(p, a, b) (p)->lpVtbl->GetEffectInfo(p, a, b)
#define IDirectInputDevice7A_GetForceFeedbackState(p, a) (p)->lpVtbl->GetForceFeedbackState(p, a)
#define IDirectInputDevice7A_SendForceFeedbackCommand(p, a)                                        \
    (p)->lpVtbl->SendForceFeedbackCommand(p, a)
#define IDirectInputDevice7A_EnumCreatedEffectObjects(p, a, b, c)                                  \
    (p)->lpVtbl->EnumCreatedEffectObjects(p, a, b, c)
#define IDirectInputDevice7A_Escape(p, a) (p)->lpVtbl->Escape(p, a)
#define IDirectInputDevice7A_Poll(p) (p)->lpVtbl->Poll(p)
#define IDirectInputDevice7A_SendDeviceData(p, a, b, c, d)                                         \
    (p)->lpVtbl->SendDeviceData(p, a, b, c, d)
#define IDirectInputDevice7A_EnumEffectsInFile(p, a, b, c, d)                                      \
    (p)->lpVtbl->EnumEffectsInFile(p, a, b, c, d)
#define IDirectInputDevice7A_WriteEffectToFile(p, a, b, c, d)                                      \
    (p)->lpVtbl->WriteEffectToFile(p, a, b, c, d)
// The object's macros in C follow the same pattern, and their argument lists must stay equal to
// the C++ ones above, or code would compile in one language and not in the other.
#define IDirectInputA_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectInputA_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectInputA_Release(p) (p)->lpVtbl->Release(p)
#define IDirectInputA_CreateDevice(p, a, b, c) (p)->lpVtbl->CreateDevice(p, a, b, c)
#define IDirectInputA_EnumDevices(p, a, b, c, d) (p)->lpVtbl->EnumDevices(p, a, b, c, d)
#define IDirectInputA_GetDeviceStatus(p, a) (p)->lpVtbl->GetDeviceStatus(p, a)
#define IDirectInputA_RunControlPanel(p, a, b) (p)->lpVtbl->RunControlPanel(p, a, b)
#define IDirectInputA_Initialize(p, a, b) (p)->lpVtbl->Initialize(p, a, b)
#define IDirectInput2A_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectInput2A_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectInput2A_Release(p) (p)->lpVtbl->Release(p)
#define IDirectInput2A_CreateDevice(p, a, b, c) (p)->lpVtbl->CreateDevice(p, a, b, c)
#define IDirectInput2A_EnumDevices(p, a, b, c, d) (p)->lpVtbl->EnumDevices(p, a, b, c, d)
#define IDirectInput2A_GetDeviceStatus(p, a) (p)->lpVtbl->GetDeviceStatus(p, a)
#define IDirectInput2A_RunControlPanel(p, a, b) (p)->lpVtbl->RunControlPanel(p, a, b)
#define IDirectInput2A_Initialize(p, a, b) (p)->lpVtbl->Initialize(p, a, b)
#define IDirectInput2A_FindDevice(p, a, b, c) (p)->lpVtbl->FindDevice(p, a, b, c)
#define IDirectInput7A_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectInput7A_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectInput7A_Release(p) (p)->lpVtbl->Release(p)
#define IDirectInput7A_CreateDevice(p, a, b, c) (p)->lpVtbl->CreateDevice(p, a, b, c)
#define IDirectInput7A_EnumDevices(p, a, b, c, d) (p)->lpVtbl->EnumDevices(p, a, b, c, d)
#define IDirectInput7A_GetDeviceStatus(p, a) (p)->lpVtbl->GetDeviceStatus(p, a)
#define IDirectInput7A_RunControlPanel(p, a, b) (p)->lpVtbl->RunControlPanel(p, a, b)
#define IDirectInput7A_Initialize(p, a, b) (p)->lpVtbl->Initialize(p, a, b)
#define IDirectInput7A_FindDevice(p, a, b, c) (p)->lpVtbl->FindDevice(p, a, b, c)
#define IDirectInput7A_CreateDeviceEx(p, a, b, c, d) (p)->lpVtbl->CreateDeviceEx(p, a, b, c, d)
// The action mapping methods have no counterpart in version 7, so they get macros of their own
// instead of an alias further down.
#define IDirectInputDevice8_BuildActionMap(p, a, b, c) (p)->lpVtbl->BuildActionMap(p, a, b, c)
#define IDirectInputDevice8_SetActionMap(p, a, b, c) (p)->lpVtbl->SetActionMap(p, a, b, c)
#define IDirectInputDevice8_GetImageInfo(p, a) (p)->lpVtbl->GetImageInfo(p, a)
#define IDirectInput8_EnumDevicesBySemantics(p, a, b, c, d, e)                                     \
    (p)->lpVtbl->EnumDevicesBySemantics(p, a, b, c, d, e)
#define IDirectInput8_ConfigureDevices(p, a, b, c, d) (p)->lpVtbl->ConfigureDevices(p, a, b, c, d)
#endif

// The call macros by the plain names of the interfaces.
#define IDirectInputDevice_QueryInterface IDirectInputDeviceA_QueryInterface
// The aliases take no parameters and are expanded in steps: IDirectInputDevice_AddRef(p) becomes
// IDirectInputDeviceA_AddRef(p), then (p)->AddRef() in C++ or (p)->lpVtbl->AddRef(p) in C.
#define IDirectInputDevice_AddRef IDirectInputDeviceA_AddRef
#define IDirectInputDevice_Release IDirectInputDeviceA_Release
#define IDirectInputDevice_GetCapabilities IDirectInputDeviceA_GetCapabilities
#define IDirectInputDevice_EnumObjects IDirectInputDeviceA_EnumObjects
#define IDirectInputDevice_GetProperty IDirectInputDeviceA_GetProperty
#define IDirectInputDevice_SetProperty IDirectInputDeviceA_SetProperty
#define IDirectInputDevice_Acquire IDirectInputDeviceA_Acquire
#define IDirectInputDevice_Unacquire IDirectInputDeviceA_Unacquire
#define IDirectInputDevice_GetDeviceState IDirectInputDeviceA_GetDeviceState
#define IDirectInputDevice_GetDeviceData IDirectInputDeviceA_GetDeviceData
#define IDirectInputDevice_SetDataFormat IDirectInputDeviceA_SetDataFormat
#define IDirectInputDevice_SetEventNotification IDirectInputDeviceA_SetEventNotification
#define IDirectInputDevice_SetCooperativeLevel IDirectInputDeviceA_SetCooperativeLevel
#define IDirectInputDevice_GetObjectInfo IDirectInputDeviceA_GetObjectInfo
#define IDirectInputDevice_GetDeviceInfo IDirectInputDeviceA_GetDeviceInfo
#define IDirectInputDevice_RunControlPanel IDirectInputDeviceA_RunControlPanel
#define IDirectInputDevice_Initialize IDirectInputDeviceA_Initialize
// A macro name is matched as a whole word, so the aliases for IDirectInputDevice_ do not reach
// names that begin IDirectInputDevice2_; hence the full set for each version.
#define IDirectInputDevice2_QueryInterface IDirectInputDevice2A_QueryInterface
#define IDirectInputDevice2_AddRef IDirectInputDevice2A_AddRef
#define IDirectInputDevice2_Release IDirectInputDevice2A_Release
#define IDirectInputDevice2_GetCapabilities IDirectInputDevice2A_GetCapabilities
#define IDirectInputDevice2_EnumObjects IDirectInputDevice2A_EnumObjects
#define IDirectInputDevice2_GetProperty IDirectInputDevice2A_GetProperty
#define IDirectInputDevice2_SetProperty IDirectInputDevice2A_SetProperty
#define IDirectInputDevice2_Acquire IDirectInputDevice2A_Acquire
#define IDirectInputDevice2_Unacquire IDirectInputDevice2A_Unacquire
#define IDirectInputDevice2_GetDeviceState IDirectInputDevice2A_GetDeviceState
#define IDirectInputDevice2_GetDeviceData IDirectInputDevice2A_GetDeviceData
#define IDirectInputDevice2_SetDataFormat IDirectInputDevice2A_SetDataFormat
#define IDirectInputDevice2_SetEventNotification IDirectInputDevice2A_SetEventNotification
#define IDirectInputDevice2_SetCooperativeLevel IDirectInputDevice2A_SetCooperativeLevel
#define IDirectInputDevice2_GetObjectInfo IDirectInputDevice2A_GetObjectInfo
#define IDirectInputDevice2_GetDeviceInfo IDirectInputDevice2A_GetDeviceInfo
#define IDirectInputDevice2_RunControlPanel IDirectInputDevice2A_RunControlPanel
#define IDirectInputDevice2_Initialize IDirectInputDevice2A_Initialize
#define IDirectInputDevice2_CreateEffect IDirectInputDevice2A_CreateEffect
#define IDirectInputDevice2_EnumEffects IDirectInputDevice2A_EnumEffects
#define IDirectInputDevice2_GetEffectInfo IDirectInputDevice2A_GetEffectInfo
#define IDirectInputDevice2_GetForceFeedbackState IDirectInputDevice2A_GetForceFeedbackState
#define IDirectInputDevice2_SendForceFeedbackCommand IDirectInputDevice2A_SendForceFeedbackCommand
#define IDirectInputDevice2_EnumCreatedEffectObjects IDirectInputDevice2A_EnumCreatedEffectObjects
#define IDirectInputDevice2_Escape IDirectInputDevice2A_Escape
#define IDirectInputDevice2_Poll IDirectInputDevice2A_Poll
#define IDirectInputDevice2_SendDeviceData IDirectInputDevice2A_SendDeviceData
#define IDirectInputDevice7_QueryInterface IDirectInputDevice7A_QueryInterface
#define IDirectInputDevice7_AddRef IDirectInputDevice7A_AddRef
#define IDirectInputDevice7_Release IDirectInputDevice7A_Release
#define IDirectInputDevice7_GetCapabilities IDirectInputDevice7A_GetCapabilities
#define IDirectInputDevice7_EnumObjects IDirectInputDevice7A_EnumObjects
#define IDirectInputDevice7_GetProperty IDirectInputDevice7A_GetProperty
#define IDirectInputDevice7_SetProperty IDirectInputDevice7A_SetProperty
#define IDirectInputDevice7_Acquire IDirectInputDevice7A_Acquire
#define IDirectInputDevice7_Unacquire IDirectInputDevice7A_Unacquire
#define IDirectInputDevice7_GetDeviceState IDirectInputDevice7A_GetDeviceState
#define IDirectInputDevice7_GetDeviceData IDirectInputDevice7A_GetDeviceData
#define IDirectInputDevice7_SetDataFormat IDirectInputDevice7A_SetDataFormat
#define IDirectInputDevice7_SetEventNotification IDirectInputDevice7A_SetEventNotification
#define IDirectInputDevice7_SetCooperativeLevel IDirectInputDevice7A_SetCooperativeLevel
#define IDirectInputDevice7_GetObjectInfo IDirectInputDevice7A_GetObjectInfo
#define IDirectInputDevice7_GetDeviceInfo IDirectInputDevice7A_GetDeviceInfo
#define IDirectInputDevice7_RunControlPanel IDirectInputDevice7A_RunControlPanel
#define IDirectInputDevice7_Initialize IDirectInputDevice7A_Initialize
#define IDirectInputDevice7_CreateEffect IDirectInputDevice7A_CreateEffect
#define IDirectInputDevice7_EnumEffects IDirectInputDevice7A_EnumEffects
#define IDirectInputDevice7_GetEffectInfo IDirectInputDevice7A_GetEffectInfo
#define IDirectInputDevice7_GetForceFeedbackState IDirectInputDevice7A_GetForceFeedbackState
#define IDirectInputDevice7_SendForceFeedbackCommand IDirectInputDevice7A_SendForceFeedbackCommand
#define IDirectInputDevice7_EnumCreatedEffectObjects IDirectInputDevice7A_EnumCreatedEffectObjects
#define IDirectInputDevice7_Escape IDirectInputDevice7A_Escape
#define IDirectInputDevice7_Poll IDirectInputDevice7A_Poll
#define IDirectInputDevice7_SendDeviceData IDirectInputDevice7A_SendDeviceData
#define IDirectInputDevice7_EnumEffectsInFile IDirectInputDevice7A_EnumEffectsInFile
#define IDirectInputDevice7_WriteEffectToFile IDirectInputDevice7A_WriteEffectToFile
// The object's aliases grow with its interfaces: FindDevice is there from version 2 on, and
// CreateDeviceEx for version 7 alone.
#define IDirectInput_QueryInterface IDirectInputA_QueryInterface
#define IDirectInput_AddRef IDirectInputA_AddRef
#define IDirectInput_Release IDirectInputA_Release
#define IDirectInput_CreateDevice IDirectInputA_CreateDevice
#define IDirectInput_EnumDevices IDirectInputA_EnumDevices
#define IDirectInput_GetDeviceStatus IDirectInputA_GetDeviceStatus
#define IDirectInput_RunControlPanel IDirectInputA_RunControlPanel
#define IDirectInput_Initialize IDirectInputA_Initialize
#define IDirectInput2_QueryInterface IDirectInput2A_QueryInterface
#define IDirectInput2_AddRef IDirectInput2A_AddRef
#define IDirectInput2_Release IDirectInput2A_Release
#define IDirectInput2_CreateDevice IDirectInput2A_CreateDevice
#define IDirectInput2_EnumDevices IDirectInput2A_EnumDevices
#define IDirectInput2_GetDeviceStatus IDirectInput2A_GetDeviceStatus
#define IDirectInput2_RunControlPanel IDirectInput2A_RunControlPanel
#define IDirectInput2_Initialize IDirectInput2A_Initialize
#define IDirectInput2_FindDevice IDirectInput2A_FindDevice
#define IDirectInput7_QueryInterface IDirectInput7A_QueryInterface
#define IDirectInput7_AddRef IDirectInput7A_AddRef
#define IDirectInput7_Release IDirectInput7A_Release
#define IDirectInput7_CreateDevice IDirectInput7A_CreateDevice
#define IDirectInput7_EnumDevices IDirectInput7A_EnumDevices
#define IDirectInput7_GetDeviceStatus IDirectInput7A_GetDeviceStatus
#define IDirectInput7_RunControlPanel IDirectInput7A_RunControlPanel
#define IDirectInput7_Initialize IDirectInput7A_Initialize
#define IDirectInput7_FindDevice IDirectInput7A_FindDevice
#define IDirectInput7_CreateDeviceEx IDirectInput7A_CreateDeviceEx
// DirectInput 8's interfaces, A or W, through the same macros (their vtables open alike).
#define IDirectInputDevice8_QueryInterface IDirectInputDevice7A_QueryInterface
// This works because the version 7 macros expand to a method name, which the compiler looks up in
// the type of p. A version 8 pointer, A or W, is thus called through its own table with its own
// argument types, and no cast to a version 7 interface takes place.
#define IDirectInputDevice8_AddRef IDirectInputDevice7A_AddRef
#define IDirectInputDevice8_Release IDirectInputDevice7A_Release
#define IDirectInputDevice8_GetCapabilities IDirectInputDevice7A_GetCapabilities
#define IDirectInputDevice8_EnumObjects IDirectInputDevice7A_EnumObjects
#define IDirectInputDevice8_GetProperty IDirectInputDevice7A_GetProperty
#define IDirectInputDevice8_SetProperty IDirectInputDevice7A_SetProperty
#define IDirectInputDevice8_Acquire IDirectInputDevice7A_Acquire
#define IDirectInputDevice8_Unacquire IDirectInputDevice7A_Unacquire
#define IDirectInputDevice8_GetDeviceState IDirectInputDevice7A_GetDeviceState
#define IDirectInputDevice8_GetDeviceData IDirectInputDevice7A_GetDeviceData
#define IDirectInputDevice8_SetDataFormat IDirectInputDevice7A_SetDataFormat
#define IDirectInputDevice8_SetEventNotification IDirectInputDevice7A_SetEventNotification
#define IDirectInputDevice8_SetCooperativeLevel IDirectInputDevice7A_SetCooperativeLevel
#define IDirectInputDevice8_GetObjectInfo IDirectInputDevice7A_GetObjectInfo
#define IDirectInputDevice8_GetDeviceInfo IDirectInputDevice7A_GetDeviceInfo
#define IDirectInputDevice8_RunControlPanel IDirectInputDevice7A_RunControlPanel
#define IDirectInputDevice8_Initialize IDirectInputDevice7A_Initialize
#define IDirectInputDevice8_CreateEffect IDirectInputDevice7A_CreateEffect
#define IDirectInputDevice8_EnumEffects IDirectInputDevice7A_EnumEffects
#define IDirectInputDevice8_GetEffectInfo IDirectInputDevice7A_GetEffectInfo
#define IDirectInputDevice8_GetForceFeedbackState IDirectInputDevice7A_GetForceFeedbackState
#define IDirectInputDevice8_SendForceFeedbackCommand IDirectInputDevice7A_SendForceFeedbackCommand
#define IDirectInputDevice8_EnumCreatedEffectObjects IDirectInputDevice7A_EnumCreatedEffectObjects
#define IDirectInputDevice8_Escape IDirectInputDevice7A_Escape
#define IDirectInputDevice8_Poll IDirectInputDevice7A_Poll
#define IDirectInputDevice8_SendDeviceData IDirectInputDevice7A_SendDeviceData
#define IDirectInputDevice8_EnumEffectsInFile IDirectInputDevice7A_EnumEffectsInFile
#define IDirectInputDevice8_WriteEffectToFile IDirectInputDevice7A_WriteEffectToFile
#define IDirectInput8_QueryInterface IDirectInput7A_QueryInterface
#define IDirectInput8_AddRef IDirectInput7A_AddRef
#define IDirectInput8_Release IDirectInput7A_Release
#define IDirectInput8_CreateDevice IDirectInput7A_CreateDevice
#define IDirectInput8_EnumDevices IDirectInput7A_EnumDevices
#define IDirectInput8_GetDeviceStatus IDirectInput7A_GetDeviceStatus
#define IDirectInput8_RunControlPanel IDirectInput7A_RunControlPanel
#define IDirectInput8_Initialize IDirectInput7A_Initialize
// The aliases to version 7 end here, as CreateDeviceEx does not exist in version 8. The two
// methods that follow in the table, EnumDevicesBySemantics and ConfigureDevices, have macros of
// their own.
#define IDirectInput8_FindDevice IDirectInput7A_FindDevice

// The plain names are the ANSI ones.
#define IDirectInput IDirectInputA
// These are preprocessor names and apply to every later use of the word, also in a program's own
// declarations: a forward declaration of struct IDirectInput2 turns into IDirectInput2A. Whether
// UNICODE is defined plays no part, so wide code has to write the W names out.
#define IDirectInput2 IDirectInput2A
#define IDirectInput7 IDirectInput7A
#define IDirectInputDevice IDirectInputDeviceA
#define IDirectInputDevice2 IDirectInputDevice2A
#define IDirectInputDevice7 IDirectInputDevice7A
// The ids need their own line because the preprocessor does not replace IDirectInput inside the
// longer word. They must point to the same family as the interface names, or QueryInterface would
// return an interface that does not fit the variable's type.
#define IID_IDirectInput IID_IDirectInputA
#define IID_IDirectInput2 IID_IDirectInput2A
#define IID_IDirectInput7 IID_IDirectInput7A
#define IID_IDirectInputDevice IID_IDirectInputDeviceA
#define IID_IDirectInputDevice2 IID_IDirectInputDevice2A
#define IID_IDirectInputDevice7 IID_IDirectInputDevice7A
#define LPDIRECTINPUT LPDIRECTINPUTA
#define LPDIRECTINPUT2 LPDIRECTINPUT2A
#define LPDIRECTINPUT7 LPDIRECTINPUT7A
#define LPDIRECTINPUTDEVICE LPDIRECTINPUTDEVICEA
#define LPDIRECTINPUTDEVICE2 LPDIRECTINPUTDEVICE2A
#define LPDIRECTINPUTDEVICE7 LPDIRECTINPUTDEVICE7A
// The record names follow the interfaces, so sizeof(DIDEVICEINSTANCE) for dwSize is the size of
// the ANSI form, which is the one the plain interfaces and callbacks take.
#define DIDEVICEINSTANCE DIDEVICEINSTANCEA
#define LPDIDEVICEINSTANCE LPDIDEVICEINSTANCEA
#define LPCDIDEVICEINSTANCE LPCDIDEVICEINSTANCEA
#define DIDEVICEINSTANCE_DX3 DIDEVICEINSTANCE_DX3A
#define DIDEVICEOBJECTINSTANCE DIDEVICEOBJECTINSTANCEA
#define LPDIDEVICEOBJECTINSTANCE LPDIDEVICEOBJECTINSTANCEA
#define LPCDIDEVICEOBJECTINSTANCE LPCDIDEVICEOBJECTINSTANCEA
#define DIDEVICEOBJECTINSTANCE_DX3 DIDEVICEOBJECTINSTANCE_DX3A
#define DIEFFECTINFO DIEFFECTINFOA
#define LPDIEFFECTINFO LPDIEFFECTINFOA
// The callback types must change family together with the records above, as the callback's first
// parameter is a pointer to such a record.
#define LPDIENUMDEVICESCALLBACK LPDIENUMDEVICESCALLBACKA
#define LPDIENUMDEVICEOBJECTSCALLBACK LPDIENUMDEVICEOBJECTSCALLBACKA
#define LPDIENUMEFFECTSCALLBACK LPDIENUMEFFECTSCALLBACKA
#define DirectInputCreate DirectInputCreateA

// The DirectInput object: IDirectInputA (versions 3 and 5 also give IDirectInput2A on
// QueryInterface), or any of its interfaces from DirectInputCreateEx.
EXTERN_C HRESULT WINAPI DirectInputCreateA(HINSTANCE instance, DWORD version,
                                           LPDIRECTINPUTA* directInput, LPUNKNOWN outer);
// riid picks the interface, for example IID_IDirectInput7A with a variable of type
// LPDIRECTINPUT7A; the untyped pointer means the compiler cannot check that they agree. On success
// the caller owns one reference and ends it with Release. version is normally DIRECTINPUT_VERSION,
// and outer is null without aggregation.
EXTERN_C HRESULT WINAPI DirectInputCreateEx(HINSTANCE instance, DWORD version, REFIID riid,
                                            LPVOID* directInput, LPUNKNOWN outer);
// DirectInput 8 (version 0x0800): the object as IDirectInput8A or IDirectInput8W; its devices are
// IDirectInputDevice8A and IDirectInputDevice8W.
EXTERN_C HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid,
                                           LPVOID* directInput, LPUNKNOWN outer);

#endif
