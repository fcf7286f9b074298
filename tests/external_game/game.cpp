// The README's minimal game: every frame blue, presented.
#include "app/shell.h"
#include "display/display.h"

void InitScene() {}

void RunFrame()
{
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x001F;  // blue at 16 bits
    pWorkSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    ShowFrame();
}
