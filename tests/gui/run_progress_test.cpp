#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "run_progress.h"

namespace korvan::gui {
namespace {

TEST(RunProgressTest, ShowsOutputAsItComesUntilCancelled) {
  RunProgressMonitor monitor(QStringLiteral("\"/opt/k/bin/tool\" -i a"), nullptr);
  auto* dialog = qobject_cast<RunProgressDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr) << "the window is modal while the tool runs";
  EXPECT_TRUE(monitor.Progress(0.5, "first line\n"));
  EXPECT_TRUE(monitor.Progress(1.0, "second"));
  EXPECT_EQ(dialog->output()->toPlainText(), "first line\nsecond");
  dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_FALSE(monitor.Progress(1.5, {})) << "Cancel asks the runner to end the tool";
}

}  // namespace
}  // namespace korvan::gui
