#pragma once
// "Move Up" and "Move Down" on the selected rows of a list: the selection
// moves as a block, or not at all when it touches the end it moves towards.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

// Swaps each selected row with the one above, from the top down; the
// refusal message, with nothing moved, when the first row is selected.
std::optional<std::string> MoveSelectedUp(std::vector<int> selected,
                                          const std::function<void(int row)>& moveUp);
// Swaps each selected row with the one below, from the bottom up; the
// refusal message when the last of the rowCount rows is selected.
std::optional<std::string> MoveSelectedDown(std::vector<int> selected, int rowCount,
                                            const std::function<void(int row)>& moveDown);

}  // namespace korvan
