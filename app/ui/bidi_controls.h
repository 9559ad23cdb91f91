#pragma once

#include <QString>

// Removes the bidi embedding, override and isolate controls (U+202A..U+202E,
// U+2066..U+2069) from a name that came from outside, so it cannot reorder
// or swallow the sentence it is placed in.
QString stripBidiControls(const QString& text);
