#pragma once

// How this PC's traffic leaves the mesh: not through an exit node, wholly
// through one, or per app.
enum class ExitMode { off, wholeDevice, perApp };
