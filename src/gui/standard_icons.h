#pragma once
// The desktop theme's icons for the toolbar and the explorer tree, with the
// style's own pictures where the desktop has no theme.

#include <QIcon>
#include <QStyle>

#include "project/item_types.h"

namespace korvan::gui {

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style);

// The icon of an explorer node: the project, each category, and each kind of
// item.
QIcon ItemIcon(TypeCode type, const QStyle& style);

}  // namespace korvan::gui
