/*
 * Turns microphone sound into command outcomes on one worker thread per session. open() starts the
 * thread and waits for a single startup report through a promise; after a success the thread reads
 * samples, feeds the decoder and passes each outcome to the sink. A shared atomic flag ends the
 * loop, set by the session's stop(), by a startup that took too long or by the stream's own end.
 */
#include "listen/sphinx_engine.h"

#include <pthread.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

#include "listen/command_decoder.h"
#include "listen/pulse_capture.h"

namespace marrowlace::listen {

namespace {

using namespace std::chrono_literals;
using StartupReport = std::optional<ListenFailure>;  // none: started

// A stop is seen within one round, even while the source sends nothing.
constexpr auto kRound = 50ms;

// "en-US" is cut at the hyphen to "en", and a tag without one is taken whole; setting bit 0x20
// turns "EN" into "en". "eng" and "en_US" fail on length.
bool english(std::string_view lang) {
  const auto primary = lang.substr(0, lang.find('-'));
  return primary.size() == 2 && (primary[0] | 0x20) == 'e' && (primary[1] | 0x20) == 'n';
}

// Moved whole into the thread, which therefore needs nothing from open()'s stack and may outlive
// that call after a timeout.
struct WorkerInput {
  std::vector<ListenCommand> commands;
  SharedSink sink;
  std::shared_ptr<std::atomic<bool>> stop;
  std::promise<StartupReport> startup;
};

void listen_until_stopped(PulseCapture& capture, CommandDecoder& decoder, const WorkerInput& input) {
  std::vector<std::int16_t> samples;
  std::vector<ListenOutcome> outcomes;
  while (!input.stop->load()) {
    samples.clear();
    if (!capture.read(samples, kRound)) {
      // exchange() tells whether a stop was already asked for, so a read that fails during a stop
      // sends no Ended.
      if (!input.stop->exchange(true)) (*input.sink)(Ended{ListenFailure::noMic});
      return;
    }
    outcomes.clear();
    decoder.feed(samples, outcomes);
    for (const auto& outcome : outcomes) (*input.sink)(outcome);
  }
}

void listening_thread(WorkerInput input) {
  // "marrowlace-listen" cut to the 15 bytes a Linux thread name holds.
  pthread_setname_np(pthread_self(), "marrowlace-list");
  // Set before each set_value, since a second one would throw out of the handler below and end the
  // process.
  bool reported = false;
  try {
    auto decoder = CommandDecoder::open(input.commands);
    if (!decoder) {
      reported = true;
      input.startup.set_value(decoder.error().code);
      return;
    }
    auto capture = PulseCapture::open();
    if (!capture) {
      reported = true;
      input.startup.set_value(capture.error().code);
      return;
    }
    reported = true;
    input.startup.set_value(std::nullopt);
    listen_until_stopped(*capture.value(), *decoder.value(), input);
  } catch (const std::exception&) {
    if (!reported) input.startup.set_value(ListenFailure::unavailable);
  }
}

class SphinxSession final : public ListenSession {
 public:
  SphinxSession(std::shared_ptr<std::atomic<bool>> stop, std::thread thread)
      : stop_(std::move(stop)), thread_(std::move(thread)) {}
  ListenEngine engine() const override { return ListenEngine::linuxPocketSphinx; }
  void stop() override {
    // The join waits for the current round, so no outcome reaches the sink after stop() returns.
    // The sink runs on that thread and must not call this itself.
    stop_->store(true);
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::shared_ptr<std::atomic<bool>> stop_;
  std::thread thread_;
};

class SphinxEngine final : public ListenEngineSystem {
 public:
  OpenResult open(std::string_view lang, const std::vector<ListenCommand>& commands, SharedSink sink) override {
    if (!available(lang)) return Error<ListenFailure>{ListenFailure::languageMissing, "no model for the language"};
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::promise<StartupReport> startup;
    auto report = startup.get_future();
    std::thread thread;
    try {
      thread = std::thread(listening_thread, WorkerInput{commands, std::move(sink), stop, std::move(startup)});
    } catch (const std::system_error&) {
      return Error<ListenFailure>{ListenFailure::unavailable, "no listening thread"};
    }
    if (report.wait_for(kStartupLimit) != std::future_status::ready) {
      // Joining could block as long as the stuck startup does, so the thread is let go; should it
      // still start, the set flag ends it before its first read.
      stop->store(true);
      thread.detach();
      return Error<ListenFailure>{ListenFailure::unavailable, "the recogniser did not start"};
    }
    const auto failed = report.get();
    if (failed) {
      thread.join();
      return Error<ListenFailure>{*failed, "the recogniser did not start"};
    }
    return std::unique_ptr<ListenSession>(std::make_unique<SphinxSession>(stop, std::move(thread)));
  }

  std::optional<ListenEngine> available(std::string_view lang) override {
    // Missing model files give the same answer as another language, so open() reports
    // languageMissing for both.
    if (!english(lang) || !SphinxModel{}.installed()) return std::nullopt;
    return ListenEngine::linuxPocketSphinx;
  }
};

}  // namespace

ListenEngineSystem& sphinx_engine() {
  static SphinxEngine engine;
  return engine;
}

}  // namespace marrowlace::listen
