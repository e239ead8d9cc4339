/*
 * Computes where a new work-area window goes by walking cascade diagonals until it finds a
 * top-left corner that no taken window uses.
 */
#include "window_placement.h"

#include <algorithm>

namespace korvan::gui {

QRect CascadePlace(const QSize& wanted, const QSize& area, const QList<QRect>& taken, int step) {
  // The size is cut to the area and raised to at least 1 by 1, and a step below 1 becomes 1.
  const QSize size = wanted.boundedTo(area).expandedTo(QSize(1, 1));
  step = std::max(step, 1);
  const auto free = [&](const QPoint& corner) {
    return std::none_of(taken.begin(), taken.end(),
                        [&](const QRect& other) { return other.topLeft() == corner; });
  };
  for (int start = 0; start + size.width() <= area.width(); start += step) {
    for (QPoint corner(start, 0);
         corner.x() + size.width() <= area.width() && corner.y() + size.height() <= area.height();
         corner += QPoint(step, step)) {
      if (free(corner)) return {corner, size};
    }
  }
  return {QPoint(0, 0), size};
}

}  // namespace korvan::gui
