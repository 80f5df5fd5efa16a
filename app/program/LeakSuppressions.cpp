// Sanitizer builds only. Fontconfig (under pango) and the display libraries
// under SDL keep process-wide caches that they never free; the leak checker
// is told so, and still checks everything else.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
