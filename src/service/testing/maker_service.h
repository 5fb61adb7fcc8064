#pragma once
// Starts the stand-in maker service (maker_service.mjs) for a test program
// and scripts it. The service ends when this object goes away:
// closing its standard input stops it.

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace marrowlace::service::testing {

class MakerService {
 public:
  // `script` is maker_service.mjs; test programs are handed its path by
  // `marrowlace_uses_maker_service` (src/service/CMakeLists.txt).
  explicit MakerService(const std::filesystem::path& script);
  ~MakerService();
  MakerService(const MakerService&) = delete;
  MakerService& operator=(const MakerService&) = delete;

  // "https://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;
  // "https://127.0.0.1:<port>".
  std::string origin() const { return url(""); }
  const std::string& ca_file() const { return ca_; }
  // The e-mail code the service sends every account.
  const std::string& code() const { return code_; }

  // Replaces the script: path (with query) -> answer (see the .mjs file).
  void script(const nlohmann::json& routes) const;
  // Replaces the accounts: [{email, password, verified}].
  void accounts(const nlohmann::json& list) const;
  // Drops the connections of answers scripted to hang.
  void release_hanging() const;
  // The requests received since the last call, oldest first; forgets them.
  nlohmann::json take_requests() const;

 private:
  std::string control(const char* method, const std::string& path, const std::string& body) const;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int port_ = 0;
  std::string ca_;
  std::string code_;
};

}  // namespace marrowlace::service::testing
