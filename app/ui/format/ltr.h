#pragma once

#include <QString>

namespace mw::ui {

// Wraps a technical value in a left-to-right isolate (U+2066 ... U+2069) so
// it keeps its order inside right-to-left text; empty text stays empty.
QString ltr(const QString& text);

// Isolates a number with its unit for a sentence. A value written in Latin
// letters ("2 h 5 min") runs left to right as a whole, as with `ltr`; one
// whose unit is an Arabic word ("2 س 5 د") is isolated right to left, so it
// reads as the Arabic phrase it is and each number stays beside its own unit
// (its digits still run left to right). Empty text stays empty.
QString isolateValue(const QString& text);

}  // namespace mw::ui
