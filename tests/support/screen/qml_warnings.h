#pragma once

#include <QStringList>

// The warnings QML prints (a TypeError, a binding loop, console.warn), kept
// from the moment `watch()` installs its message handler: a view test or a
// checked scene fails on any. Other messages pass through untouched.
namespace qmlwarnings {

void watch();
// What was printed since the last call.
QStringList take();

}  // namespace qmlwarnings
