#pragma once
// How the module tools write numbers and sites in their tables.

#include <cstdio>
#include <string>

namespace korvan::tools {

// VALUE with DIGITS decimals; "-0.000" written as "0.000".
inline std::string Decimal(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  std::string written = text;
  if (written.front() == '-' && written.find_first_not_of("-0.") == std::string::npos) written.erase(0, 1);
  return written;
}

// What a run searched: "both strands" or "forward strand".
inline std::string StrandsText(bool both) { return both ? "both strands" : "forward strand"; }

// "motif1:41+": a site's motif, 1-based start and strand.
inline std::string SiteText(const std::string& motif, std::size_t start, bool reverse) {
  return motif + ":" + std::to_string(start + 1) + (reverse ? "-" : "+");
}

}  // namespace korvan::tools
