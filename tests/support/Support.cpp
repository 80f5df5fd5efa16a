// Test support lives mostly in headers; this unit gives the library a body.
#include "tests/support/ManualTime.h"
