#include "pdf/text.h"

#include "core/utf8.h"

namespace ww {

namespace {

// The characters at codes 128..159 of Windows code page 1252; 0 where the
// code page defines no character.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

}  // namespace

int winAnsiCode(char32_t cp) {
  if (cp >= 32 && cp <= 126) return static_cast<int>(cp);
  if (cp >= 160 && cp <= 255) return static_cast<int>(cp);
  if (cp < 256) return -1;  // controls, DEL and the C1 range
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == cp) return 128 + i;
  return -1;
}

std::string escapePDF(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  appendEscapedPDF(out, s);
  return out;
}

void appendEscapedPDF(std::string& out, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // Plain ASCII that needs no escape, in one piece.
    std::size_t j = i;
    while (j < s.size() && s[j] >= 32 && s[j] <= 126 && s[j] != '(' && s[j] != ')' && s[j] != '\\') ++j;
    if (j > i) {
      out.append(s.data() + i, j - i);
      i = j;
      continue;
    }
    const utf8::Decoded c = utf8::decode(s, i);
    i += c.len;
    const char32_t cp = c.cp;
    const int code = c.valid ? winAnsiCode(cp) : -1;
    if (cp == '(' || cp == ')' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (code >= 128) {
      // Octal, so that the content stream stays plain ASCII.
      out += '\\';
      out += static_cast<char>('0' + (code >> 6));
      out += static_cast<char>('0' + ((code >> 3) & 7));
      out += static_cast<char>('0' + (code & 7));
    } else if (code >= 32) {
      out += static_cast<char>(code);
    } else if (cp == '\n' || cp == '\r') {
      out += ' ';
    } else {
      out += '?';
    }
  }
}

// Advance widths of Helvetica from its Adobe font metrics, by WinAnsi
// code. The codes the encoding leaves empty (127, 129, 141, 143, 144, 157)
// hold 1.0, the width counted for any character the font cannot show.
const std::array<double, 224> helveticaWidths = {
    0.278, 0.278, 0.355, 0.556, 0.556, 0.889, 0.667, 0.191,  //  !"#$%&'
    0.333, 0.333, 0.389, 0.584, 0.278, 0.333, 0.278, 0.278,  // ()*+,-./
    0.556, 0.556, 0.556, 0.556, 0.556, 0.556, 0.556, 0.556,  // 01234567
    0.556, 0.556, 0.278, 0.278, 0.584, 0.584, 0.584, 0.556,  // 89:;<=>?
    1.015, 0.667, 0.667, 0.722, 0.722, 0.667, 0.611, 0.778,  // @ABCDEFG
    0.722, 0.278, 0.500, 0.667, 0.556, 0.833, 0.722, 0.778,  // HIJKLMNO
    0.667, 0.778, 0.722, 0.667, 0.611, 0.722, 0.667, 0.944,  // PQRSTUVW
    0.667, 0.667, 0.611, 0.278, 0.278, 0.278, 0.469, 0.556,  // XYZ[\]^_
    0.333, 0.556, 0.556, 0.500, 0.556, 0.556, 0.278, 0.556,  // `abcdefg
    0.556, 0.222, 0.222, 0.500, 0.222, 0.833, 0.556, 0.556,  // hijklmno
    0.556, 0.556, 0.333, 0.500, 0.278, 0.556, 0.500, 0.722,  // pqrstuvw
    0.500, 0.500, 0.500, 0.334, 0.260, 0.334, 0.584, 1.000,  // xyz{|}~ (127 empty)
    0.556, 1.000, 0.222, 0.556, 0.333, 1.000, 0.556, 0.556,  // Euro - quotesinglbase florin quotedblbase ellipsis dagger daggerdbl
    0.333, 1.000, 0.667, 0.333, 1.000, 1.000, 0.611, 1.000,  // circumflex perthousand Scaron guilsinglleft OE - Zcaron -
    1.000, 0.222, 0.222, 0.333, 0.333, 0.350, 0.556, 1.000,  // - quoteleft quoteright quotedblleft quotedblright bullet endash emdash
    0.333, 1.000, 0.500, 0.333, 0.944, 1.000, 0.500, 0.667,  // tilde trademark scaron guilsinglright oe - zcaron Ydieresis
    0.278, 0.333, 0.556, 0.556, 0.556, 0.556, 0.260, 0.556,  // nbsp exclamdown cent sterling currency yen brokenbar section
    0.333, 0.737, 0.370, 0.556, 0.584, 0.333, 0.737, 0.333,  // dieresis copyright ordfeminine guillemotleft logicalnot hyphen registered macron
    0.400, 0.584, 0.333, 0.333, 0.333, 0.556, 0.537, 0.278,  // degree plusminus two- three-superior acute mu paragraph periodcentered
    0.333, 0.333, 0.365, 0.556, 0.834, 0.834, 0.834, 0.611,  // cedilla onesuperior ordmasculine guillemotright onequarter onehalf threequarters questiondown
    0.667, 0.667, 0.667, 0.667, 0.667, 0.667, 1.000, 0.722,  // Agrave..Aring AE Ccedilla
    0.667, 0.667, 0.667, 0.667, 0.278, 0.278, 0.278, 0.278,  // Egrave..Edieresis Igrave..Idieresis
    0.722, 0.722, 0.778, 0.778, 0.778, 0.778, 0.778, 0.584,  // Eth Ntilde Ograve..Odieresis multiply
    0.778, 0.722, 0.722, 0.722, 0.722, 0.667, 0.667, 0.611,  // Oslash Ugrave..Udieresis Yacute Thorn germandbls
    0.556, 0.556, 0.556, 0.556, 0.556, 0.556, 0.889, 0.500,  // agrave..aring ae ccedilla
    0.556, 0.556, 0.556, 0.556, 0.278, 0.278, 0.278, 0.278,  // egrave..edieresis igrave..idieresis
    0.556, 0.556, 0.556, 0.556, 0.556, 0.556, 0.556, 0.584,  // eth ntilde ograve..odieresis divide
    0.611, 0.556, 0.556, 0.556, 0.556, 0.500, 0.556, 0.500,  // oslash ugrave..udieresis yacute thorn ydieresis
};

double helveticaWidth(std::string_view s, double size) { return helveticaEm(s) * size; }

double helveticaEm(std::string_view s) {
  double em = 0;
  for (std::size_t i = 0; i < s.size();) {
    const utf8::Decoded c = utf8::decode(s, i);
    i += c.len;
    const int code = c.valid ? winAnsiCode(c.cp) : -1;
    em += code >= 32 ? helveticaWidths[static_cast<std::size_t>(code - 32)] : 1.0;
  }
  return em;
}

TextMeasure measureText(std::string_view s) {
  TextMeasure m;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 32 && b <= 126) {  // plain ASCII: its own code
      m.em += helveticaWidths[b - 32];
      ++i;
      continue;
    }
    const utf8::Decoded c = utf8::decode(s, i);
    i += c.len;
    const int code = c.valid ? winAnsiCode(c.cp) : -1;
    if (!c.valid) m.valid = false;
    if (code < 0) m.shown = false;
    m.em += code >= 32 ? helveticaWidths[static_cast<std::size_t>(code - 32)] : 1.0;
  }
  return m;
}

std::string truncate(std::string_view s, int n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8::decode(s, i).len) ++count;
  if (n < 0 || count <= static_cast<std::size_t>(n)) return std::string(s);
  std::size_t end = 0;
  for (int k = 0; k < n - 2; ++k) end += utf8::decode(s, end).len;
  return std::string(s.substr(0, end)) + "..";
}

}  // namespace ww
