/*
 * Percent-decodes text, percent-encodes it two ways, and finds a query parameter in a raw request
 * target. Both encoders go through encode_except, which keeps each byte its predicate accepts and
 * writes any other as "%" and two uppercase hex digits. query_param splits the query on "&" and
 * "=" and compares each decoded key with the one asked for.
 */
#include "query.h"

namespace track_server {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A "%" without two hex digits after it is kept as it is.
    int hi = i + 2 < s.size() && s[i] == '%' ? hex_value(s[i + 1]) : -1;
    // lo is tried only when hi is a hex digit; "%4" at the end or "%zz" leaves both invalid, so
    // the "%" is copied and the next bytes follow as plain text.
    int lo = hi >= 0 ? hex_value(s[i + 2]) : -1;
    if (lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

namespace {

template <typename Keep>
std::string encode_except(std::string_view bytes, Keep keep) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (keep(byte)) {
      out += c;
    } else {
      out += '%';
      // The high nibble, then the low one: a blank (0x20) becomes "%20".
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace

std::string percent_encode(std::string_view bytes) {
  return encode_except(bytes, [](unsigned char b) { return b > 0x20 && b < 0x7F && b != '%'; });
}

std::string url_component(std::string_view bytes) {
  return encode_except(bytes, [](unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
           b == '_' || b == '~';
  });
}

std::optional<std::string> query_param(std::string_view target, std::string_view key) {
  auto q = target.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  std::string_view query = target.substr(q + 1);
  // Anything from "#" on is the fragment and is cut off before the pairs are split.
  query = query.substr(0, query.find('#'));
  while (true) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    auto eq = pair.find('=');
    // The first matching pair wins, so "a=1&a=2" gives "1"; a key without "=" gives an empty
    // string, not nullopt.
    if (percent_decode(pair.substr(0, eq)) == key)
      return eq == std::string_view::npos ? std::string() : percent_decode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) return std::nullopt;
    query.remove_prefix(amp + 1);
  }
}

}  // namespace track_server
