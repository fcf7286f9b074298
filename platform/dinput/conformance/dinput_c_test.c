/* DirectInput from C, through the call macros only: the object in its versions, the keyboard
   and the mouse with their formats, properties, state, buffered data and information, and their
   release. dinput_c_test.cpp runs it. */
#define COBJMACROS
/* Both defines must come before dinput.h: this one picks which declarations the header gives, and
   COBJMACROS makes it define the IDirectInput_ call macros used below. */
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>
#include <dinput.h>

#include <string.h>

#include "support/c_steps.h"

/* The caller passes the address of an int as context. Returning DIENUM_CONTINUE keeps the
   enumeration going, so the total covers the whole list and not just its first entry. */
static BOOL CALLBACK CountDevice(LPCDIDEVICEINSTANCEA instance, LPVOID context)
{
    (void)instance;
    ++*(int*)context;
    return DIENUM_CONTINUE;
}

static BOOL CALLBACK CountObject(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    (void)object;
    ++*(int*)context;
    return DIENUM_CONTINUE;
}

/* 0 when every step gave what it should; otherwise the number of the first step that did not,
   with what it gave in `result`. */
int DirectInputThroughC(HINSTANCE instance, HRESULT* result)
{
    LPDIRECTINPUTA first = NULL;
    LPDIRECTINPUT7A seventh = NULL;
    LPDIRECTINPUTDEVICE7A keyboard = NULL;
    LPDIRECTINPUTDEVICEA mouse = NULL;
    LPDIRECTINPUTDEVICE2A mouse2 = NULL;
    DIPROPDWORD buffer;
    DIDEVCAPS caps;
    DIDEVICEINSTANCEA info;
    DIMOUSESTATE state;
    DIDEVICEOBJECTDATA data[4];
    BYTE keys[256];
    DWORD count;
    int devices = 0, objects = 0;
    HRESULT hr;
    int step = 0;

    /* The object is created as version 0x0500 and then asked for its version 7 interface, so the
       version given at creation does not limit the interfaces it offers. */
    STEP(DirectInputCreateA(instance, 0x0500, &first, NULL), DI_OK);
    STEP(IDirectInput_QueryInterface(first, &IID_IDirectInput7A, (void**)&seventh), DI_OK);
    /* Equal pointers mean one object with one reference count, now 2. The two releases at the end
       rely on this when they expect 1 and then 0. */
    CHECK((void*)seventh == (void*)first);
    STEP(IDirectInput_EnumDevices(first, 0, CountDevice, &devices, DIEDFL_ATTACHEDONLY), DI_OK);
    /* The system mouse and keyboard make two; a machine with a joystick attached may list more. */
    CHECK(devices >= 2);
    STEP(IDirectInput7_GetDeviceStatus(seventh, &GUID_SysKeyboard), DI_OK);

    STEP(IDirectInput7_CreateDeviceEx(seventh, &GUID_SysKeyboard, &IID_IDirectInputDevice7A,
                                      (LPVOID*)&keyboard, NULL),
         DI_OK);
    STEP(IDirectInputDevice7_SetDataFormat(keyboard, &c_dfDIKeyboard), DI_OK);
    STEP(IDirectInputDevice7_SetCooperativeLevel(keyboard, NULL,
                                                 DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
         DI_OK);
    /* dwSize covers the whole DIPROPDWORD and dwHeaderSize only the header inside it. With
       DIPH_DEVICE the property belongs to the device as a whole, so dwObj has to be 0. */
    buffer.diph.dwSize = sizeof buffer;
    buffer.diph.dwHeaderSize = sizeof buffer.diph;
    buffer.diph.dwObj = 0;
    buffer.diph.dwHow = DIPH_DEVICE;
    buffer.dwData = 4;
    STEP(IDirectInputDevice7_SetProperty(keyboard, DIPROP_BUFFERSIZE, &buffer.diph), DI_OK);
    /* Cleared so that the 4 checked below must have been written by GetProperty and is not left
       over from the set. */
    buffer.dwData = 0;
    STEP(IDirectInputDevice7_GetProperty(keyboard, DIPROP_BUFFERSIZE, &buffer.diph), DI_OK);
    CHECK(buffer.dwData == 4);
    /* The format is set but the device is not acquired, so the read is refused; the same call
       succeeds right after Acquire. */
    STEP(IDirectInputDevice7_GetDeviceState(keyboard, sizeof keys, keys), DIERR_NOTACQUIRED);
    STEP(IDirectInputDevice7_Acquire(keyboard), DI_OK);
    STEP(IDirectInputDevice7_GetDeviceState(keyboard, sizeof keys, keys), DI_OK);
    /* Goes in as the room in data, counted in entries, and comes back as the number of entries
       given. */
    count = 4;
    STEP(IDirectInputDevice7_GetDeviceData(keyboard, sizeof data[0], data, &count, DIGDD_PEEK),
         DI_OK);
    caps.dwSize = sizeof caps;
    STEP(IDirectInputDevice7_GetCapabilities(keyboard, &caps), DI_OK);
    /* dwDevType keeps the type in its low byte and the subtype in the next; the macro takes the
       low byte, so the check holds for a keyboard of another subtype. */
    CHECK(GET_DIDEVICE_TYPE(caps.dwDevType) == DIDEVTYPE_KEYBOARD);
    STEP(IDirectInputDevice7_Unacquire(keyboard), DI_OK);
    CHECK(IDirectInputDevice7_Release(keyboard) == 0);

    STEP(IDirectInput_CreateDevice(first, &GUID_SysMouse, &mouse, NULL), DI_OK);
    /* A second reference to the same device. The steps below mix the two pointers: the format and
       level are set through mouse, Acquire goes through mouse2, and the state is read through
       mouse again. */
    STEP(IDirectInputDevice_QueryInterface(mouse, &IID_IDirectInputDevice2A, (void**)&mouse2),
         DI_OK);
    STEP(IDirectInputDevice_SetDataFormat(mouse, &c_dfDIMouse), DI_OK);
    STEP(IDirectInputDevice_EnumObjects(mouse, CountObject, &objects, DIDFT_AXIS), DI_OK);
    /* X, Y and the wheel; the buttons are left out by DIDFT_AXIS. */
    CHECK(objects == 3);
    info.dwSize = sizeof info;
    STEP(IDirectInputDevice_GetDeviceInfo(mouse, &info), DI_OK);
    /* In C IsEqualGUID takes pointers, where C++ takes references. */
    CHECK(IsEqualGUID(&info.guidInstance, &GUID_SysMouse));
    STEP(IDirectInputDevice_SetCooperativeLevel(mouse, NULL, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
         DI_OK);
    STEP(IDirectInputDevice2_Acquire(mouse2), DI_OK);
    STEP(IDirectInputDevice_GetDeviceState(mouse, sizeof state, &state), DI_OK);
    CHECK(IDirectInputDevice2_Release(mouse2) == 1);
    CHECK(IDirectInputDevice_Release(mouse) == 0);

    /* Both devices are gone by now, so first and seventh hold the last two references. A device
       still alive would keep its own and raise these counts. */
    CHECK(IDirectInput7_Release(seventh) == 1);
    CHECK(IDirectInput_Release(first) == 0);
    return 0;
}

/* Counts a device only if its wide name is not empty, so the check for two devices also fails when
   the names do not come through. */
static BOOL CALLBACK CountDeviceW(LPCDIDEVICEINSTANCEW instance, LPVOID context)
{
    if (instance->tszInstanceName[0] != 0) ++*(int*)context;
    return DIENUM_CONTINUE;
}

/* The W interfaces from C, through the same call macros as the A ones: the object, the keyboard
   and its wide description. */
int DirectInputWideThroughC(HINSTANCE instance, HRESULT* result)
{
    LPDIRECTINPUT7W wide = NULL;
    LPDIRECTINPUTDEVICE7W keyboard = NULL;
    LPDIRECTINPUTDEVICE7A narrow = NULL;
    DIDEVICEINSTANCEW info;
    int devices = 0;
    HRESULT hr;
    int step = 0;

    STEP(DirectInputCreateEx(instance, DIRECTINPUT_VERSION, &IID_IDirectInput7W, (LPVOID*)&wide,
                             NULL),
         DI_OK);
    /* The macros call through the interface's own table, so the same name serves A and W pointers;
       the callback and the structures have to be of the matching width. */
    STEP(IDirectInput7_EnumDevices(wide, 0, CountDeviceW, &devices, DIEDFL_ATTACHEDONLY), DI_OK);
    CHECK(devices >= 2);
    STEP(IDirectInput7_CreateDeviceEx(wide, &GUID_SysKeyboard, &IID_IDirectInputDevice7W,
                                      (LPVOID*)&keyboard, NULL),
         DI_OK);
    STEP(IDirectInputDevice7_SetDataFormat(keyboard, &c_dfDIKeyboard), DI_OK);
    /* Zeroed first, so that a name found below was written by GetDeviceInfo. */
    memset(&info, 0, sizeof(info));
    info.dwSize = sizeof(info);
    STEP(IDirectInputDevice7_GetDeviceInfo(keyboard, &info), DI_OK);
    CHECK(info.tszInstanceName[0] != 0);
    /* The A interface is asked of a device created as W. Both share one count, which is why narrow
       gives 1 on release and keyboard then gives 0. */
    STEP(IDirectInputDevice7_QueryInterface(keyboard, &IID_IDirectInputDevice7A, (void**)&narrow),
         DI_OK);
    CHECK(IDirectInputDevice7_Release(narrow) == 1);
    CHECK(IDirectInputDevice7_Release(keyboard) == 0);
    CHECK(IDirectInput7_Release(wide) == 0);
    return 0;
}
