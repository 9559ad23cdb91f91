#pragma once

#include <QString>

// Wraps another user's name for use inside a sentence: U+2068 (first-strong
// isolate), the name, U+2069. Direction controls inside the name are balanced
// first, so a stray U+2069 cannot close the isolate early and an unclosed
// isolate cannot swallow the rest of the sentence. An empty name stays empty.
QString isolateName(const QString& name);
