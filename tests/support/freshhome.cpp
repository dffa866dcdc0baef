// Linked into every test program by pelvaro_add_qt_test: before main, empties
// the test's own home folder, named by PELVARO_TEST_HOME (the test's
// environment also sets HOME and the XDG folders inside it). Settings, a kept
// loft or a user folder written by one test can then never reach another
// test, nor a later run of the same test, and tests can run in parallel.
//
// Only a folder made by this code is ever emptied: one that holds the marker
// file below, or that does not exist yet. Run by hand without
// PELVARO_TEST_HOME, a test program uses the home it is given. A program the
// test starts (itself again, say) shares the test's home as it is: the
// emptying is done once, then noted in PELVARO_TEST_HOME_EMPTIED, which the
// children inherit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace {

constexpr const char *kMarker = ".pelvaro-test-home";
constexpr const char *kEmptied = "PELVARO_TEST_HOME_EMPTIED";

[[noreturn]] void refuse(const std::filesystem::path &home, const char *why)
{
    std::fprintf(stderr, "PELVARO_TEST_HOME=%s: %s\n", home.c_str(), why);
    std::exit(1);
}

struct FreshHome {
    FreshHome()
    {
        const char *value = std::getenv("PELVARO_TEST_HOME");
        if (!value || !*value || std::getenv(kEmptied))
            return;
        const std::filesystem::path home(value);
        std::error_code error;
        if (std::filesystem::exists(home, error)) {
            if (!std::filesystem::exists(home / kMarker, error))
                refuse(home, "folder not made for a test (no marker file): left alone");
            std::vector<std::filesystem::path> entries;
            for (const auto &entry : std::filesystem::directory_iterator(home, error))
                if (entry.path().filename() != kMarker)
                    entries.push_back(entry.path());
            if (error)
                refuse(home, "could not be read");
            for (const auto &entry : entries)
                if (std::filesystem::remove_all(entry, error) == std::uintmax_t(-1) || error)
                    refuse(home, "could not be emptied");
        } else {
            std::filesystem::create_directories(home, error);
            std::ofstream marker(home / kMarker);
            marker << "Emptied before every run of its test.\n";
            if (error || !marker.flush())
                refuse(home, "could not be created");
        }
        ::setenv(kEmptied, "1", 1);
    }
};

const FreshHome freshHome;

} // namespace
