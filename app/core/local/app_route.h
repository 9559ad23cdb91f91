#pragma once

#include <QHashFunctions>
#include <QString>

// Where an app's traffic goes: straight out, through the exit node of one
// device, or nowhere.
class AppRoute {
 public:
  enum class Kind { direct, via, block };

  static AppRoute direct() { return AppRoute(Kind::direct, {}); }
  static AppRoute via(QString deviceId) { return AppRoute(Kind::via, std::move(deviceId)); }
  static AppRoute block() { return AppRoute(Kind::block, {}); }

  Kind kind() const { return kind_; }
  // The exit node's device for `via`; empty otherwise.
  const QString& deviceId() const { return deviceId_; }

  friend bool operator==(const AppRoute& a, const AppRoute& b) {
    return a.kind_ == b.kind_ && a.deviceId_ == b.deviceId_;
  }

 private:
  AppRoute(Kind kind, QString deviceId) : kind_(kind), deviceId_(std::move(deviceId)) {}

  Kind kind_;
  QString deviceId_;
};

// Every direct route hashes to 1 and every block to 2; a via route hashes
// its device id.
size_t qHash(const AppRoute& route, size_t seed = 0);
