#include "dialogs/dialog_layout.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>

namespace korvan::gui {

namespace {
// The title bar's buttons and margins, and a caption font a little larger
// than the dialog's on most desktops.
constexpr int kTitleBarAllowance = 160;
constexpr double kCaptionFontScale = 1.2;

// The entries, the frame and room for a vertical scroll bar, which appears
// once the rows outgrow the list, as the list's least width; the window
// grows when it is narrower than its contents now need.
void KeepWidth(QAbstractScrollArea& list, int entries) {
  list.setMinimumWidth(entries + 2 * list.frameWidth() +
                       list.verticalScrollBar()->sizeHint().width());
  QWidget* window = list.window();
  if (window != &list) window->resize(window->size().expandedTo(window->sizeHint()));
}
}  // namespace

void ShowPathStart(QLineEdit* edit) { edit->setCursorPosition(0); }

void LookReadOnly(QLineEdit* edit) {
  edit->setReadOnly(true);
  QPalette palette = edit->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  }
  edit->setPalette(palette);
}

void KeepCharactersVisible(QLineEdit* edit, int characters) {
  const QMargins margins = edit->textMargins() + edit->contentsMargins();
  // The frame and the cursor's room, as the style draws them.
  constexpr int kFrameAllowance = 12;
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters +
                        margins.left() + margins.right() + kFrameAllowance);
}

void ShowEntriesWhole(QTreeWidget* list) {
  const QAbstractItemView& view = *list;  // where the size hint is public
  int width = 0;
  for (int column = 0; column < list->columnCount(); ++column) {
    // The section's own size would count a stretched last column.
    width += std::max(view.sizeHintForColumn(column), list->header()->sectionSizeHint(column));
    list->resizeColumnToContents(column);
  }
  KeepWidth(*list, width);
}

void ShowEntriesWhole(QListWidget* list) {
  KeepWidth(*list, std::max(0, list->sizeHintForColumn(0)));
}

void KeepCaptionWhole(QBoxLayout& layout, int atLeast) {
  const QWidget& dialog = *layout.parentWidget();
  QFont font = dialog.font();
  font.setPointSizeF(font.pointSizeF() * kCaptionFontScale);
  const int caption = QFontMetrics(font).horizontalAdvance(dialog.windowTitle());
  // A strut across a column of blocks is a minimum width.
  layout.addStrut(std::max(atLeast, caption + kTitleBarAllowance));
}

}  // namespace korvan::gui
