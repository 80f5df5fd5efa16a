#pragma once

namespace app {

// The program's start: reads the command line (`placefinder --help`), reads
// the settings (a fault there ends the program with a message naming the
// file, never the key), fixes them for the run, and runs the app in a
// window or headless through a tour. Returns the exit status: 0 done, 1 the
// program could not start or the tour failed, 2 bad arguments or a file
// that cannot be read.
int applicationMain(int argc, char** argv);

}  // namespace app
