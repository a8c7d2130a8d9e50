// Text for the artwork: glyph outlines are read from a TrueType file with
// FreeType, unscaled and unhinted, and filled by our own rasteriser, so the
// result depends only on the outlines in the font file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "raster.h"

namespace art {

class Font {
 public:
  // Empty pointer and a message in `error` when the file cannot be read.
  static std::unique_ptr<Font> open(const std::string& path, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Width of `text` set at `px` pixels per em, with `tracking` extra pixels
  // after each character.
  double width(std::string_view text, double px, double tracking = 0) const;
  // Adds the outlines of `text` to `path`, starting at x on the baseline y.
  void layout(Path& path, std::string_view text, double px, double x, double y, double tracking = 0) const;
  // Height of capital letters, in pixels at `px` pixels per em.
  double capHeight(double px) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace art
