#pragma once
// The project explorer: the project's items as a tree, with a context menu
// per item type, double-click display and the item commands.

#include <QHash>
#include <QIcon>
#include <QWidget>

#include "command_target.h"
#include "project/item_types.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace korvan {
class CItem;
}

namespace korvan::gui {

class ProjectDocument;

class ExplorerWindow : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  explicit ExplorerWindow(ProjectDocument& document);
  ~ExplorerWindow() override;

  ProjectDocument& document() const { return *document_; }
  QTreeWidget* tree() const { return tree_; }

  // Shows new items and changed captions; selects the first new node.
  void refresh();
  // The project is closing: the window no longer touches it.
  void detach() { document_ = nullptr; }
  bool isClosing() const { return closing_; }

  static CItem* ItemOf(const QTreeWidgetItem* node);
  static QTreeWidgetItem* NodeOf(const CItem& item);

  // What the mouse does, callable from tests as from events.
  void clickNode(QTreeWidgetItem* node);
  void doubleClickNode(QTreeWidgetItem* node);
  // What a right click does before its menu shows: remembers the node as
  // the context node and selects it.
  void prepareContextMenu(QTreeWidgetItem* node);
  // After a right click's menu closed: the node's item becomes current,
  // then the chosen entry (0: none) runs, the explorer's own or the
  // project's.
  void contextEntryChosen(QTreeWidgetItem* node, int id);
  CItem* contextItem() const;

  bool handlesCommand(int id) const override;
  void runCommand(int id) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showContextMenu(const QPoint& position);
  void deleteSelected();
  void sortContextNode();
  // One icon per kind, looked up in the theme once.
  const QIcon& iconOf(TypeCode type);

  ProjectDocument* document_;
  QTreeWidget* tree_;
  QTreeWidgetItem* contextNode_ = nullptr;
  bool closing_ = false;
  QHash<TypeCode, QIcon> icons_;
};

}  // namespace korvan::gui
