// The example area's scene of the review shots: its page where the desktop
// shell shows a destination's screen, since the example has no destination
// of its own.
#include <QUrl>

#include <cstdio>

#include "shot_scene.h"

namespace shots {

Scenes exampleScenes() {
  Scene example{.name = "example_desktop", .size = {1280, 800}};
  example.actOn = [](QQuickItem* root) {
    QQuickItem* content = itemNamed(root, "shellContent");
    QQuickItem* loader = nullptr;
    for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>())
      if (child->inherits("QQuickLoader")) loader = child;
    if (!loader) {
      std::fprintf(stderr, "marrowin_shell_shots: no shell content\n");
      return;
    }
    loader->setProperty("screen", -1);  // none of the registered screens
    loader->setProperty(
        "source", QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Features/Example/ExamplePage.qml")));
  };
  return {example};
}

}  // namespace shots
