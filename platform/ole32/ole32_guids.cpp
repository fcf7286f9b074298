// The GUIDs of the classes and interfaces DirectMusic's and DirectPlay's headers declare,
// defined here once for the whole platform: no library serves them, but programs name them.
#define INITGUID
#include <dmusici.h>
#include <dplobby.h>
