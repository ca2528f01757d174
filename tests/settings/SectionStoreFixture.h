#pragma once
// The settings sections' tests' fixture: a store without starter content in a private data folder, made
// before each test and gone after it.

#include "StoreFixture.h"

#include <memory>

namespace corvane::test {

class SectionStoreTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeDocument();
    }
    void TearDown() override {
        store.reset();
        StoreTest::TearDown();
    }
    std::unique_ptr<store::FolioDocument> store;
};

}  // namespace corvane::test
