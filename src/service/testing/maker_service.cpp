/*
 * Runs a Node script as a child process and talks to it over HTTPS on the loopback. The
 * constructor blocks until the child prints one line of JSON with its port, CA file and code; the
 * later calls need these to build addresses and check the certificate. Scripting goes through
 * control, with a fresh curl handle per call, and the destructor ends the child through the pipe
 * to its standard input.
 */
#include "service/testing/maker_service.h"

#include <curl/curl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace marrowlace::service::testing {

namespace {

// curl hands over the body in pieces without a closing NUL; returning anything but the full byte
// count makes it abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

}  // namespace

MakerService::MakerService(const std::filesystem::path& script) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
  const std::string service = script.string();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // If the child kept this write end, its standard input would not end when the parent closes
    // stdin_fd_.
    close(in[1]);
    close(out[0]);
    execlp(MARROWLACE_NODE, MARROWLACE_NODE, service.c_str(), nullptr);
    _exit(127);
  }
  close(in[0]);
  // With this end still open here, getline would wait forever if the child exited without
  // printing.
  close(out[1]);
  stdin_fd_ = in[1];
  FILE* reader = fdopen(out[0], "r");
  char* line = nullptr;
  std::size_t capacity = 0;
  const bool got = getline(&line, &capacity, reader) > 0;
  const std::string first = got ? line : "";
  free(line);
  fclose(reader);
  if (!got) throw std::runtime_error("the maker service did not start");
  const auto ready = nlohmann::json::parse(first);
  port_ = ready["port"].get<int>();
  ca_ = ready["ca"].get<std::string>();
  code_ = ready["code"].get<std::string>();
}

MakerService::~MakerService() {
  // Closing comes before waiting: the child runs until its input ends, so the reverse order would
  // hang.
  close(stdin_fd_);
  waitpid(pid_, nullptr, 0);
}

std::string MakerService::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::string MakerService::control(const char* method, const std::string& path, const std::string& body) const {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::string answer;
  const std::string address = url(path);
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca_.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method);
  // curl keeps only the pointer to the body; the caller's string stays valid until the transfer is
  // over.
  if (!body.empty()) curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
  if (curl_easy_perform(curl.get()) != CURLE_OK) throw std::runtime_error("cannot reach the maker service");
  return answer;
}

void MakerService::script(const nlohmann::json& routes) const {
  control("PUT", "/__routes", routes.dump());
  control("DELETE", "/__requests", "");
}

void MakerService::accounts(const nlohmann::json& list) const { control("PUT", "/__accounts", list.dump()); }

void MakerService::release_hanging() const { control("DELETE", "/__hanging", ""); }

nlohmann::json MakerService::take_requests() const {
  return nlohmann::json::parse(control("DELETE", "/__requests", ""));
}

}  // namespace marrowlace::service::testing
