// GetStockObject: the stock brushes, pens, fonts and palette as fixed handle values.
#include "gdi32/gdi32_stock.h"

namespace {

// Stock handles live in a range no allocated GDI object uses: kStockBase + index.
constexpr uintptr_t kStockBase = 0x0BAD0000;
constexpr int kStockCount = 20;  // indices 0..19; 9 is not assigned

bool IsAssigned(int index) { return index >= 0 && index < kStockCount && index != 9; }

}  // namespace

HGDIOBJ WINAPI GetStockObject(int object)
{
    if (!IsAssigned(object)) return nullptr;
    return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<uintptr_t>(object));
}

namespace platform_gdi32 {

int StockObjectIndex(HGDIOBJ object)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(object);
    if (value < kStockBase || value - kStockBase >= kStockCount) return -1;
    int index = static_cast<int>(value - kStockBase);
    return IsAssigned(index) ? index : -1;
}

}  // namespace platform_gdi32
