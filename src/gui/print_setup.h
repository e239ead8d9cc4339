#pragma once
// "Print Setup...": the page set-up dialog over one printer that the
// workbench keeps for the session, so the choice holds until it exits.

#include <QObject>
#include <memory>

class QPrinter;
class QWidget;

namespace korvan {
class Platform;
}

namespace korvan::gui {

class PrintSetup : public QObject {
  Q_OBJECT

 public:
  explicit PrintSetup(QObject* owner);
  ~PrintSetup() override;

  // The setup of the owner, made on first use.
  static PrintSetup& Of(QObject& owner);

  // Shows the page set-up dialog; OK keeps its choices. Without a printer of
  // the system (Qt then prints to PDF only) there is nothing to set up, and
  // the person is told so.
  void exec(QWidget* parent, Platform& platform);
  QPrinter& printer() { return *printer_; }

 private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace korvan::gui
