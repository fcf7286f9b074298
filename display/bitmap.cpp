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

// A file is read whole into one block, this many bytes in, so that its info header (file offset
// 14) lies on a 4-byte boundary for GDI.
const DWORD Lead = 2;

// The pixel data the header describes: biSizeImage bytes when run-length or otherwise encoded,
// else biHeight rows rounded up to 4 bytes. Nothing overflows 64 bits: width and height are
// positive 32-bit values and a pixel has at most 32 bits.
unsigned long long DataBytes(const BITMAPINFOHEADER& header)
{
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)
        return header.biSizeImage;
    return (static_cast<unsigned long long>(header.biWidth) * header.biBitCount + 31) / 32 * 4 *
           static_cast<unsigned long long>(header.biHeight);
}

// The file offset bfOffBits gives when it agrees with the header: behind the info header of
// biSize bytes, the bit fields' masks where that header does not hold them, and the colour table
// of biClrUsed entries (256 at 8 bits when it is 0). 0 when it does not agree.
unsigned long long DescribedRowsOffset(const BITMAPINFOHEADER& header, DWORD offBits)
{
    const bool masks =
        header.biCompression == BI_BITFIELDS && header.biSize < InfoHeaderSize + MaskBytes;
    const unsigned long long colours = header.biClrUsed         ? header.biClrUsed
                                       : header.biBitCount == 8 ? 256
                                                                : 0;
    const unsigned long long described =
        FileHeaderSize + header.biSize + (masks ? MaskBytes : 0) + 4 * colours;
    return header.biSize >= InfoHeaderSize && offBits == described ? described : 0;
}

// Where the pixel rows begin in the file, when it holds them and what the header describes before
// them; 0 when it does not. Rows lie where bfOffBits says when it agrees with the header;
// otherwise behind a 40-byte header and, at 8 bits, a full colour table (GDI reads the table
// biSize bytes in and bit fields' masks after a 40-byte header, so both count as header then).
unsigned long long RowsOffset(const BITMAPINFOHEADER& header, DWORD offBits, DWORD fileSize)
{
    const unsigned long long data = DataBytes(header);
    if (const unsigned long long described = DescribedRowsOffset(header, offBits))
        return fileSize >= described + data ? described : 0;
    unsigned long long headerBytes =
        InfoHeaderSize + (header.biCompression == BI_BITFIELDS ? MaskBytes : 0);
    if (header.biSize > headerBytes) headerBytes = header.biSize;
    const DWORD table = header.biBitCount == 8 ? ColorTableSize : 0;
    if (fileSize < FileHeaderSize + headerBytes + table + data) return 0;
    return FileHeaderSize + InfoHeaderSize + table;
}

// Whether the image is within the bounds above; width and height are positive.
bool WithinBounds(const BITMAPINFOHEADER& header)
{
    const long long pixels = static_cast<long long>(header.biWidth) * header.biHeight;
    if (pixels > MaxPixels) return false;
    if (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS) return true;
    return pixels <= CompressedPixelsFree || pixels <= CompressedPixelsPerByte * header.biSizeImage;
}

// A BMP file the loader takes, read whole.
struct BitmapFile {
    BYTE* block;  // the file, Lead bytes in
    BITMAPINFOHEADER header;
    DWORD rows;  // file offset of the pixel rows

    const BITMAPINFO* Info() const
    {
        return reinterpret_cast<const BITMAPINFO*>(block + Lead + FileHeaderSize);
    }
    const BYTE* Rows() const { return block + Lead + rows; }
};

// Reads the file into `bitmap`; false, with nothing allocated, when it cannot be read or is not a
// BMP the loader takes.
bool ReadBitmapFile(const char* fileName, BitmapFile* bitmap)
{
    HANDLE file =
        CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD fileSize = GetFileSize(file, nullptr);
    if (fileSize == INVALID_FILE_SIZE || fileSize < FileHeaderSize + InfoHeaderSize ||
        fileSize > ~DWORD(0) - Lead) {
        CloseHandle(file);
        return false;
    }
    BYTE* block = new (std::nothrow) BYTE[fileSize + Lead];
    if (!block) {
        CloseHandle(file);
        return false;
    }
    DWORD read = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    ReadFile(file, block + Lead, fileSize, &read, nullptr);
    CloseHandle(file);

    BITMAPINFOHEADER& header = bitmap->header;
    std::memset(&header, 0, sizeof(header));
    unsigned long long rows = 0;
    if (read >= FileHeaderSize + InfoHeaderSize) {
        std::memcpy(&header, block + Lead + FileHeaderSize, sizeof(header));
        DWORD offBits;
        std::memcpy(&offBits, block + Lead + 10, sizeof(offBits));
        const WORD bits = header.biBitCount;
        if ((bits == 8 || bits == 16 || bits == 24 || bits == 32) && header.biWidth > 0 &&
            header.biHeight > 0 && WithinBounds(header))
            rows = RowsOffset(header, offBits, read);
    }
    if (!rows) {
        delete[] block;
        return false;
    }
    bitmap->block = block;
    bitmap->rows = static_cast<DWORD>(rows);
    return true;
}

