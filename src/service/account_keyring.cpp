/*
 * Reads, stores and removes a secret through libsecret's blocking calls, each run on the caller's
 * thread inside `within`. A second thread waits beside the call and cancels it once the deadline
 * passes, so that the call comes back with an error. The three operations share one schema and
 * find a secret by its single attribute "service". Each of them turns a GError into the same kind
 * of error through `unavailable`.
 */
#include "service/account_keyring.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace marrowlace::service {

namespace {

const SecretSchema* account_schema() {
  static const SecretSchema schema = {
      "app.marrowlace.Account",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

ServiceError unavailable(GError* error) {
  // The keyring's own wording says why (no bus, no service, locked); it
  // never holds the secret.
  std::string why = error != nullptr ? error->message : "no answer";
  // Takes over the error: its text is already copied into `why`, and callers must not use the
  // pointer afterwards.
  if (error != nullptr) g_error_free(error);
  return ServiceError{ServiceErrorKind::unavailable, "the keyring is unavailable: " + why};
}

// Runs one blocking keyring call with a cancellable that a watchdog cancels
// when the deadline passes.
template <typename Call>
auto within(std::chrono::milliseconds deadline, Call&& call) {
  GCancellable* cancellable = g_cancellable_new();
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    // The predicate covers a call that ends before this thread starts to wait: `done` is already
    // true then, and the wait returns at once without cancelling.
    if (!done_signal.wait_for(lock, deadline, [&] { return done; })) g_cancellable_cancel(cancellable);
  });
  auto result = call(cancellable);
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  done_signal.notify_one();
  // Joined before the unref, because the watchdog may still be using the cancellable and the
  // locals it holds by reference.
  watchdog.join();
  g_object_unref(cancellable);
  return result;
}

}  // namespace

Result<std::optional<std::string>, ServiceErrorKind> keyring_token_get(const std::string& origin,
                                                                       std::chrono::milliseconds deadline) {
  return within(deadline, [&](GCancellable* cancellable) -> Result<std::optional<std::string>, ServiceErrorKind> {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(account_schema(), cancellable, &error, "service", origin.c_str(), nullptr);
    // A null secret comes back both on failure and when nothing is stored, so the error has to be
    // checked first.
    if (error != nullptr) return unavailable(error);
    if (secret == nullptr) return std::optional<std::string>{};
    std::string token(secret);
    secret_password_free(secret);
    return std::optional<std::string>{std::move(token)};
  });
}

Result<Done, ServiceErrorKind> keyring_token_set(const std::string& origin, const std::string& token,
                                                 std::chrono::milliseconds deadline) {
  return within(deadline, [&](GCancellable* cancellable) -> Result<Done, ServiceErrorKind> {
    GError* error = nullptr;
    const std::string label = "Marrowlace account (" + origin + ")";
    const gboolean stored =
        secret_password_store_sync(account_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), token.c_str(),
                                   cancellable, &error, "service", origin.c_str(), nullptr);
    if (!stored) return unavailable(error);
    return Done{};
  });
}

Result<Done, ServiceErrorKind> keyring_token_clear(const std::string& origin, std::chrono::milliseconds deadline) {
  return within(deadline, [&](GCancellable* cancellable) -> Result<Done, ServiceErrorKind> {
    GError* error = nullptr;
    // The returned flag is also false when nothing matched, so only `error` tells a failure from
    // an origin without a token.
    secret_password_clear_sync(account_schema(), cancellable, &error, "service", origin.c_str(), nullptr);
    if (error != nullptr) return unavailable(error);
    return Done{};
  });
}

}  // namespace marrowlace::service
