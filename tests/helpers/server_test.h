// A test suite whose tests share one fake server, started once for the suite and
// emptied (answers and recorded requests) before each test.
#pragma once

#include "fake_server.h"

#include <gtest/gtest.h>

namespace velmoria::testing {

class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new FakeServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { server().reset(); }

    static FakeServer& server() { return *server_; }

private:
    static inline FakeServer* server_ = nullptr;
};

}  // namespace velmoria::testing
