// The GUIDs dsound.h declares (interfaces, classes, the default devices, the effect chain's
// objects), defined here once for the whole platform.
#define INITGUID
#include <dsound.h>
