/*
 * Keeps a copy of one store device and derives each text from it when read. A new id or a rebuild
 * replaces the copy and then emits changed(), the one signal all properties share, so views read
 * everything again.
 */
#include "device_facts.h"

#include "connection_tone.h"
#include "core/models/wire_enum.h"
#include "device_summaries.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "ui/format/fmt.h"
#include "ui/mw_format.h"

void DeviceFacts::setDeviceId(const QString& id) {
  if (deviceId_ == id) return;
  deviceId_ = id;
  rebuild();
}

void DeviceFacts::readDevice() {
  // With no store or an empty id the copy is cleared, so a device shown earlier does not linger.
  device_ = store_ && !deviceId_.isEmpty() ? store_->deviceById(deviceId_) : std::nullopt;
}

void DeviceFacts::rebuild() {
  // Read before the signal, or bindings would fetch the old device again.
  readDevice();
  Q_EMIT changed();
}

QString DeviceFacts::name() const {
  return device_ ? device_->name() : QString();
}

QString DeviceFacts::kind() const {
  return device_ ? enumName(device_->kind()) : QString();
}

QString DeviceFacts::connectionLabel() const {
  // The clock is read on each call, so the text a view shows dates from its last read.
  return device_
             ? mw::fmt::connectionLabel(AppLanguage::texts(), *device_, MwFormat::instance()->now())
             : QString();
}

Tone::Value DeviceFacts::connectionTone() const {
  // A missing device counts as unknown, which the chip case turns into neutral.
  return mw::common::connectionTone(
      mw::common::ConnectionToneCase::Chip,
      device_ ? device_->connection().type() : ConnectionType::unknown);
}

QString DeviceFacts::sharedSummary() const {
  return device_ ? mw::common::sharedSummary(AppLanguage::texts(), *device_) : QString();
}

QString DeviceFacts::rolesSummary() const {
  return device_ ? mw::common::rolesSummary(AppLanguage::texts(), *device_) : QString();
}

QString DeviceFacts::roleSuffix() const {
  return device_ ? mw::common::roleSuffix(AppLanguage::texts(), *device_) : QString();
}
