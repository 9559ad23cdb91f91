/*
 * Puts a filter in front of the process's message handler that copies QML's warnings into a
 * mutex-guarded list, which take() hands over and empties, and then passes each message on to the
 * handler it replaced.
 */
#include "qml_warnings.h"

#include <QMutex>
#include <QtGlobal>

#include <utility>

namespace qmlwarnings {
namespace {

QtMessageHandler previousHandler = nullptr;
QMutex lock;
QStringList printed;

// A warning of the QML engine names its file; the QML console has its own
// categories.
bool fromQml(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtWarningMsg && type != QtCriticalMsg) return false;
  const QLatin1String category(context.category ? context.category : "");
  return category == QLatin1String("qml") || category == QLatin1String("js") ||
         message.contains(QLatin1String(".qml:")) ||
         QLatin1String(context.file ? context.file : "").endsWith(QLatin1String(".qml"));
}

void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (fromQml(type, context, message)) {
    QMutexLocker locked(&lock);
    printed << message;
  }
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

// Call this once: a second call would get record() back as the previous handler, which would then
// call itself without end.
void watch() {
  previousHandler = qInstallMessageHandler(record);
}

QStringList take() {
  QMutexLocker locked(&lock);
  return std::exchange(printed, {});
}

}  // namespace qmlwarnings
