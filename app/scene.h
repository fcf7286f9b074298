// The star-field scene: one star added (or the oldest removed) per frame, each twinkling
// through three sprite frames, the field growing to 1001 stars and draining to none.
#ifndef APP_SCENE_H
#define APP_SCENE_H

#include <windows.h>
#include <ddraw.h>

#include <list>

struct Star {
    int x, y;       // top-left of the sprite on the screen
    int countdown;  // frames left before the next animation step
    int frame;      // sprite sheet column, 0..2
    int row;        // star kind: sprite sheet row, 0..3
};

extern std::list<Star> StarList;  // oldest first
extern bool bSpawn;               // adding stars (true) or removing them
extern LPDIRECTDRAWSURFACE7 pStarImage;

// Pixel values of the current depth, made by the star field's InitScene: the star field's own
// colours, not the layer's. A game of its own makes its colours with MakeColor.
extern DWORD ColorBackground, ColorWhite, ColorBlue, ColorRed, ColorGreen, ColorOrange, ColorYellow,
    ColorPurple, ColorOlive, ColorGray, ColorLightGray, ColorSlate, ColorDarkRed;

void DrawStars();

#endif
