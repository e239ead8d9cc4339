#pragma once
// Values of the project's BrowserChoice.

namespace korvan {

inline constexpr int kOwnBrowser = 0;   // the display server
inline constexpr int kUcscBrowser = 1;  // the UCSC Genome Browser

}  // namespace korvan
