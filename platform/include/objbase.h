// COM as programs use it: the interface macros and IUnknown (unknwn.h).
#ifndef PLATFORM_OBJBASE_H
#define PLATFORM_OBJBASE_H

#include <unknwn.h>

#endif
