// Prints the time of 1,000 sequential GET /devices round trips through
// ApiRepository (JSON decoding and records included) and through a bare
// QNetworkAccessManager loop, and their ratio. Target: at most 1.3. Each
// answer differs from the one before, so every one is decoded; the time of
// answers that repeat, which the client does not decode again, is printed
// beside it.
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "core/data/api_repository.h"
#include "core/models/device.h"
#include "fake_control_server/fake_http_server.h"
#include "records/device_json.h"

namespace {

constexpr int kRequests = 1000;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

template <typename Body>
double timeLoop(Body body) {
  QEventLoop loop;
  double seconds = 0;
  auto run = [&]() -> QCoro::Task<> {
    const auto t0 = Clock::now();
    for (int i = 0; i < kRequests; ++i) co_await body();
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    loop.quit();
  };
  auto task = run();
  loop.exec();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  mwtest::FakeHttpServer server;
  const std::string devices =
      "\"devices\":" +
      nlohmann::ordered_json::array(
          {DeviceJson{}.id("d1").name("Desk").os("windows").meshIp("100.64.0.1").online(),
           DeviceJson{}.id("d2").name("Phone").os("android").meshIp("100.64.0.2").online(false),
           DeviceJson{}.id("d3").name("Server").os("linux").meshIp("100.64.0.3").online()})
          .dump() +
      "}";
  // Asked with a query, the answer is always the same; without one, each
  // carries the next number.
  std::atomic<int> sequence{0};
  server.route("GET", "/api/v1/devices", [&](const mwtest::Call& call) {
    const int n = call.request.query.empty() ? 100000 + sequence++ : 0;
    return mwtest::Answer::json(200, "{\"seq\":" + std::to_string(n) + "," + devices);
  });
  const QUrl url(QString::fromStdString(server.baseUrl() + "/api/v1/devices"));

  // The bare loop sends the repository's headers: left to itself, Qt adds
  // its own Accept-Encoding and sets up inflating each answer, which the
  // repository's explicit gzip header leaves to its decoder.
  QNetworkAccessManager bare;
  auto bareRequest = [&]() -> QCoro::Task<> {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Accept-Encoding", "gzip");
    request.setRawHeader("Authorization", "Bearer bench-token");
    QNetworkReply* reply = bare.get(request);
    co_await reply;
    reply->readAll();
    reply->deleteLater();
  };
  ApiRepository repo(QString::fromStdString(server.baseUrl()), QStringLiteral("bench-token"));
  std::size_t seen = 0;
  auto clientRequest = [&]() -> QCoro::Task<> {
    seen += (co_await repo.devices(std::nullopt)).size();
  };
  auto repeatedRequest = [&]() -> QCoro::Task<> {
    seen += (co_await repo.devices(QStringLiteral("same"))).size();
  };

  timeLoop(bareRequest);  // warm both paths up: connections, lazy initialisation
  timeLoop(clientRequest);
  timeLoop(repeatedRequest);
  double bestBare = 1e9;
  double bestClient = 1e9;
  double bestRepeated = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    bestBare = std::min(bestBare, timeLoop(bareRequest));
    bestClient = std::min(bestClient, timeLoop(clientRequest));
    bestRepeated = std::min(bestRepeated, timeLoop(repeatedRequest));
  }
  if (seen != static_cast<std::size_t>(2 * 3 * kRequests * (kRounds + 1))) {
    std::fprintf(stderr, "unexpected answers\n");
    return 1;
  }
  std::printf("bare QNetworkAccessManager: %d GET /devices in %.3f s (%.1f us each)\n", kRequests,
              bestBare, bestBare * 1e6 / kRequests);
  std::printf("ApiRepository:              %d GET /devices in %.3f s (%.1f us each)\n", kRequests,
              bestClient, bestClient * 1e6 / kRequests);
  std::printf("ApiRepository, same answer: %d GET /devices in %.3f s (%.1f us each, %.2fx)\n",
              kRequests, bestRepeated, bestRepeated * 1e6 / kRequests, bestRepeated / bestBare);
  std::printf("ratio: %.2fx (target <= 1.30x)\n", bestClient / bestBare);
  return 0;
}
