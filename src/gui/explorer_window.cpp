/*
 * Shows the project's item tree in a QTreeWidget and routes mouse, key and context-menu actions to
 * item commands. Each tree node stores a pointer to its CItem under kItemRole, and each CItem
 * stores its node in explorerNode, so ItemOf and NodeOf map in both directions. refresh creates
 * missing nodes and sets up that link. Commands reach the window through CommandTarget: it runs
 * the item commands itself and passes the others to the ProjectDocument. detach clears the
 * document pointer, and the handlers that touch the project return early once it is null.
 */
#include "explorer_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/command_ids.h"
#include "commands/menus.h"
#include "explorer/item_display.h"
#include "explorer/item_properties.h"
#include "main_window.h"
#include "matrix/change_strand.h"
#include "matrix/copy_as_consensus.h"
#include "matrix/copy_as_sequences.h"
#include "project/project.h"
#include "project_document.h"
#include "standard_icons.h"
#include "workbench.h"

namespace korvan::gui {

namespace {

// The node's CItem pointer is stored as an integer in column 0 under this role.
constexpr int kItemRole = Qt::UserRole;

// Captions are converted from the local 8-bit encoding.
QString Caption(const CItem& item) { return QString::fromLocal8Bit(CaptionOf(item)); }

// Sorting a node orders its children by caption without regard to case, as
// tree controls do.
class ExplorerNode : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Case-insensitive: "beta" sorts before "Gamma", although by bytes 'G' comes before 'b'.
  bool operator<(const QTreeWidgetItem& other) const override {
    return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
  }
};

}  // namespace

ExplorerWindow::ExplorerWindow(ProjectDocument& document)
    : document_(&document), tree_(new QTreeWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter catches Delete key releases on the tree.
  tree_->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node) { clickNode(node); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* node) { doubleClickNode(node); });
  connect(tree_, &QTreeWidget::customContextMenuRequested, this,
          &ExplorerWindow::showContextMenu);
}

ExplorerWindow::~ExplorerWindow() = default;

// A node without a stored pointer yields an invalid variant, which converts to 0 and so gives
// null.
CItem* ExplorerWindow::ItemOf(const QTreeWidgetItem* node) {
  if (node == nullptr) return nullptr;
  return reinterpret_cast<CItem*>(node->data(0, kItemRole).value<quintptr>());
}

// Reads the back link that refresh stored in the item; it is null until the item has been shown.
QTreeWidgetItem* ExplorerWindow::NodeOf(const CItem& item) {
  return const_cast<QTreeWidgetItem*>(static_cast<const QTreeWidgetItem*>(item.explorerNode));
}

// Walks the whole project depth-first from the project item. An existing node only gets its
// caption updated, and only when the caption changed. A missing node is created under its parent's
// node with an icon and the item pointer. The first node created in the walk, in
// parent-before-child order, is scrolled to, selected, expanded and made the project's current
// item; when nothing is new, the selection is left alone.
void ExplorerWindow::refresh() {
  if (document_ == nullptr) return;
  QTreeWidgetItem* firstNew = nullptr;
  // Parents before children; nodes are only ever added here, never removed.
  const std::function<void(CItem&, QTreeWidgetItem*)> walk = [&](CItem& item,
                                                                 QTreeWidgetItem* parent) {
    const QString caption = Caption(item);
    QTreeWidgetItem* node = NodeOf(item);
    if (node != nullptr) {
      if (node->text(0) != caption) node->setText(0, caption);
    } else {
      node = parent != nullptr ? new ExplorerNode(parent) : new ExplorerNode(tree_);
      node->setText(0, caption);
      node->setIcon(0, iconOf(item.type));
      node->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(&item)));
      item.explorerNode = node;
      if (firstNew == nullptr) firstNew = node;
    }
    // Only containers (CItemVec) have children to walk; other items are leaves.
    if (auto* container = dynamic_cast<CItemVec*>(&item)) {
      for (const auto& child : container->children) walk(*child, node);
    }
  };
  walk(document_->project(), nullptr);
  if (firstNew != nullptr) {
    tree_->scrollToItem(firstNew);
    tree_->setCurrentItem(firstNew);
    document_->project().SetCurrentItem(ItemOf(firstNew));
    firstNew->setExpanded(true);
  }
}

// Icons are cached per type, so the style is asked once per type for the window's life.
const QIcon& ExplorerWindow::iconOf(TypeCode type) {
  auto found = icons_.find(type);
  if (found == icons_.end()) found = icons_.insert(type, ItemIcon(type, *style()));
  return *found;
}

// Clicking selects the node and makes its item the project's current item.
void ExplorerWindow::clickNode(QTreeWidgetItem* node) {
  if (node == nullptr || document_ == nullptr) return;
  tree_->setCurrentItem(node);
  document_->project().SetCurrentItem(ItemOf(node));
}

// The result of ItemOf is dereferenced, so the node must carry an item pointer.
void ExplorerWindow::doubleClickNode(QTreeWidgetItem* node) {
  if (node == nullptr || document_ == nullptr) return;
  Workbench& workbench = document_->workbench();
  DisplayItem(document_->project(), workbench.installation(), workbench.platform(), *ItemOf(node));
}

CItem* ExplorerWindow::contextItem() const { return ItemOf(contextNode_); }

// Remembers the node even when it is null, so a right click on empty space clears the context
// item.
void ExplorerWindow::prepareContextMenu(QTreeWidgetItem* node) {
  contextNode_ = node;
  if (node != nullptr) tree_->setCurrentItem(node);
}

