// The xterm 256-colour palette of the picture plane, and how a picture cell
// is written down in the console's own terms (code page 437 and the sixteen
// console colours) where a record of the screen needs one.
#pragma once

#include <cstdint>

#include "platform/device.h"

namespace platform {

// The red, green and blue (0..255) of a palette colour.
void PaletteRgb(int index, int& r, int& g, int& b);

// The code-page-437 character that stands closest to a picture cell's
// character (a blank, the half and full blocks, the shades; 177 for the rest).
uint8_t PictureCellCp437(const PictureCell& cell);
// The console attribute (fg + 16 x bg) nearest the cell's two colours.
uint8_t PictureCellAttr(const PictureCell& cell);

}  // namespace platform
