#pragma once
// The scanner library's test backend may lose one read buffer when a scan
// ends (its reader thread is stopped after closing its pipe, before freeing
// the buffer); the leak checker is told not to count it. Included by
// exactly one source of each test program that scans.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsane-test.so\n"; }
