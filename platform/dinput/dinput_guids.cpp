// The GUIDs dinput.h declares (interfaces, classes, object types, the system devices), defined
// here once for the whole platform.
#define INITGUID
#include <dinput.h>
