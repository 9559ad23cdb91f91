#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class SidebarModel;

// Ctrl+B wherever the focus is: exactly Control held (no Alt, Shift or
// Meta), a first key-down of B, not a repeat.
bool isSidebarShortcut(const QKeyEvent& event);

// The desktop shell's keyboard handler, on the application so that it sees
// every key before the focused control does. It toggles the sidebar and
// takes the key; without a sidebar, or for any other key, it lets the key
// pass on to the focused control.
class SidebarShortcut : public QObject {
  Q_OBJECT

 public:
  explicit SidebarShortcut(QObject* parent = nullptr);
  ~SidebarShortcut() override;

  void setSidebar(SidebarModel* sidebar) { sidebar_ = sidebar; }
  SidebarModel* sidebar() const { return sidebar_.data(); }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<SidebarModel> sidebar_;
};
