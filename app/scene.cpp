// The star-field scene and its thirteen named colours.
#include "app/scene.h"

#include "app/shell.h"
#include "app/utility.h"
#include "display/display.h"

std::list<Star> StarList;
bool bSpawn = true;
LPDIRECTDRAWSURFACE7 pStarImage = nullptr;

DWORD ColorBackground, ColorWhite, ColorBlue, ColorRed, ColorGreen, ColorOrange, ColorYellow,
    ColorPurple, ColorOlive, ColorGray, ColorLightGray, ColorSlate, ColorDarkRed;

namespace {

const int MaxStars = 1000;  // spawning stops once the count passes this
const int CellSize = 16;
// "Fps - %03d звезд: %d" in Windows-1251.
const char StatusFormat[] = "Fps - %03d \xE7\xE2\xE5\xE7\xE4: %d";
const COLORREF StatusColour = 0x0028FFFF;

}  // namespace

void InitScene()
{
    ColorBackground = MakeColor(15, 15, 15);
    ColorWhite = MakeColor(255, 255, 255);
    ColorBlue = MakeColor(0, 0, 255);
    ColorRed = MakeColor(200, 0, 0);
    ColorGreen = MakeColor(0, 255, 0);
    ColorOrange = MakeColor(251, 103, 4);
    ColorYellow = MakeColor(255, 255, 40);
    ColorPurple = MakeColor(180, 0, 180);
    ColorOlive = MakeColor(156, 168, 100);
    ColorGray = MakeColor(120, 120, 120);
    ColorLightGray = MakeColor(192, 192, 192);
    ColorSlate = MakeColor(152, 168, 168);
    ColorDarkRed = MakeColor(128, 0, 0);
    pStarImage = LoadBitmapSurface("data\\star.bmp");
}

void DrawStars()
{
    for (Star& star : StarList) {
        if (star.countdown-- < 0) {
            star.countdown = RandomInt(2, 15);
            if (++star.frame > 2) star.frame = 0;
        }
        DrawSprite(star.x, star.y, star.frame * CellSize, star.row * CellSize, CellSize, CellSize,
                   pStarImage);
    }
}

void RunFrame()
{
    FillRect(0, 0, ScreenWidth, ScreenHeight, ColorBackground);
    if (bSpawn) {
        Star star;
        star.x = RandomInt(0, ScreenWidth);
        star.y = RandomInt(0, ScreenHeight);
        star.countdown = 5;
        star.frame = 0;
        star.row = RandomInt(0, 4);
        StarList.push_back(star);
    } else {
        StarList.pop_front();
    }
    const int count = static_cast<int>(StarList.size());
    if (count > MaxStars) bSpawn = false;
    if (count == 0) bSpawn = true;
    DrawStars();

    char line[100];
    wsprintfA(line, StatusFormat, GetFps(), count);
    PrintText(60, 30, 20, StatusColour, line);
    ShowFrame();
}
