import QtQuick
import Marrowin.Gallery
import Marrowin.Features.Example

// The example area's page over the gallery's fixture store.
ExamplePage {
    implicitWidth: 640
    implicitHeight: 320
    store: GalleryFixture.store
}
