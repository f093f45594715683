#pragma once
#include <dlfcn.h>
#include <sane/sane.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace vorn {

// Points the scanner library at a private configuration: its own "test"
// backend with the settings given, one "name value" line each, over one
// device, grey, 8 bits, 50 dpi and 80 x 100 mm of black; `enabled`
// false leaves no scanner. The library reads where its configuration lies
// once per process, so the folder is one for the whole test program and
// only its files change; they are read again whenever a scanner connection
// starts.
//
// The test backend stays loaded for the whole program, so that the leak
// checker can name it: its reader thread may be stopped between closing
// its pipe and freeing its buffer (see lsan_sane.h).
inline void UseSaneTestDevice(const std::string& settings, bool enabled = true)
{
    struct TFolder {
        std::string path;
        TFolder()
        {
            char pattern[] = "/tmp/vorn_sane_XXXXXX";
            if (mkdtemp(pattern)) path = std::string(pattern) + "/";
            setenv("SANE_CONFIG_DIR", path.c_str(), 1);
            Dl_info library;
            if (dladdr(reinterpret_cast<void*>(&sane_init), &library) && library.dli_fname) {
                const std::string lib = library.dli_fname;
                const std::string backend = lib.substr(0, lib.rfind('/')) + "/sane/libsane-test.so.1";
                dlopen(backend.c_str(), RTLD_NOW | RTLD_NODELETE);
            }
        }
        ~TFolder()
        {
            for (const char* name : {"dll.conf", "test.conf"}) unlink((path + name).c_str());
            rmdir(path.c_str());
        }
    };
    static const TFolder folder;
    std::ofstream(folder.path + "dll.conf") << (enabled ? "test\n" : "");
    // The backend keeps settings of an earlier run that a later one leaves
    // out, so every one a test changes starts from its default here.
    std::ofstream(folder.path + "test.conf")
        << "number_of_devices 1\nmode Gray\ndepth 8\nhand-scanner false\nresolution 50\n"
           "test-picture \"Solid black\"\nread-status-code \"Default\"\nbr_x 80\nbr_y 100\n"
        << settings;
}

}  // namespace vorn
