/*
 * Moves selected rows as a block through a per-row swap the caller supplies, and refuses when the
 * block already touches the end it moves towards.
 */
#include "tiling/selected_moves.h"

#include <algorithm>

namespace korvan {

std::optional<std::string> MoveSelectedUp(std::vector<int> selected,
                                          const std::function<void(int row)>& moveUp) {
  // Moving the topmost row first keeps the block together, so rows {2, 3} become {1, 2}. An empty
  // selection moves nothing.
  std::sort(selected.begin(), selected.end());
  if (!selected.empty() && selected.front() == 0) return "Cannot move the selected block up!";
  for (const int row : selected) moveUp(row);
  return std::nullopt;
}

std::optional<std::string> MoveSelectedDown(std::vector<int> selected, int rowCount,
                                            const std::function<void(int row)>& moveDown) {
  std::sort(selected.begin(), selected.end(), std::greater<>());
  if (!selected.empty() && selected.front() == rowCount - 1) {
    return "Cannot move the selected block down!";
  }
  for (const int row : selected) moveDown(row);
  return std::nullopt;
}

}  // namespace korvan
