import QtQuick
import Marrowin.Features.Example

// The example area's page over the gallery's sample session.
ExamplePage {
    implicitWidth: 640
    implicitHeight: 420
    store: fixtureStore
}