// A right click off any node clears the context node and shows nothing. Item types with no context
// entries still go through contextEntryChosen with id 0, so the item becomes current. Each
// action's data carries its command id; closing the menu without a choice passes 0.
void ExplorerWindow::showContextMenu(const QPoint& position) {
  QTreeWidgetItem* node = tree_->itemAt(position);
  prepareContextMenu(node);
  if (node == nullptr || document_ == nullptr) return;
  CItem* item = ItemOf(node);
  const auto& entries = ExplorerContextMenu(item->type);
  if (!entries.empty()) {
    QMenu menu(this);
    for (const MenuEntry& entry : entries) {
      if (entry.kind == MenuEntry::Separator) {
        menu.addSeparator();
        continue;
      }
      // Entry text is UTF-8 with an explicit length.
      QAction* action = menu.addAction(QString::fromUtf8(entry.text.data(),
                                                         static_cast<int>(entry.text.size())));
      action->setData(entry.id);
      // Context entries ignore the menu's rules, but one that nothing
      // handles yet cannot be chosen.
      action->setEnabled(handlesCommand(entry.id) || document_->handlesCommand(entry.id));
    }
    QAction* chosen = menu.exec(tree_->viewport()->mapToGlobal(position));
    contextEntryChosen(node, chosen != nullptr ? chosen->data().toInt() : 0);
    return;
  }
  contextEntryChosen(node, 0);
}

// With a null node or a detached window, nothing happens.
void ExplorerWindow::contextEntryChosen(QTreeWidgetItem* node, int id) {
  if (document_ == nullptr || node == nullptr) return;
  // The item becomes current before the chosen entry runs, so the
  // command's dialog preselects it.
  document_->project().SetCurrentItem(ItemOf(node));
  if (id == 0) return;
  if (handlesCommand(id)) {
    runCommand(id);
  } else if (document_->handlesCommand(id)) {
    document_->runCommand(id);
  }
}

// These are the item commands this window runs itself; any other id goes on along the route.
bool ExplorerWindow::handlesCommand(int id) const {
  switch (id) {
    case cmd::ItemDelete:
    case cmd::ItemDisplay:
    case cmd::ItemDisplayFile:
    case cmd::ItemProperties:
    case cmd::ItemSetDefault:
    case cmd::ItemSort:
    case cmd::MatrixChangeStrand:
    case cmd::MatrixCopySequences:
    case cmd::MatrixCopyConsensus:
      return true;
    default:
      return false;
  }
}

// Nothing runs while a tool is running. Delete, set-default and sort act on the current or context
// node and need no context item. The rest act on the context item from the last right click and
// stop when there is none. The matrix commands run only on items of MAT type, using the item's
// file.
void ExplorerWindow::runCommand(int id) {
  if (document_ == nullptr || document_->workbench().toolRunning()) return;
  Workbench& workbench = document_->workbench();
  Platform& platform = workbench.platform();
  CItem* context = contextItem();
  switch (id) {
    case cmd::ItemDelete:
      deleteSelected();
      return;
    case cmd::ItemSetDefault:
      // Uses the tree's current node, not the context node. refresh then picks up captions that
      // changed with the new default.
      document_->project().SetAsDefault(ItemOf(tree_->currentItem()));
      refresh();
      return;
    case cmd::ItemSort:
      sortContextNode();
      return;
    default:
      break;
  }
  if (context == nullptr) return;
  switch (id) {
    case cmd::ItemDisplay:
      DisplayItem(document_->project(), workbench.installation(), platform, *context);
      break;
    case cmd::ItemDisplayFile:
      DisplayItemFile(workbench.installation(), platform, *context);
      break;
    case cmd::ItemProperties:
      ShowItemProperties(platform, *context);
      break;
    case cmd::MatrixChangeStrand:
      if (context->type == types::MAT) ChangeStrand(context->filePath, platform);
      break;
    case cmd::MatrixCopySequences:
      if (context->type == types::MAT) CopyMatrixAsSequences(context->filePath, platform);
      break;
    case cmd::MatrixCopyConsensus:
      if (context->type == types::MAT) CopyMatrixAsConsensus(context->filePath, platform);
      break;
    default:
      break;
  }
}

// Deletes only if the project agrees. The context node is cleared because it may be the deleted
// node or one of its descendants.
void ExplorerWindow::deleteSelected() {
  QTreeWidgetItem* node = tree_->currentItem();
  // A running command may hold the item.
  if (node == nullptr || document_ == nullptr || document_->workbench().toolRunning()) return;
  if (!document_->project().DeleteItem(ItemOf(node))) return;
  contextNode_ = nullptr;
  delete node;  // the item and its children are gone with it
}

// Sorts both the tree node's children and the project's category; the two orders can differ where
// captions differ only in case. The document is then asked to refresh its views.
void ExplorerWindow::sortContextNode() {
  CItem* item = contextItem();
  auto* category = dynamic_cast<CItemVec*>(item);
  if (category == nullptr || document_ == nullptr) return;
  // The tree orders captions without regard to case; the project by bytes.
  contextNode_->sortChildren(0, Qt::AscendingOrder);
  document_->project().SortCategory(*category);
  document_->refreshViews();
}

// A detached window closes at once. Otherwise closing_ is set while the workbench closes the
// project, so removeProjectWindow sees that the close came from the person and leaves the
// sub-window to close by itself. The close is refused when the workbench refuses it.
void ExplorerWindow::closeEvent(QCloseEvent* event) {
  if (document_ == nullptr) {
    event->accept();
    return;
  }
  closing_ = true;
  const bool closed = document_->workbench().closeProject(document_);
  closing_ = false;
  if (closed) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Delete acts on key release and the event is consumed, so the tree does not also handle it; other
// events go to the base filter.
bool ExplorerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    deleteSelected();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace korvan::gui
