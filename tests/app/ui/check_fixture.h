#pragma once

#include <QByteArray>

#include "layout_check.h"
#include "quick_harness.h"

namespace checkfixture {

// The screen checks' table tests lay each case's items out in one 400x300 root
// Item and let the window settle before a check reads it. False (with the
// errors reported) when the snippet does not load or never settles.
inline bool loadSettled(QuickHarness& h, const QByteArray& children) {
  const QByteArray qml = QByteArray(R"(
    import QtQuick
    import QtQuick.Layouts
    import Marrowin.Ui
    Item {
      width: 400; height: 300
      )") + children + "\n}";
  return h.load(qml) != nullptr && layoutcheck::settle(h.window(), &h.engine());
}

}  // namespace checkfixture
