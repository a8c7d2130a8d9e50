// artwork: writes the application icon and the dashboard banner.
//
//   artwork --out <folder> [--regular <font.ttf>] [--bold <font.ttf>]
//
// writes <folder>/payroll.ico and <folder>/native_hero.bmp. The output is a
// pure function of the code and the two font files, so the committed assets
// can be checked by regenerating them.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "artwork.h"

namespace {

bool writeFile(const std::filesystem::path& path, const art::Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f.flush());
}

int usage() {
  std::fputs("usage: artwork --out <folder> [--regular <font.ttf>] [--bold <font.ttf>]\n", stderr);
  return 2;
}

int run(int argc, char** argv) {
  std::string out, regularPath = WW_FONT_REGULAR, boldPath = WW_FONT_BOLD;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (i + 1 >= argc) return usage();
    if (a == "--out")
      out = argv[++i];
    else if (a == "--regular")
      regularPath = argv[++i];
    else if (a == "--bold")
      boldPath = argv[++i];
    else
      return usage();
  }
  if (out.empty()) return usage();

  std::string error;
  auto regular = art::Font::open(regularPath, error);
  auto bold = regular ? art::Font::open(boldPath, error) : nullptr;
  if (!regular || !bold) {
    std::fprintf(stderr, "artwork: %s\n", error.c_str());
    return 1;
  }

  std::vector<art::IconImage> images;
  for (int size : {16, 24, 32, 48, 64, 256}) {
    const art::Canvas c = art::drawIcon(size);
    images.push_back({size, art::encodePng(size, size, c.rgba8())});
  }
  const art::Canvas banner = art::drawBanner(*regular, *bold);

  const std::filesystem::path dir(out);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!writeFile(dir / "payroll.ico", art::encodeIco(images)) ||
      !writeFile(dir / "native_hero.bmp", art::encodeBmp24(banner.width(), banner.height(), banner.rgba8()))) {
    std::fprintf(stderr, "artwork: cannot write into %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artwork: %s\n", e.what());
    return 1;
  }
}
