#pragma once
// Each storage test gets its own storage folder and a freshly closed database.
#include "platform/runtime/PlatformTestHelpers.h"
#include "platform/storage/LocalStorage.h"
#include "platform/storage/StorageFolder.h"

#include <gtest/gtest.h>

namespace platform::test {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        StorageFolder::setPath(dir.path());
        LocalStorage::reset();
    }
    void TearDown() override {
        LocalStorage::reset();
        StorageFolder::reset();
    }
    // Closes the database and forgets open records, as a new run of the application would.
    static void restart() { LocalStorage::reset(); }

    ScratchDir dir;
};

}  // namespace platform::test
