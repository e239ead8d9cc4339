// A form with pages shows as a property sheet: a page whose leave step
// fails stays shown, and OK leaves only the page that is shown.

#include <QLineEdit>
#include <QTabWidget>

#include "commands/command_flow.h"
#include "dialogs/form_dialog.h"
#include "gui_fixture.h"
#include "two_page_command.h"

namespace korvan::gui {
namespace {

using FormSheet = testing::GuiTest;

TEST_F(FormSheet, ASheetKeepsAPageWhoseChecksFail) {
  ProjectDocument* document = workbench->newProject();
  const CommandContext context{document->project(), workbench->installation(), *platform};
  korvan::testing::TwoPageCommand command;
  Form form = PrepareForm(command, context);
  FormDialog dialog(command, form, context, *workbench);
  QTabWidget* pages = dialog.pages();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(1), "Advanced (Optional)");

  pages->setCurrentIndex(1);
  EXPECT_EQ(pages->currentIndex(), 0) << "the Basics page stays shown";
  EXPECT_EQ(platform->messages.back(), "Please specify an input!");

  static_cast<QLineEdit*>(dialog.control("Input"))->setText("reads.fa");
  pages->setCurrentIndex(1);
  EXPECT_EQ(pages->currentIndex(), 1);

  command.steps.clear();
  dialog.accept();
  EXPECT_EQ(command.steps, (std::vector<std::string>{"leave 1", "validate"}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(form["Input"].text, "reads.fa");
}

}  // namespace
}  // namespace korvan::gui
