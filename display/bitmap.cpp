// Bitmap images: a BMP file loaded into a new off-screen surface of the display's format,
// carrying ColorKey as its source colour key, and recorded in the image table (without a
// reference) so that a lost surface can be drawn again from its file. GDI converts the image
// into the surface.
#include "display/display.h"
#include "image_table.h"

#include <cstring>
#include <new>

namespace {

const DWORD FileHeaderSize = 14;
const DWORD InfoHeaderSize = 40;
const DWORD ColorTableSize = 1024;

const DWORD MaskBytes = 12;  // the three colour masks of BI_BITFIELDS

// The largest image a file may make: 2^28 pixels, 1 GiB at 32 bits, as much as a 32-bit process
// can hope to hold in one block. Sides are not bounded by themselves: an uncompressed file must
// hold every row it claims.
const long long MaxPixels = 1LL << 28;
// A compressed image draws at most 255 pixels from each two-byte run (RLE4 and RLE8); only
// skipping escapes make more, which is how a few bytes claim a huge blank image. So a
// compressed file may claim 256 pixels per byte of its data, or 2^22 pixels (2048 x 2048,
// 16 MiB at 32 bits) whatever its size.
const long long CompressedPixelsPerByte = 256;
const long long CompressedPixelsFree = 1LL << 22;

// Whether `read` bytes hold the header, the colour table at 8 bits and the pixel data the
// header describes (biSizeImage bytes when run-length or otherwise encoded, else biHeight rows
// rounded up to 4 bytes). GDI reads the table biSize bytes in and bit fields' masks after the
// 40-byte header, so both count as header. Nothing overflows 64 bits: width and height are
// positive 32-bit values and a pixel has at most 32 bits.
bool HoldsWhatTheHeaderDescribes(const BITMAPINFOHEADER& header, DWORD read)
{
    const bool bitFields = header.biCompression == BI_BITFIELDS;
    unsigned long long headerBytes = InfoHeaderSize + (bitFields ? MaskBytes : 0);
    if (header.biSize > headerBytes) headerBytes = header.biSize;
    unsigned long long data = header.biSizeImage;
    if (header.biCompression == BI_RGB || bitFields)
        data = (static_cast<unsigned long long>(header.biWidth) * header.biBitCount + 31) / 32 * 4 *
               static_cast<unsigned long long>(header.biHeight);
    return read >= headerBytes + (header.biBitCount == 8 ? ColorTableSize : 0) + data;
}

// Whether the image is within the bounds above; width and height are positive.
bool WithinBounds(const BITMAPINFOHEADER& header)
{
    const long long pixels = static_cast<long long>(header.biWidth) * header.biHeight;
    if (pixels > MaxPixels)
        return false;
    if (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS)
        return true;
    return pixels <= CompressedPixelsFree || pixels <= CompressedPixelsPerByte * header.biSizeImage;
}

// The file from its info header on, in a new buffer, when it is a BMP the loader takes; null
// otherwise. The header is copied to `header`.
BYTE* ReadBitmapFile(const char* fileName, BITMAPINFOHEADER* header)
{
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    const DWORD fileSize = GetFileSize(file, nullptr);
    if (fileSize == INVALID_FILE_SIZE || fileSize < FileHeaderSize + InfoHeaderSize) {
        CloseHandle(file);
        return nullptr;
    }
    const DWORD size = fileSize - FileHeaderSize;
    BYTE* buffer = new (std::nothrow) BYTE[size];
    if (!buffer) {
        CloseHandle(file);
        return nullptr;
    }
    DWORD read = 0;
    SetFilePointer(file, FileHeaderSize, nullptr, FILE_BEGIN);
    ReadFile(file, buffer, size, &read, nullptr);
    CloseHandle(file);

    std::memset(header, 0, sizeof(*header));
    std::memcpy(header, buffer, read < sizeof(*header) ? read : sizeof(*header));
    const WORD bits = header->biBitCount;
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || header->biWidth <= 0 || header->biHeight <= 0 ||
        read < InfoHeaderSize || !HoldsWhatTheHeaderDescribes(*header, read) || !WithinBounds(*header)) {
        delete[] buffer;
        return nullptr;
    }
    return buffer;
}

// Draws the image of a buffer from ReadBitmapFile into the surface through its device context;
// false when the surface gives no device context.
bool DrawBitmap(LPDIRECTDRAWSURFACE7 surface, const BYTE* buffer, const BITMAPINFOHEADER& header)
{
    const BYTE* pixels = buffer + (header.biBitCount == 8 ? InfoHeaderSize + ColorTableSize : InfoHeaderSize);
    HDC dc;
    if (surface->GetDC(&dc) != DD_OK)
        return false;
    StretchDIBits(dc, 0, 0, header.biWidth, header.biHeight, 0, 0, header.biWidth, header.biHeight, pixels,
                  reinterpret_cast<const BITMAPINFO*>(buffer), DIB_RGB_COLORS, SRCCOPY);
    surface->ReleaseDC(dc);
    return true;
}

