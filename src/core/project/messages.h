#pragma once
// Messages of the project model that more than one operation shows.

namespace korvan::msg {

inline constexpr const char* kCannotAddItem = "Error: cannot add new data item!";
inline constexpr const char* kTypeNotSpecified = "Error: cannot load %s since item type is not specified!";
inline constexpr const char* kCannotOpenDestination = "Couldn't open destination file!";
inline constexpr const char* kDoesNotContain = "Error: %s does not contain %s!";

}  // namespace korvan::msg
