#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

#include "core/state/liveness.h"

// Which of a view-model's requests runs, if any: the one way a model keeps
// the state behind its `busy` property and `isBusy(...)`. A key names the
// request: an action on a row ("accept:" and the id) or an action of the
// whole model ("submit"). One request runs at a time; `begin()` refuses a
// second one while the first runs.
//
// A request holds the Scope `begin()` gives it in a local of its coroutine
// (a parameter lives until the task itself goes), so the state ends on
// every way out, an exception's included. Each flip calls the model's
// notifier: its `changed()`, or the rebuild that ends in it. A scope that
// outlives its model touches nothing.
//
//     BusyState busy_{[this] { Q_EMIT changed(); }};
//     bool busy() const { return busy_.busy(); }
//     ...
//     BusyState::Scope sending = busy_.begin(QStringLiteral("send"));
//     if (!sending) co_return;
//
// The errors a model shows follow one rule too: the error of the whole form
// or request is `errorText`; an error shown under one field is
// `<field>Error` (`portError`, `emailError`).
class BusyState {
 public:
  // The running request, until `end()` or the scope's end.
  class Scope {
   public:
    Scope() = default;
    Scope(Scope&& other) noexcept;
    Scope& operator=(Scope&& other) noexcept;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { end(); }

    // False for a request `begin()` refused, and for one a newer asking of
    // it took over (`renew()`).
    explicit operator bool() const;
    // Ends the request and tells the model; then does nothing.
    void end();
    // Ends the request without telling the model: for a request whose view
    // closes with it and keeps showing it running as it goes.
    void dismiss();

   private:
    friend class BusyState;
    Scope(BusyState* state, Liveness::Token alive, quint64 run)
        : state_(state), alive_(std::move(alive)), run_(run) {}
    // Whether this scope is the state's running request.
    bool current() const;
    BusyState* state_ = nullptr;
    Liveness::Token alive_;
    quint64 run_ = 0;
  };

  explicit BusyState(std::function<void()> notify) : notify_(std::move(notify)) {}
  BusyState(const BusyState&) = delete;
  BusyState& operator=(const BusyState&) = delete;

  bool busy() const { return !key_.isEmpty(); }
  const QString& key() const { return key_; }
  // Whether the request running is `action` on `key`, or `action` of the
  // whole model when `key` is empty.
  bool isBusy(const QString& action, const QString& key = QString()) const;
  // The key of `action` on `key`, as `begin()` takes it.
  static QString keyOf(const QString& action, const QString& key = QString());

  // Starts the request `key` and tells the model, or refuses it (an empty
  // scope, nothing told) while another runs.
  [[nodiscard]] Scope begin(QString key);
  // As `begin()`, but while `key` itself runs a newer asking of it takes its
  // place (a reload): the state runs on under the new scope, and the older
  // one reads false and ends nothing. Refused while another request runs.
  [[nodiscard]] Scope renew(QString key);

 private:
  Scope start(QString key);
  void finish(bool tell);

  std::function<void()> notify_;
  QString key_;
  // Counts the requests started, so a scope knows whether it is the last.
  quint64 run_ = 0;
  Liveness liveness_;
};
