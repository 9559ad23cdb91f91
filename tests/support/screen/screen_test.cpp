/*
 * Wraps each view test so that shared state is reset around it and a QML warning counts as a
 * failure. SetUp() drops old warnings and resets the singletons, load() gives the test a fresh
 * window, and TearDown() collects warnings twice, before and after that window is destroyed. A
 * failed test's window is saved in between, while it can still be drawn.
 */
#include "screen_test.h"

#include <QDir>
#include <QImage>

#include "l10n/app_language.h"
#include "layout_check.h"
#include "qml_warnings.h"
#include "ui/feedback.h"
#include "ui/focus_highlight.h"
#include "ui/motion.h"
#include "ui/mw_format.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

void ScreenTest::watchQmlWarnings() {
  qmlwarnings::watch();
}

void ScreenTest::resetSingletons() {
  MwTheme::setSystemDarkProbe({});
  MwTheme::instance()->setThemeMode({});
  MwTheme::instance()->setDark(true);
  AppLanguage::instance()->reset();
  Feedback::instance()->reset();
  MwFormat::instance()->resetNow();
  Motion::instance()->setAnimationsAllowed(false);
  FocusHighlight::instance()->reset();
}

QString ScreenTest::failedShotPath(const QString& testName) {
  return QStringLiteral(MW_FAILED_SHOTS_DIR "/%1.png").arg(testName);
}

void ScreenTest::SetUp() {
  // Warnings printed before this test must not be blamed on it.
  qmlwarnings::take();
  resetSingletons();
}

void ScreenTest::TearDown() {
  // What QML said while the test ran, its window still up.
  mwtest::processPending();
  for (const QString& warning : qmlwarnings::take())
    ADD_FAILURE() << "QML warning: " << warning.toStdString();
  // The warnings just reported count here too, so a test that failed only through QML also gets
  // its picture.
  if (HasFailure() && harness_ && harness_->window()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QStringLiteral("%1.%2").arg(QString::fromUtf8(info->test_suite_name()),
                                               QString::fromUtf8(info->name()));
    // A parameterised test has slashes in its name, which would read as folders: Sizes/Page.Fits/0
    // becomes Sizes_Page.Fits_0.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = failedShotPath(name);
    QDir().mkpath(QStringLiteral(MW_FAILED_SHOTS_DIR));
    const QImage picture = harness_->window()->grabWindow();
    if (picture.isNull() || !picture.save(path))
      ADD_FAILURE() << "could not save the window to " << path.toStdString();
    else
      std::cerr << "window saved to " << path.toStdString() << "\n";
  }
  // The window goes first, so its bindings do not react to the singletons being reset.
  harness_.reset();
  resetSingletons();
  // And while its window went.
  mwtest::processPending();
  for (const QString& warning : qmlwarnings::take())
    ADD_FAILURE() << "QML warning as the window closed: " << warning.toStdString();
}

::testing::AssertionResult ScreenTest::layoutIsClean() {
  if (!harness_ || !harness_->window()) return ::testing::AssertionFailure() << "nothing loaded";
  if (!layoutcheck::settle(harness_->window(), &harness_->engine()))
    return ::testing::AssertionFailure() << "the window did not settle";
  const QList<layoutcheck::Fault> faults = layoutcheck::check(harness_->window());
  if (faults.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << layoutcheck::describe(faults).toStdString();
}

QQuickItem* ScreenTest::load(const QByteArray& qml, QSize size) {
  // A second load in one test destroys the earlier window, so pointers to its items dangle.
  harness_ = std::make_unique<QuickHarness>(size);
  return harness_->load(qml);
}
