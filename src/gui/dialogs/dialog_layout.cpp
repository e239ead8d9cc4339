#include "dialogs/dialog_layout.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

namespace korvan::gui {

namespace {
// The title bar's buttons and margins, and a caption font a little larger
// than the dialog's on most desktops.
constexpr int kTitleBarAllowance = 160;
constexpr double kCaptionFontScale = 1.2;
}  // namespace

void ShowPathStart(QLineEdit* edit) { edit->setCursorPosition(0); }

void KeepCaptionWhole(QBoxLayout& layout, int atLeast) {
  const QWidget& dialog = *layout.parentWidget();
  QFont font = dialog.font();
  font.setPointSizeF(font.pointSizeF() * kCaptionFontScale);
  const int caption = QFontMetrics(font).horizontalAdvance(dialog.windowTitle());
  // A strut across a column of blocks is a minimum width.
  layout.addStrut(std::max(atLeast, caption + kTitleBarAllowance));
}

}  // namespace korvan::gui
