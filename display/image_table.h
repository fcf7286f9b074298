// The image table's side of LoadBitmapSurface, for the display's teardown. The table holds no
// reference to the images LoadBitmapSurface records: each image's surface holds a small object
// in its private data that clears the slot when the surface is destroyed.
#ifndef DISPLAY_IMAGE_TABLE_H
#define DISPLAY_IMAGE_TABLE_H

// Whether the slot holds an image LoadBitmapSurface recorded there, which belongs to its caller.
bool IsRecordedImage(int slot);
// Clears the slot of a recorded image without releasing it; the image no longer reaches the
// table when it goes.
void ForgetRecordedImage(int slot);

#endif
