/*
 * Hands the arguments to applicationMain and returns its exit status.
 */
#include "app/program/ApplicationMain.h"

int main(int argc, char** argv) {
  return app::applicationMain(argc, argv);
}
