#pragma once

// Whether the user is signed in; starting until the saved session has been
// restored or found missing.
enum class AuthStatus { starting, signedOut, signedIn };
