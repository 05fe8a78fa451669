#include "temporary_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The locations are fixed on first use for the life of the process, so every core test runs with a
// temporary home folder, and XDG data and state folders inside it, chosen before anything asks for one.
kelvane::testing::TemporaryFolder* testHome = nullptr;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    kelvane::testing::TemporaryFolder home;
    testHome = &home;
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home.path() / "state").c_str(), 1);
    return RUN_ALL_TESTS();
}
