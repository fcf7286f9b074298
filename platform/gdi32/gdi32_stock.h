// Stock GDI objects: their handles are fixed values that the rest of gdi32 recognises and
// never frees.
#ifndef PLATFORM_GDI32_GDI32_STOCK_H
#define PLATFORM_GDI32_GDI32_STOCK_H

#include <windows.h>

namespace platform_gdi32 {

// The stock object index (0..19) of a handle from GetStockObject, or -1 for any other handle.
int StockObjectIndex(HGDIOBJ object);

}  // namespace platform_gdi32

#endif
