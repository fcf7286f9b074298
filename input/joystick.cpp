// The joystick through DirectInput 7: the first attached joystick with the exclusive
// foreground level and the predefined joystick format, its X and Y axes calibrated to the
// screen size, read by polling.
#include "input/joystick.h"

#include "display/display.h"

LPDIRECTINPUT7A pDirectInput = nullptr;
LPDIRECTINPUTDEVICE7A pJoystick = nullptr;
GUID JoyGuid = {};
BOOL bJoyFound = 0;
HWND hJoyWnd = nullptr;
char JoyError[255] = "";

int JoyX = 0;
int JoyY = 0;
bool bJoyLeft = false;
bool bJoyRight = false;
bool bJoyUp = false;
bool bJoyDown = false;
bool bJoyButton0 = false;
bool bJoyButton1 = false;
bool bJoyButton2 = false;
bool bJoyButton3 = false;
bool bJoyButton4 = false;
bool bJoyButton5 = false;
bool bJoyButton6 = false;
bool bJoyButton7 = false;
bool bJoyButton8 = false;
bool bJoyButton9 = false;
bool bJoyButton10 = false;

namespace {

const DWORD DeadZone = 1000;    // ten-thousandths of the range: 10 %
const DWORD Saturation = 9000;  // 90 %
const BYTE ButtonPressed = 0x80;

DIPROPRANGE RangeRecord(DWORD axis, int half)
{
    DIPROPRANGE range = {};
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwObj = axis;
    range.diph.dwHow = DIPH_BYOFFSET;
    range.lMin = -half;
    range.lMax = half;
    return range;
}

DIPROPDWORD DwordRecord(DWORD axis, DWORD value)
{
    DIPROPDWORD record = {};
    record.diph.dwSize = sizeof(DIPROPDWORD);
    record.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    record.diph.dwObj = axis;
    record.diph.dwHow = DIPH_BYOFFSET;
    record.dwData = value;
    return record;
}

// True when a calibration step succeeded; otherwise its text goes to JoyError.
bool StepDone(HRESULT result, const char* failureText)
{
    if (result == DI_OK) return true;
    wsprintfA(JoyError, "%s", failureText);
    return false;
}

}  // namespace

bool InitDirectInput(HWND hwnd)
{
    hJoyWnd = hwnd;
    HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(hwnd, GWL_HINSTANCE)));
    if (DirectInputCreateEx(instance, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                            reinterpret_cast<LPVOID*>(&pDirectInput), nullptr) != DI_OK)
        return false;
    if (pDirectInput->EnumDevices(DIDEVTYPE_JOYSTICK, EnumJoystickCallback, nullptr,
                                  DIEDFL_ATTACHEDONLY) != DI_OK)
        return false;
    if (!bJoyFound) return false;
    if (pDirectInput->CreateDeviceEx(JoyGuid, IID_IDirectInputDevice7A,
                                     reinterpret_cast<LPVOID*>(&pJoystick), nullptr) != DI_OK)
        return false;
    if (pJoystick->SetCooperativeLevel(hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND) != DI_OK)
        return false;
    if (pJoystick->SetDataFormat(&c_dfDIJoystick) != DI_OK) return false;
    if (!CalibrateJoystick()) return false;
    pJoystick->Acquire();
    return true;
}

BOOL CALLBACK EnumJoystickCallback(LPCDIDEVICEINSTANCEA instance, LPVOID)
{
    JoyGuid = instance->guidInstance;
    bJoyFound = 1;
    return DIENUM_STOP;
}

bool CalibrateJoystick()
{
    DIPROPRANGE rangeX = RangeRecord(DIJOFS_X, ScreenWidth / 2);
    if (!StepDone(pJoystick->SetProperty(DIPROP_RANGE, &rangeX.diph), "Calibrate X error"))
        return false;
    DIPROPRANGE rangeY = RangeRecord(DIJOFS_Y, ScreenHeight / 2);
    if (!StepDone(pJoystick->SetProperty(DIPROP_RANGE, &rangeY.diph), "Calibrate Y error"))
        return false;
    DIPROPDWORD deadZoneX = DwordRecord(DIJOFS_X, DeadZone);
    if (!StepDone(pJoystick->SetProperty(DIPROP_DEADZONE, &deadZoneX.diph), "Dead zone X error"))
        return false;
    DIPROPDWORD deadZoneY = DwordRecord(DIJOFS_Y, DeadZone);
    if (!StepDone(pJoystick->SetProperty(DIPROP_DEADZONE, &deadZoneY.diph), "Dead zone Y error"))
        return false;
    DIPROPDWORD saturationX = DwordRecord(DIJOFS_X, Saturation);
    if (!StepDone(pJoystick->SetProperty(DIPROP_SATURATION, &saturationX.diph), "Saturation Error"))
        return false;
    DIPROPDWORD saturationY = DwordRecord(DIJOFS_Y, Saturation);
    if (!StepDone(pJoystick->SetProperty(DIPROP_SATURATION, &saturationY.diph), "Saturation Error"))
        return false;
    return true;
}

void ReadJoystick()
{
    if (!pJoystick) return;
    pJoystick->Poll();
    DIJOYSTATE state;
    HRESULT result = pJoystick->GetDeviceState(sizeof(DIJOYSTATE), &state);
    if (result == DIERR_INPUTLOST) {
        pJoystick->Acquire();
        result = pJoystick->GetDeviceState(sizeof(DIJOYSTATE), &state);
    }
    if (result != DI_OK) return;

    int halfWidth = ScreenWidth / 2;
    int halfHeight = ScreenHeight / 2;
    int quarter = ScreenWidth / 4;  // both axes switch at the same deflection
    JoyX = halfWidth + state.lX;
    JoyY = halfHeight + state.lY;
    bJoyLeft = JoyX < halfWidth - quarter;
    bJoyRight = JoyX > halfWidth + quarter;
    bJoyUp = JoyY < halfHeight - quarter;
    bJoyDown = JoyY > halfHeight + quarter;

    bool* const buttons[] = {&bJoyButton0, &bJoyButton1, &bJoyButton2, &bJoyButton3,
                             &bJoyButton4, &bJoyButton5, &bJoyButton6, &bJoyButton7,
                             &bJoyButton8, &bJoyButton9, &bJoyButton10};
    for (int n = 0; n < 11; ++n) *buttons[n] = (state.rgbButtons[n] & ButtonPressed) != 0;
}

void AcquireJoystick(bool acquire)
{
    if (!pJoystick) return;
    if (acquire)
        pJoystick->Acquire();
    else
        pJoystick->Unacquire();
}

void ReleaseDirectInput()
{
    if (pJoystick) {
        pJoystick->Unacquire();
        pJoystick->Release();
        pJoystick = nullptr;
    }
    if (pDirectInput) {
        pDirectInput->Release();
        pDirectInput = nullptr;
    }
}
