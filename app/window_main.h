// The window's entry point. It lives in a module of its own that the program loads only when it
// opens its window, so that --help, --version and --script start without the window system's
// libraries.
#pragma once

// Runs the editor's window until it closes, opening file when it is not empty; returns the
// program's exit status. argv stays the program's own (Qt reads its options from it).
extern "C" int kaldor_window_main(int* argc, char** argv, const char* file);
