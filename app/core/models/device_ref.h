#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include "core/models/shown_text.h"

// A device named inside another record.
class DeviceStub {
 public:
  DeviceStub() = default;
  static DeviceStub fromJson(const nlohmann::json& json);

  const QString& name() const { return name_.shown(); }

 private:
  ServerText name_;
};

// A device referred to by a share or an exit node.
class DeviceRef {
 public:
  DeviceRef() = default;
  static DeviceRef fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const QString& name() const { return name_.shown(); }

 private:
  QString id_;
  ServerText name_;
};
