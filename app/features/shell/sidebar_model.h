#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/navigation/dest.h"
#include "core/state/app_controller.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

class QVariantAnimation;

// The desktop sidebar: its seven entries with their badges (derived from the
// store on every change, never kept), the bell's label, the card of this
// device, the rail's connect switch, and the collapse state with its 260 ms
// animation between the 72 px rail and the 240 px sidebar.
class SidebarModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(AppController* controller READ controller WRITE setController NOTIFY changed FINAL)
  // The shell's current destination.
  Q_PROPERTY(
      Destinations::Dest destination READ destination WRITE setDestination NOTIFY changed FINAL)

  // Rows, keyed by the Dest: dest, icon, label, active, gaming, badge
  // (empty: none), badgeTone (a Tone::Value: Neutral takes the row's own
  // ink, Green colours the text only, Cyan, Violet and VioletStrong are
  // pills) and badgeMono (the badge is set in the mono face).
  Q_PROPERTY(KeyedListModel* entries READ entries CONSTANT FINAL)
  Q_PROPERTY(int unread READ unread NOTIFY changed FINAL)
  Q_PROPERTY(QString notificationsLabel READ notificationsLabel NOTIFY changed FINAL)

  // 0 collapsed .. 1 expanded, linear in time; the frame below eases it.
  Q_PROPERTY(double openValue READ openValue NOTIFY changed FINAL)
  Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY changed FINAL)
  Q_PROPERTY(double expandedOpacity READ expandedOpacity NOTIFY changed FINAL)
  Q_PROPERTY(double railOpacity READ railOpacity NOTIFY changed FINAL)
  Q_PROPERTY(bool expandedBuilt READ expandedBuilt NOTIFY changed FINAL)
  Q_PROPERTY(bool railBuilt READ railBuilt NOTIFY changed FINAL)
  Q_PROPERTY(bool expandedInteractive READ expandedInteractive NOTIFY changed FINAL)
  Q_PROPERTY(bool railInteractive READ railInteractive NOTIFY changed FINAL)

  Q_PROPERTY(bool connected READ connected NOTIFY changed FINAL)
  Q_PROPERTY(QString railConnectLabel READ railConnectLabel NOTIFY changed FINAL)
  Q_PROPERTY(bool hasThisDevice READ hasThisDevice NOTIFY changed FINAL)
  Q_PROPERTY(QString thisDeviceName READ thisDeviceName NOTIFY changed FINAL)
  Q_PROPERTY(QString thisDeviceAddress READ thisDeviceAddress NOTIFY changed FINAL)
  Q_PROPERTY(QString thisDeviceButtonLabel READ thisDeviceButtonLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString localeCode READ localeCode NOTIFY changed FINAL)

  // Fixed texts in the shown language.
  Q_PROPERTY(QString mainLabel READ mainLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString productName READ productName NOTIFY changed FINAL)
  Q_PROPERTY(QString collapseLabel READ collapseLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString expandLabel READ expandLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString thisDeviceTitle READ thisDeviceTitle NOTIFY changed FINAL)
  Q_PROPERTY(QString connectedLabel READ connectedLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString onOffLabel READ onOffLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString notSetLabel READ notSetLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString englishShort READ englishShort NOTIFY changed FINAL)
  Q_PROPERTY(QString englishName READ englishName NOTIFY changed FINAL)
  Q_PROPERTY(QString arabicShort READ arabicShort NOTIFY changed FINAL)
  Q_PROPERTY(QString arabicName READ arabicName NOTIFY changed FINAL)

 public:
  static constexpr int kDurationMs = 260;
  static constexpr double kRailWidth = 72;
  static constexpr double kFullWidth = 240;

  explicit SidebarModel(QObject* parent = nullptr);
  ~SidebarModel() override;

  AppController* controller() const { return controller_.data(); }
  // The first controller also gives the starting state ("sidebar_collapsed");
  // later changes of the setting are not picked up.
  void setController(AppController* controller);
  Dest destination() const { return destination_; }
  void setDestination(Dest destination);

  KeyedListModel* entries() const { return entries_; }
  int unread() const;
  QString notificationsLabel() const;

  double openValue() const { return open_; }
  // The ease-in-out cubic of `openValue`.
  double eased() const;
  double sidebarWidth() const { return kRailWidth + (kFullWidth - kRailWidth) * eased(); }
  double expandedOpacity() const;
  double railOpacity() const;
  bool expandedBuilt() const { return expandedOpacity() > 0; }
  bool railBuilt() const { return railOpacity() > 0; }
  bool expandedInteractive() const { return expandedOpacity() >= 0.5; }
  bool railInteractive() const { return railOpacity() >= 0.5; }
  // Where the running animation goes; `openValue` when none runs.
  double target() const { return target_; }
  bool animating() const;
  QVariantAnimation* animation() const { return animation_; }

  bool connected() const;
  QString railConnectLabel() const;
  bool hasThisDevice() const;
  QString thisDeviceName() const;
  QString thisDeviceAddress() const;
  QString thisDeviceButtonLabel() const;
  QString localeCode() const;

  QString mainLabel() const;
  QString productName() const;
  QString collapseLabel() const;
  QString expandLabel() const;
  QString thisDeviceTitle() const;
  QString connectedLabel() const;
  QString onOffLabel() const;
  QString notSetLabel() const;
  QString englishShort() const;
  QString englishName() const;
  QString arabicShort() const;
  QString arabicName() const;

  // Collapses a sidebar more than half open, expands any other (also while
  // it moves), saves the choice and animates from where it stands.
  Q_INVOKABLE void toggle();
  // The connect switch of this PC's local node, flipped.
  Q_INVOKABLE void toggleConnected();
  Q_INVOKABLE void chooseLocale(const QString& code);

 private:
  // The entries anew, then changed().
  void rebuild() override;
  // The entries' badges also follow this PC's local node.
  void storeReplaced() override;
  // The badges' face follows the direction.
  void themeChanged() override { rebuild(); }
  // The theme hook, which a language change calls too, told the view.
  void languageChanged() override {}
  void setOpen(double value);
  void refreshEntries();

  QPointer<AppController> controller_;
  QMetaObject::Connection localChanged_;
  Dest destination_ = Dest::Devices;
  bool initialised_ = false;
  double open_ = 1;
  double target_ = 1;
  QVariantAnimation* animation_;
  KeyedListModel* entries_;
};
