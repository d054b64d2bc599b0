#pragma once

#include <QAbstractListModel>
#include <QFrame>

class QListView;

namespace gascalc::ui {

// The start-node picker: a popup list of the nodes "1" … "r". The list is
// drawn from a count, not built item by item, so that it opens at once also
// for a row deep in a long table.
class StartNodePicker : public QFrame {
  Q_OBJECT

 public:
  explicit StartNodePicker(QWidget* parent);

  // Offers the nodes 1..count (0: nothing, and the picker does not open).
  void SetNodeCount(int count);
  int NodeCount() const;
  bool IsEmpty() const { return NodeCount() == 0; }
  QStringList Captions() const;  // for a look at what is offered
  // Opens at its laid-out screen position, or where PlacePopup moves it for
  // the clicked cell (screen coordinates), scrolled to the nodes nearest the
  // row; returns at once.
  void PopupAt(const QPoint& position, const QRect& cell);

 signals:
  void Picked(const QString& caption);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class NodeList : public QAbstractListModel {
   public:
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void SetCount(int count);

   private:
    int count_ = 0;
  };

  void PickRow(int row);

  NodeList nodes_;
  QListView* list_;
};

}  // namespace gascalc::ui
