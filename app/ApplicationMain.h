#pragma once

namespace app {

// The program's start: reads the settings from the resource bundle (a fault
// there ends the program with a message naming the file, never the key),
// fixes them for the run, launches the application with AppDelegate and its
// main interface file, and runs the main loop. Returns the exit status.
int applicationMain(int argc, char** argv);

}  // namespace app
