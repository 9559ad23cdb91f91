#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "features/common/store_page_model.h"

// The signed-in view of one session: chooses the desktop shell from 900
// logical pixels of width on (900 itself is wide) and the phone shell below,
// hands the place the user was at (and every open dialog) from one shell to
// the other, and reports the layout to the session's store. One model per session: the
// root builds a new one for every new store.
class SignedInViewModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  // The width the view is given; 0 while it has none yet.
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed FINAL)
  Q_PROPERTY(bool wide READ wide NOTIFY changed FINAL)
  // "desktop" or "mobile": a change builds the other shell afresh. Empty
  // while the view has no width yet: no shell is built for a layout not
  // known, only to be dropped when the width arrives.
  Q_PROPERTY(QString shellKey READ shellKey NOTIFY changed FINAL)
  // Where the shell built for the layout opens (a ShellPlace, or null for
  // the session's first shell): the place the other shell left.
  Q_PROPERTY(QVariant place READ place NOTIFY changed FINAL)

 public:
  static constexpr double kWideFrom = 900;

  explicit SignedInViewModel(QObject* parent = nullptr);

  double width() const { return width_; }
  void setWidth(double width);
  bool wide() const { return width_ >= kWideFrom; }
  QString shellKey() const;
  QVariant place() const { return place_; }

 Q_SIGNALS:
  // After the frame that showed a new layout, once the store was told.
  void layoutReported(bool wide);

 private:
  enum class Layout { none, wide, narrow };
  // Nothing the view shows follows the store's contents or the language.
  void rebuild() override {}
  void storeReplaced() override;
  void report();
  // The other shell takes over from the one attached to the hub.
  void cross(bool toWide);

  double width_ = 0;
  Layout reported_ = Layout::none;
  QVariant place_;
};
