#pragma once
// One stand-in maker service for a whole test suite: started before its
// first test on a free port, stopped after its last.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/testing/beside_program.h"
#include "service/testing/maker_service.h"

namespace marrowlace::updater::testing {

class ServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service_ = std::make_unique<service::testing::MakerService>(beside_program(MARROWLACE_MAKER_SERVICE));
  }
  static void TearDownTestSuite() { service_.reset(); }
  static service::testing::MakerService& service() { return *service_; }
  // An address where nothing listens: port 1 of the loopback.
  static std::string unreachable(const std::string& path) { return "https://127.0.0.1:1" + path; }

 private:
  static inline std::unique_ptr<service::testing::MakerService> service_;
};

// A JSON answer of the service.
inline nlohmann::json json_answer(const nlohmann::json& body, int status = 200) {
  return {{"status", status}, {"body", body.dump()}};
}

}  // namespace marrowlace::updater::testing
