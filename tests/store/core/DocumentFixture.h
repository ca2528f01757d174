#pragma once
// A store without starter content in a private data folder, made before each test and gone after it: the
// fixture of the tests of screens and widgets that read a store (the settings sections, the photo filter row).

#include "StoreFixture.h"

#include <memory>

namespace corvane::test {

class DocumentTest : public StoreTest {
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
