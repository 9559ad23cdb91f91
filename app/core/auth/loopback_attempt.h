#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/auth/google_code.h"

class QTcpSocket;

// The loopback server could not listen: the socket layer's own failure,
// passed on as it came.
class LoopbackListenError : public std::exception {
 public:
  LoopbackListenError(QAbstractSocket::SocketError error, const QString& text)
      : error_(error), text_(text.toStdString()) {}
  QAbstractSocket::SocketError error() const { return error_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  QAbstractSocket::SocketError error_;
  std::string text_;
};

// One browser sign-in: its loopback server on 127.0.0.1, its PKCE values
// and its one outcome. The outcome is fixed by the first ending (callback,
// time limit, browser failure, cancel); `finished` follows on a later turn
// of the event loop, so the waiting code never runs inside a socket's slot.
class LoopbackAttempt : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kHeadCap = 8 * 1024;
  // Connections that have not yet sent a whole request head, kept past
  // their grace below.
  static constexpr qsizetype kIdleCap = 16;
  // How long a new connection may take to send its request before it can be
  // evicted: a flood of idle connections from another local process then
  // cannot push out a real callback that arrived among them.
  static constexpr std::chrono::milliseconds kRequestGrace{2000};
  // Connections still within their grace that are held at once; past this,
  // new ones wait in the listen backlog until the oldest may go.
  static constexpr qsizetype kIdleCeiling = 512;

  LoopbackAttempt(QString verifier, QString state);
  ~LoopbackAttempt() override;

  // Listens on 127.0.0.1 on a port the system picks.
  bool listen();
  QAbstractSocket::SocketError listenError() const { return server_.serverError(); }
  QString listenErrorText() const { return server_.errorString(); }
  QString redirectUri() const;

  const QString& verifier() const { return verifier_; }
  const QString& state() const { return state_; }

  void fail(const QString& code);

  const std::optional<GoogleCode>& code() const { return code_; }
  const QString& failure() const { return failure_; }

 Q_SIGNALS:
  void finished();

 private:
  void acceptConnections();
  void forgetIdle(QTcpSocket* socket);
  // Evicts idle connections past the cap whose grace is over, and wakes
  // again when the next one's is.
  void trimIdle();
  void readHead(QTcpSocket* socket);
  void answer(QTcpSocket* socket, const QByteArray& head);
  void answerNotFound(QTcpSocket* socket);
  void sendThen(QTcpSocket* socket, const QByteArray& bytes, std::function<void()> done);
  void end(std::optional<GoogleCode> code, QString failure);

  QString verifier_;
  QString state_;
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> heads_;
  QSet<QTcpSocket*> answered_;
  struct Idle {
    QTcpSocket* socket;
    QDeadlineTimer grace;
  };
  QList<Idle> idle_;  // oldest first
  QTimer trimTimer_;
  bool paused_ = false;
  QTcpSocket* answering_ = nullptr;
  bool claimed_ = false;
  bool ended_ = false;
  std::optional<GoogleCode> code_;
  QString failure_;
};
