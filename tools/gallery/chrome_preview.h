#pragma once

#include <QObject>

#include "core/desktop/fake_host_channel.h"
#include "ui/window/window_chrome.h"

// A window chrome attached to a scripted host, for the gallery's title
// bars: the page sets the state the host would report.
class ChromePreview : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool maximized READ maximized WRITE setMaximized NOTIFY changed)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
  Q_PROPERTY(WindowChrome* chrome READ chrome CONSTANT)

 public:
  explicit ChromePreview(QObject* parent = nullptr);

  bool maximized() const { return maximized_; }
  void setMaximized(bool maximized);
  bool active() const { return active_; }
  void setActive(bool active);
  WindowChrome* chrome() { return &chrome_; }

 Q_SIGNALS:
  void changed();

 private:
  void report();

  FakeHostChannel channel_{WindowChrome::kChannel};
  WindowChrome chrome_{channel_};
  bool maximized_ = false;
  bool active_ = true;
};
