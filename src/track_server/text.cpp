/*
 * Converts bytes of unknown encoding to valid UTF-8 for the pages, and builds folder links.
 * to_display_text walks the bytes, keeping each valid UTF-8 sequence and reading any other byte as
 * one Windows-1252 character, then writes the code point back with append_utf8. html_escape runs
 * that conversion before escaping. folder_of and folder_url turn a session's path into a file: URL
 * of its folder.
 */
#include "text.h"

#include <cctype>
#include <cstdint>

namespace track_server {

namespace {

void append_utf8(std::string& out, std::uint32_t cp) {
  // Encodes in 1 to 4 bytes according to the range; U+00E9 becomes C3 A9. Callers here pass only
  // code points up to 0x10FFFF.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at the start of s, 0 if there is none.
std::size_t utf8_sequence(std::string_view s, std::uint32_t& cp) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = b(0);
  // The lead byte sets the length. A continuation byte (80 to BF) as the lead gives 0.
  std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // A lead above F4 could only start a code point beyond U+10FFFF. A sequence cut off by the end
  // of s is rejected as well.
  if (len == 0 || lead > 0xF4 || s.size() < len) return 0;
  // The mask keeps the lead's payload bits: 5 for a 2-byte lead, 4 for a 3-byte lead, 3 for a
  // 4-byte lead.
  cp = lead & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms such as C0 80, UTF-16 surrogates and values past U+10FFFF are invalid, so their
  // bytes fall back to single-byte reading.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Windows-1252 in 0x80..0x9F, where Latin-1 has only control codes; the
// system code page of the workbench is most often this one. 0 = unassigned.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::uint32_t from_single_byte(unsigned char c) {
  // Outside 80 to 9F a byte's value is its Latin-1 code point, which Windows-1252 shares.
  if (c < 0x80 || c >= 0xA0) return c;
  std::uint32_t cp = kCp1252High[c - 0x80];
  return cp != 0 ? cp : 0xFFFD;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string to_display_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    auto c = static_cast<unsigned char>(bytes.front());
    std::uint32_t cp = 0;
    // ASCII bytes skip the check. A byte that starts no valid sequence becomes one character: the
    // lone E9 at the end of "caf\xE9" gives U+00E9.
    std::size_t len = c >= 0x80 ? utf8_sequence(bytes, cp) : 0;
    if (len == 0) {
      len = 1;
      cp = from_single_byte(c);
    }
    // LF and CR are replaced too, as are DEL and the C1 range. The characters taken from the
    // Windows-1252 table all lie above that range.
    bool control = (cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0);
    append_utf8(out, control ? 0xFFFD : cp);
    bytes.remove_prefix(len);
  }
  return out;
}

std::string html_escape(std::string_view bytes) {
  std::string text = to_display_text(bytes);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // Escaping byte by byte is sound, since a multi-byte UTF-8 sequence never contains an ASCII
  // byte.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string folder_of(std::string_view path) {
  // "C:\a\b.txt" gives "C:\a\", "/x/y" gives "/x/", and "b.txt" gives "".
  auto last = path.find_last_of("/\\");
  if (last == std::string_view::npos) return {};
  return std::string(path.substr(0, last + 1));
}

std::string folder_url(std::string_view folder) {
  std::string prefix;
  std::string_view rest;
  bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
               is_separator(folder[2]);
  if (drive) {
    prefix = "file:///";
    rest = folder;
  } else if (folder.size() > 2 && is_separator(folder[0]) && is_separator(folder[1])) {
    prefix = "file://";  // UNC: the host follows
    rest = folder.substr(2);
  } else if (!folder.empty() && folder[0] == '/') {
    prefix = "file://";
    rest = folder;
  } else {
    return {};
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = prefix;
  for (char ch : rest) {
    auto c = static_cast<unsigned char>(ch);
    // Backslashes become slashes. Letters, digits, '/', ':' and "-._~" stay as they are, and every
    // other byte is percent-encoded in uppercase hex, one byte at a time, so a UTF-8 name keeps
    // all its bytes.
    if (ch == '\\') {
      url += '/';
    } else if (std::isalnum(c) || ch == '/' || ch == ':' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

}  // namespace track_server
