#pragma once
// Where a new window of the work area goes: as a cascade, each window one
// title bar below and right of the last, so none hides another exactly and
// none reaches outside the area.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace korvan::gui {

// The first corner, walking cascades from the area's top left (the first
// diagonal, then one starting a step to the right, ...), where a window of
// the size fits inside the area and no window in `taken` has its corner.
// The size is first cut down to the area's. When every corner is taken the
// window goes to the top left.
QRect CascadePlace(const QSize& wanted, const QSize& area, const QList<QRect>& taken, int step);

}  // namespace korvan::gui
