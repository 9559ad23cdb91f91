#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class KeyedListModel;

// Keeps a list view's place while its KeyedListModel replaces every row at
// once (see KeyedListModel::kMaxRuns), as the model's runs of rows keep it
// otherwise: the first row in sight that stays, or the header while it
// shows, stands where it stood; the view's current row and the focused
// row follow their keys (the current row only while the keys go to it:
// setting it scrolls the view to it). Lives beside the view:
//
//     ListView { id: list; ... }
//     ListPlace { view: list }
class ListPlace : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged FINAL)

 public:
  explicit ListPlace(QObject* parent = nullptr);

  QQuickItem* view() const { return view_; }
  void setView(QQuickItem* view);

 Q_SIGNALS:
  void viewChanged();

 private Q_SLOTS:
  // The view's model changed: follow the new one.
  void follow();

 private:
  void note();
  void restore();
  int indexAt(qreal y) const;
  QQuickItem* itemAt(int index) const;

  struct Row {
    QString key;
    qreal offset = 0;  // of its top below the view's top
  };
  // What note() saw: the rows in sight from the top, or the header's
  // offset while it showed; the current row; the focused item as its row
  // and the path of child places from that row's item down to it.
  struct Place {
    QList<Row> rows;
    bool header = false;
    qreal headerOffset = 0;
    QString current;
    QString focusedRow;
    QList<int> focusPath;
    QString focusName;
  };

  QPointer<QQuickItem> view_;
  QPointer<KeyedListModel> model_;
  QMetaObject::Connection viewModel_;
  QList<QMetaObject::Connection> modelSignals_;
  Place place_;
};
