#pragma once

#include <QString>

// An app that can get its own route.
struct AppInfo {
  QString id;
  QString name;
  QString process;   // executable or package name
  QString monogram;  // two letters
  QString bg;        // "#RRGGBB"
  QString fg;

  friend bool operator==(const AppInfo&, const AppInfo&) = default;
};
