#pragma once

class QQmlEngine;

// Sample session data for the screens' gallery pages: `fixtureStore` (a
// session store with devices and notifications) and `fixtureEmptyStore`
// (one with nothing), as context properties of `engine`.
void installFixtures(QQmlEngine& engine);