// Tags the image table's object in the private data of the surfaces it records.
const GUID ImageSlotTag = {0x5b0e3f1a, 0x8c47, 0x4e2d, {0xa6, 0x19, 0x73, 0xd2, 0x0c, 0x5e, 0x9b, 0x41}};
const GUID UnknownIid = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Held by a recorded image's surface alone, which releases it when the surface is destroyed: the
// last Release clears the image's slot, unless the table forgot the image or game code put
// something else in the slot meanwhile.
class ImageSlotLink final : public IUnknown {
public:
    explicit ImageSlotLink(LPDIRECTDRAWSURFACE7 surface) : surface_(surface) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!(riid == UnknownIid))
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override;
    LPDIRECTDRAWSURFACE7 Surface() const { return surface_; }
    void Attach(int slot) { slot_ = slot; }
    void Forget() { slot_ = -1; }

private:
    ~ImageSlotLink() = default;
    ULONG refs_ = 1;
    LPDIRECTDRAWSURFACE7 surface_;  // no reference: this object lives inside it
    int slot_ = -1;
};

// The link of each slot that holds a recorded image; null elsewhere.
ImageSlotLink* ImageSlotLinks[MaxImageSurfaces] = {};

ULONG ImageSlotLink::Release()
{
    const ULONG left = --refs_;
    if (left > 0)
        return left;
    if (slot_ >= 0) {
        ImageSlotLinks[slot_] = nullptr;
        if (ImageSurfaces[slot_] == surface_) {
            ImageSurfaces[slot_] = nullptr;
            ImageFileNames[slot_][0] = '\0';
        }
    }
    delete this;
    return 0;
}

// Puts a loaded image in the first free slot of the image table with the file's name, holding
// no reference: the slot is cleared when the image's last reference goes. A full table, a name
// too long to keep or a surface that keeps no private data leaves it out.
void RecordImage(LPDIRECTDRAWSURFACE7 surface, const char* fileName)
{
    if (std::strlen(fileName) >= static_cast<size_t>(MaxImageFileName))
        return;
    int slot = 0;
    while (slot < ImageSurfaceCount && ImageSurfaces[slot])
        ++slot;
    if (slot == MaxImageSurfaces)
        return;
    ImageSlotLink* link = new (std::nothrow) ImageSlotLink(surface);
    if (!link)
        return;
    const HRESULT kept = surface->SetPrivateData(ImageSlotTag, link, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER);
    link->Release();  // the surface holds it now, or nothing does
    if (kept != DD_OK)
        return;
    if (ImageSlotLinks[slot])
        ImageSlotLinks[slot]->Forget();
    link->Attach(slot);
    ImageSlotLinks[slot] = link;
    if (slot == ImageSurfaceCount)
        ++ImageSurfaceCount;
    ImageSurfaces[slot] = surface;
    std::strcpy(ImageFileNames[slot], fileName);
}

}  // namespace

bool IsRecordedImage(int slot)
{
    return ImageSlotLinks[slot] && ImageSlotLinks[slot]->Surface() == ImageSurfaces[slot];
}

void ForgetRecordedImage(int slot)
{
    if (ImageSlotLinks[slot]) {
        ImageSlotLinks[slot]->Forget();
        ImageSlotLinks[slot] = nullptr;
    }
    ImageSurfaces[slot] = nullptr;
    ImageFileNames[slot][0] = '\0';
}

bool SetSurfaceColorKey(LPDIRECTDRAWSURFACE7 surface)
{
    if (!surface)
        return false;
    DDCOLORKEY key;
    key.dwColorSpaceLowValue = ColorKey;
    key.dwColorSpaceHighValue = ColorKey;
    return surface->SetColorKey(DDCKEY_SRCBLT, &key) == DD_OK;
}

LPDIRECTDRAWSURFACE7 LoadBitmapSurface(const char* fileName)
{
    BITMAPINFOHEADER header;
    BYTE* buffer = ReadBitmapFile(fileName, &header);
    if (!buffer)
        return nullptr;
    LPDIRECTDRAWSURFACE7 surface = CreateOffscreenSurface(header.biWidth, header.biHeight);
    if (!surface) {
        delete[] buffer;
        return nullptr;
    }
    SetSurfaceColorKey(surface);
    DrawBitmap(surface, buffer, header);
    delete[] buffer;
    RecordImage(surface, fileName);
    return surface;
}

bool ReloadBitmapSurface(LPDIRECTDRAWSURFACE7 surface, const char* fileName)
{
    if (!surface)
        return false;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (surface->GetSurfaceDesc(&desc) != DD_OK)
        return false;
    BITMAPINFOHEADER header;
    BYTE* buffer = ReadBitmapFile(fileName, &header);
    if (!buffer)
        return false;
    const bool drawn = static_cast<DWORD>(header.biWidth) == desc.dwWidth &&
                       static_cast<DWORD>(header.biHeight) == desc.dwHeight && DrawBitmap(surface, buffer, header);
    delete[] buffer;
    return drawn;
}
