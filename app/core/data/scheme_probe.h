#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

// What a server port speaks, asked after an exchange failed in a way that a
// scheme mix-up explains (https:// to a plain HTTP port, or the reverse).
// Neither probe carries anything of the app's: the TLS probe ends after the
// handshake, the HTTP probe asks for the head of "/" without any header of
// ours. Both answer false when the port says nothing telling within `limit`.
// A 400 to the HTTP probe counts as no answer: a TLS terminator answers plain
// HTTP on its TLS port with one.
namespace scheme_probe {

inline constexpr std::chrono::milliseconds kLimit{3000};

// Whether the port completes a TLS handshake (whatever its certificate).
QCoro::Task<bool> speaksTls(QString host, quint16 port, std::chrono::milliseconds limit = kLimit);

// Whether the port answers a plain HTTP request with a status line.
QCoro::Task<bool> speaksPlainHttp(QString host, quint16 port,
                                  std::chrono::milliseconds limit = kLimit);

}  // namespace scheme_probe
