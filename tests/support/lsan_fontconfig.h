#pragma once
// fontconfig keeps parts of its parsed configuration unreachable for the
// life of the process; the leak checker is told not to count them. Included
// by exactly one source of each test program that renders text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
