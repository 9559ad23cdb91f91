/*
 * Builds a QML snippet from memory into a window of its own, so a test can find its items and aim
 * input at them. The application has to exist before the engine and the window, which ensureApp()
 * sees to. load() then hangs the snippet's root under the window and waits for it to be exposed;
 * the lookups and centreOf() work on that tree.
 */
#include "quick_harness.h"

#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QTest>

#include "ui/fonts.h"
#include "ui/motion.h"

void QuickHarness::ensureApp() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  // QGuiApplication keeps references to argc and argv, so they must outlive this call.
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // kept until exit: Qt dislikes a second one
  mw::ui::registerFonts();
  Motion::instance()->setAnimationsAllowed(false);
}

QuickHarness::QuickHarness(QSize size) {
  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  window_ = std::make_unique<QQuickWindow>();
  window_->resize(size);
}

QuickHarness::~QuickHarness() {
  // setParentItem() gave the root a visual parent, not an owner, so the window would not delete
  // it.
  delete root_;
  window_.reset();
}

QQuickItem* QuickHarness::load(const QByteArray& qml) {
  QQmlComponent component(&engine_);
  // The .qml name in this URL lets qml_warnings.cpp recognise messages that name the snippet.
  component.setData(qml, QUrl(QStringLiteral("qrc:/tests/snippet.qml")));
  QObject* object = component.create();
  if (object == nullptr) {
    ADD_FAILURE() << component.errorString().toStdString();
    return nullptr;
  }
  root_ = qobject_cast<QQuickItem*>(object);
  if (root_ == nullptr) {
    ADD_FAILURE() << "the snippet's root is not an Item";
    delete object;
    return nullptr;
  }
  root_->setParentItem(window_->contentItem());
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get())) ADD_FAILURE() << "window not exposed";
  return root_;
}

QPoint QuickHarness::centreOf(const QQuickItem* item) const {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

bool QuickHarness::laidOut() const {
  return !QQuickTest::qIsPolishScheduled(window_.get());
}

QObject* QuickHarness::findIn(QQuickItem* item, const QString& objectName) {
  if (item == nullptr) return nullptr;
  if (item->objectName() == objectName) return item;
  // findChild() follows object ownership only, so the loop below goes on through the visual
  // children, which may be owned elsewhere.
  if (QObject* child = item->findChild<QObject*>(objectName)) return child;
  for (QQuickItem* child : item->childItems()) {
    if (QObject* found = findIn(child, objectName)) return found;
  }
  return nullptr;
}
