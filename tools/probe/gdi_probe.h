// The probe's GDI areas, one line per case on standard output.
#ifndef TOOLS_PROBE_GDI_PROBE_H
#define TOOLS_PROBE_GDI_PROBE_H

#include <windows.h>
#include <ddraw.h>

// Text drawn with CreateFontA and TextOutA on surfaces of the mode's depth `bits`.
void ProbeGdiText(IDirectDraw7* dd, int bits);
// DIBs copied with StretchDIBits onto surfaces of the mode's depth.
void ProbeGdiImages(IDirectDraw7* dd, int bits);

#endif
