#pragma once
// Test helpers: an environment with every application state, a system shell
// whose answers a test sets, and a pool that runs its work only when asked.

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "ai/ai_state.h"
#include "core/command.h"
#include "core/dispatcher.h"
#include "face/face_state.h"
#include "files/export_grants.h"
#include "fonts/system_fonts.h"
#include "ocr/ocr_state.h"
#include "open_files/pending_open_files.h"
#include "quit_guard/quit_gate.h"
#include "service/service_request.h"
#include "service/store_download.h"
#include "subject/subject_state.h"

namespace marrowlace::core::testing {

class ManualExecutor final : public Executor {
 public:
  void post(std::function<void()> work) override { queue_.push_back(std::move(work)); }
  std::size_t pending() const { return queue_.size(); }
  // The oldest waiting work, out of the queue, for a test to run on a
  // thread of its own.
  std::function<void()> take() {
    auto work = std::move(queue_.front());
    queue_.pop_front();
    return work;
  }
  void run_all() {
    while (!queue_.empty()) {
      auto work = std::move(queue_.front());
      queue_.pop_front();
      work();
    }
  }

 private:
  std::deque<std::function<void()>> queue_;
};

class FakeSystemShell final : public SystemShell {
 public:
  std::optional<std::string> folder;
  bool open_succeeds = true;
  mutable std::vector<std::string> opened;

  std::optional<std::string> resource_folder() const override { return folder; }
  bool open_with_default_program(const std::string& path) const override {
    opened.push_back(path);
    return open_succeeds;
  }
};

struct TestEnv {
  std::shared_ptr<FakeSystemShell> system = std::make_shared<FakeSystemShell>();
  std::shared_ptr<ManualExecutor> tasks = std::make_shared<ManualExecutor>();
  std::shared_ptr<CommandEnv> env;

  // All eleven states, as start-up registers them; the service endpoint is a
  // port of the loopback where nothing listens.
  TestEnv() {
    StateRegistry states;
    states.manage(std::make_shared<PendingOpenFiles>());
    states.manage(std::make_shared<QuitGate>());
    states.manage(std::make_shared<ExportGrant>());
    states.manage(std::make_shared<ExportFolderGrant>());
    states.manage(std::make_shared<SubjectState>());
    states.manage(std::make_shared<FaceState>());
    states.manage(std::make_shared<SystemFontsState>());
    states.manage(std::make_shared<AiState>());
    states.manage(std::make_shared<OcrState>());
    states.manage(std::make_shared<service::ServiceEndpoint>(service::ServiceEndpoint{"https://127.0.0.1:1"}));
    states.manage(std::make_shared<service::StoreDownloads>());
    env = std::make_shared<CommandEnv>(CommandEnv{std::move(states), system, tasks});
  }
  template <typename T>
  T& state() {
    return *env->states.get<T>();
  }
};

// Collects the one answer of a request.
struct Answer {
  std::optional<Reply> reply;
  int count = 0;
  std::shared_ptr<ReplyOnce> sink() {
    return std::make_shared<ReplyOnce>([this](Reply r) {
      reply = std::move(r);
      ++count;
    });
  }
  std::string text() const { return reply->value.is_string() ? reply->value.get<std::string>() : reply->value.dump(); }
};

// Sends one request through the dispatcher, runs the pool's work and
// answers what came back.
inline Answer send(TestEnv& t, std::string name, Payload payload, Headers headers = {}) {
  Answer answer;
  CommandRequest request{std::move(name), std::move(payload), std::move(headers)};
  EXPECT_TRUE(invoke_handler(t.env, request, answer.sink()));
  t.tasks->run_all();
  return answer;
}

}  // namespace marrowlace::core::testing
