// Compiled into every program that loads the Marrowin.Window module: it pulls
// the statically linked module plugin in.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Marrowin_WindowPlugin)
