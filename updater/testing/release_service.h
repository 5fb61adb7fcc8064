#pragma once
// Starts the stand-in release service (release_service.mjs) for a test
// program and scripts it. The service ends when this object goes away:
// closing its standard input stops it.

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>

namespace marrowlace::updater::testing {

class ReleaseService {
 public:
  ReleaseService();
  ~ReleaseService();
  ReleaseService(const ReleaseService&) = delete;
  ReleaseService& operator=(const ReleaseService&) = delete;

  // "https://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;
  const std::string& ca_file() const { return ca_; }

  // Replaces the script: path (with query) -> answer (see the .mjs file).
  void script(const nlohmann::json& routes) const;
  // The requests received since the last call, oldest first; forgets them.
  nlohmann::json take_requests() const;

 private:
  std::string control(const char* method, const std::string& path, const std::string& body) const;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int port_ = 0;
  std::string ca_;
};

}  // namespace marrowlace::updater::testing
