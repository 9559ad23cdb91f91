#pragma once

// Ends the app with `code` once main's own objects are gone.
//
// Windows: the mingw C++ runtime runs the main thread's thread_local
// destructors when its DLL unloads, after Qt Core's has (Qt Core depends on
// it), and Qt Core keeps objects of its own in such variables (its
// animation timers among them). The app's exit was seen to wait forever in
// that unload, so the process ends here instead, with the output flushed
// and without unloading the DLLs; everything the app saves is written
// before main's objects go. Elsewhere the C library runs those destructors
// before anything unloads, so this returns the code for main to return.
int endProcess(int code);
