/*
 * Carries out the copy and ping actions of the device views and reports their outcome as snacks,
 * and gives QML one shared object for the header layout rule. Both actions hold their context
 * weakly, so a view that closes meanwhile gets no result.
 */
#include "common_views.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>

#include "device_summaries.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "ui/feedback.h"

namespace mw::common {

QCoro::Task<> copyToClipboard(QPointer<QObject> context, QString text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) throw std::runtime_error("no clipboard");
  clipboard->setText(text);
  if (context) Feedback::instance()->showSnack(copiedSnack(AppLanguage::texts(), text));
  co_return;
}

QCoro::Task<> pingDevice(QPointer<QObject> context, QPointer<PruvelStore> store, Device device) {
  Feedback* feedback = Feedback::instance();
  feedback->showSnack(CommonViewsTexts::of().pinging());
  try {
    // Thrown into the catch below, so a store that is already gone shows as an error snack like a
    // failed ping.
    if (!store) throw std::runtime_error("the session ended");
    const PingResult result = co_await store->local().ping(device);
    // The view may have closed during the await, so the context is tested again before the result
    // is shown.
    if (!context) co_return;
    const Snack snack = pingSnack(AppLanguage::texts(), device.name(), result);
    feedback->showSnack(snack.text, snack.error);
  } catch (...) {
    if (context) feedback->showSnack(describeError(std::current_exception()), true);
  }
}

}  // namespace mw::common

CommonViews::CommonViews(QObject* parent) : QObject(parent) {}

bool CommonViews::headerActionsBeside(double width) const {
  return mw::common::headerActionsBeside(width);
}

CommonViews* CommonViews::instance() {
  // Created on first use and never deleted, so the pointer stays good for C++ and QML alike.
  static CommonViews* actions = new CommonViews();
  return actions;
}

CommonViews* CommonViews::create(QQmlEngine*, QJSEngine*) {
  CommonViews* a = instance();
  // Without this the QML engine would own the singleton and delete it with itself, leaving
  // instance() with a dangling pointer.
  QJSEngine::setObjectOwnership(a, QJSEngine::CppOwnership);
  return a;
}