// Draws the image into the surface through its device context; false when the surface gives no
// device context.
bool DrawBitmap(LPDIRECTDRAWSURFACE7 surface, const BitmapFile& bitmap)
{
    HDC dc;
    if (surface->GetDC(&dc) != DD_OK) return false;
    const BITMAPINFOHEADER& header = bitmap.header;
    StretchDIBits(dc, 0, 0, header.biWidth, header.biHeight, 0, 0, header.biWidth, header.biHeight,
                  bitmap.Rows(), bitmap.Info(), DIB_RGB_COLORS, SRCCOPY);
    surface->ReleaseDC(dc);
    return true;
}

// Tags the image table's object in the private data of the surfaces it records.
const GUID ImageSlotTag = {
    0x5b0e3f1a, 0x8c47, 0x4e2d, {0xa6, 0x19, 0x73, 0xd2, 0x0c, 0x5e, 0x9b, 0x41}};
const GUID UnknownIid = {
    0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Held by a recorded image's surface alone, which releases it when the surface is destroyed: the
// last Release clears the image's slot, unless the table forgot the image or game code put
// something else in the slot meanwhile.
class ImageSlotLink final : public IUnknown {
public:
    explicit ImageSlotLink(LPDIRECTDRAWSURFACE7 surface) : surface_(surface) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!(riid == UnknownIid)) return E_NOINTERFACE;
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
    if (left > 0) return left;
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
    if (std::strlen(fileName) >= static_cast<size_t>(MaxImageFileName)) return;
    int slot = 0;
    while (slot < ImageSurfaceCount && ImageSurfaces[slot]) ++slot;
    if (slot == MaxImageSurfaces) return;
    ImageSlotLink* link = new (std::nothrow) ImageSlotLink(surface);
    if (!link) return;
    const HRESULT kept =
        surface->SetPrivateData(ImageSlotTag, link, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER);
    link->Release();  // the surface holds it now, or nothing does
    if (kept != DD_OK) return;
    if (ImageSlotLinks[slot]) ImageSlotLinks[slot]->Forget();
    link->Attach(slot);
    ImageSlotLinks[slot] = link;
    if (slot == ImageSurfaceCount) ++ImageSurfaceCount;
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
    if (!surface) return false;
    DDCOLORKEY key;
    key.dwColorSpaceLowValue = ColorKey;
    key.dwColorSpaceHighValue = ColorKey;
    return surface->SetColorKey(DDCKEY_SRCBLT, &key) == DD_OK;
}

LPDIRECTDRAWSURFACE7 LoadBitmapSurface(const char* fileName)
{
    BitmapFile bitmap;
    if (!ReadBitmapFile(fileName, &bitmap)) return nullptr;
    LPDIRECTDRAWSURFACE7 surface =
        CreateOffscreenSurface(bitmap.header.biWidth, bitmap.header.biHeight);
    if (!surface) {
        delete[] bitmap.block;
        return nullptr;
    }
    SetSurfaceColorKey(surface);
    DrawBitmap(surface, bitmap);
    delete[] bitmap.block;
    RecordImage(surface, fileName);
    return surface;
}

bool ReloadBitmapSurface(LPDIRECTDRAWSURFACE7 surface, const char* fileName)
{
    if (!surface) return false;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (surface->GetSurfaceDesc(&desc) != DD_OK) return false;
    BitmapFile bitmap;
    if (!ReadBitmapFile(fileName, &bitmap)) return false;
    const bool drawn = static_cast<DWORD>(bitmap.header.biWidth) == desc.dwWidth &&
                       static_cast<DWORD>(bitmap.header.biHeight) == desc.dwHeight &&
                       DrawBitmap(surface, bitmap);
    delete[] bitmap.block;
    return drawn;
}
