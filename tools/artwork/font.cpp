/*
 * Measures text and turns it into path outlines, using FreeType only to read unscaled glyphs.
 * Measuring and drawing share one loop over the characters, so kerning and tracking agree between
 * them. That loop keeps the pen in font units; pixels appear only when a result is scaled. Loading
 * a glyph overwrites the face's single glyph slot, so even the const methods change shared state
 * and must not run at the same time on one Font.
 */
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace art {

struct Font::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  double unitsPerEm = 2048;
  // The face goes first, because closing the library also destroys its faces. The null checks
  // cover an open that stopped halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

std::unique_ptr<Font> Font::open(const std::string& path, std::string& error) {
  std::unique_ptr<Font> f(new Font);
  f->impl_ = std::make_unique<Impl>();
  if (FT_Init_FreeType(&f->impl_->lib) != 0) {
    error = "cannot start FreeType";
    return nullptr;
  }
  // Bitmap-only fonts are refused, as they have no outlines. On this return the Impl destructor
  // releases whatever was opened.
  if (FT_New_Face(f->impl_->lib, path.c_str(), 0, &f->impl_->face) != 0 || !FT_IS_SCALABLE(f->impl_->face)) {
    error = "cannot read the font " + path;
    return nullptr;
  }
  f->impl_->unitsPerEm = f->impl_->face->units_per_EM;
  return f;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

namespace {

// Maps font units to pixels. Font y points up and canvas y down, hence the minus: with baseline
// 100 and scale 0.01, a point at height 700 lands at 93.
struct Walk {
  Path* path;
  double scale, x, y;
  double px(const FT_Vector* v) const { return x + v->x * scale; }
  double py(const FT_Vector* v) const { return y - v->y * scale; }
};

// FreeType calls these for each outline segment; a nonzero return would stop the walk.
int moveTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<Walk*>(user);
  w->path->moveTo(w->px(to), w->py(to));
  return 0;
}
int lineTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<Walk*>(user);
  w->path->lineTo(w->px(to), w->py(to));
  return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* w = static_cast<Walk*>(user);
  w->path->quadTo(w->px(c), w->py(c), w->px(to), w->py(to));
  return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* w = static_cast<Walk*>(user);
  w->path->cubicTo(w->px(c1), w->py(c1), w->px(c2), w->py(c2), w->px(to), w->py(to));
  return 0;
}

// Walks the characters of `text`, calling fn(glyph index, pen x in font units).
template <class Fn>
double walkText(FT_Face face, std::string_view text, double trackingUnits, Fn fn) {
  double pen = 0;
  FT_UInt prev = 0;
  // Each byte is one character code; unsigned keeps codes from 128 up from turning negative.
  for (unsigned char ch : text) {
    const FT_UInt g = FT_Get_Char_Index(face, ch);
    // Index 0 is the missing glyph, which takes no part in kerning.
    if (prev && g && FT_HAS_KERNING(face)) {
      FT_Vector k{};
      if (FT_Get_Kerning(face, prev, g, FT_KERNING_UNSCALED, &k) == 0) pen += k.x;
    }
    if (FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE) == 0) {
      // Runs before the pen advances, so fn sees the glyph's own origin. A glyph that fails to
      // load adds neither advance nor tracking.
      fn(face->glyph, pen);
      pen += face->glyph->metrics.horiAdvance + trackingUnits;
    }
    prev = g;
  }
  return pen;
}

}  // namespace

// Tracking is converted to font units for the walk, and the share after the last character is
// taken off again. At scale 0.01, two advances of 1000 with tracking 2 make 2400 units, 24 pixels,
// less 2: 22.
double Font::width(std::string_view text, double px, double tracking) const {
  const double scale = px / impl_->unitsPerEm;
  const double units = walkText(impl_->face, text, tracking / scale, [](FT_GlyphSlot, double) {});
  return units * scale - (text.empty() ? 0 : tracking);
}

void Font::layout(Path& path, std::string_view text, double px, double x, double y, double tracking) const {
  const double scale = px / impl_->unitsPerEm;
  FT_Outline_Funcs funcs{};
  funcs.move_to = moveTo;
  funcs.line_to = lineTo;
  funcs.conic_to = conicTo;
  funcs.cubic_to = cubicTo;
  walkText(impl_->face, text, tracking / scale, [&](FT_GlyphSlot slot, double pen) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    Walk w{&path, scale, x + pen * scale, y};
    FT_Outline_Decompose(&slot->outline, &funcs, &w);
  });
}

double Font::capHeight(double px) const {
  const FT_UInt g = FT_Get_Char_Index(impl_->face, 'H');
  // Falls back to 0.7 em when the glyph cannot be loaded.
  if (FT_Load_Glyph(impl_->face, g, FT_LOAD_NO_SCALE) != 0) return px * 0.7;
  return impl_->face->glyph->metrics.height * px / impl_->unitsPerEm;
}

}  // namespace art
