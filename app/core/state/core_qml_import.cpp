// Compiled into every program that loads the Marrowin.Core module: it pulls
// the statically linked module plugin in.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Marrowin_CorePlugin)
