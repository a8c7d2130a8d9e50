// The program's pictures, drawn from code so they can be regenerated.
#pragma once

#include "encode.h"
#include "font.h"
#include "raster.h"

namespace art {

// Palette shared with the desktop shell.
inline const Rgba kBlue = rgb(27, 102, 211);
inline const Rgba kNavy = rgb(24, 48, 84);
inline const Rgba kTextPrimary = rgb(20, 40, 66);
inline const Rgba kTextSecondary = rgb(93, 112, 137);
inline const Rgba kPaper = rgb(236, 245, 255);
inline const Rgba kOutline = rgb(193, 215, 240);
inline const Rgba kWhite = rgb(255, 255, 255);

// The application icon at one size: a white clipboard with text lines and a
// green check mark on a blue rounded square, transparent around it.
Canvas drawIcon(int size);

// The dashboard banner, 1000 x 190.
Canvas drawBanner(const Font& regular, const Font& bold);

}  // namespace art
