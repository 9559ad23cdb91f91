#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>

// The input side of every clickable control: hover, press, keyboard focus
// shown only in keyboard navigation, Enter/Space activation, the selection
// click before a pointer tap, the click cursor, and the minimum-size box the
// content sits in. Disabled (enabled: false) means no taps, no hover, no
// focus. MwPressable.qml adds tooltip and accessibility.
class MwPressableArea : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The first visual child is the content; other children (components,
  // popups, timers) are only kept.
  Q_CLASSINFO("DefaultProperty", "content")
  Q_PROPERTY(QQmlListProperty<QObject> content READ content CONSTANT)
  Q_PROPERTY(QQuickItem* contentItem READ contentItem WRITE setContentItem NOTIFY layoutChanged)
  Q_PROPERTY(double minimumWidth READ minimumWidth WRITE setMinimumWidth NOTIFY layoutChanged)
  Q_PROPERTY(double minimumHeight READ minimumHeight WRITE setMinimumHeight NOTIFY layoutChanged)
  // Content at the start edge (vertically centred) instead of the centre.
  Q_PROPERTY(bool alignStart READ alignStart WRITE setAlignStart NOTIFY layoutChanged)
  // Content stretched to the full width (expanded buttons).
  Q_PROPERTY(bool fillWidth READ fillWidth WRITE setFillWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool rtl READ rtl WRITE setRtl NOTIFY layoutChanged)
  Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY statesChanged)
  // The values of a checkable or toggle control; either, like `selected`,
  // gives the selected interaction state.
  Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY statesChanged)
  Q_PROPERTY(bool toggled READ toggled WRITE setToggled NOTIFY statesChanged)
  Q_PROPERTY(bool hovered READ hovered NOTIFY statesChanged)
  Q_PROPERTY(bool pressed READ pressed NOTIFY statesChanged)
  Q_PROPERTY(bool focused READ focused NOTIFY statesChanged)
  Q_PROPERTY(int interactionStates READ states NOTIFY statesChanged)

 public:
  explicit MwPressableArea(QQuickItem* parent = nullptr);

  QQmlListProperty<QObject> content();
  QQuickItem* contentItem() const { return content_; }
  void setContentItem(QQuickItem* item);
  double minimumWidth() const { return minWidth_; }
  void setMinimumWidth(double w);
  double minimumHeight() const { return minHeight_; }
  void setMinimumHeight(double h);
  bool alignStart() const { return alignStart_; }
  void setAlignStart(bool start);
  bool fillWidth() const { return fillWidth_; }
  void setFillWidth(bool fill);
  bool rtl() const { return rtl_; }
  void setRtl(bool rtl);
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  bool checked() const { return checked_; }
  void setChecked(bool checked);
  bool toggled() const { return toggled_; }
  void setToggled(bool toggled);

  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }
  bool focused() const;
  int states() const;

  // Activation without the selection click (keyboard, accessibility).
  Q_INVOKABLE void activate();

 Q_SIGNALS:
  void tapped();
  void layoutChanged();
  void statesChanged();

 protected:
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void relayout();
  void setHovered(bool on);
  void setPressed(bool on);
  void updateEnabled();
  // Arrow keys in a mutually exclusive group: to the next or previous member.
  bool moveInGroup(int key);

  static void appendContent(QQmlListProperty<QObject>* list, QObject* object);
  static qsizetype contentCount(QQmlListProperty<QObject>* list);
  static QObject* contentAt(QQmlListProperty<QObject>* list, qsizetype index);

  QList<QObject*> children_;
  QPointer<QQuickItem> content_;
  double minWidth_ = 0;
  double minHeight_ = 0;
  bool alignStart_ = false;
  bool fillWidth_ = false;
  bool rtl_ = false;
  bool selected_ = false;
  bool checked_ = false;
  bool toggled_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
};
