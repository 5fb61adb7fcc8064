// Needs a display and a session bus (./test runs these under Xvfb and a
// private D-Bus session).
#include "shell/app.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "shell/plugins/single_instance.h"

namespace marrowlace::shell {
namespace {

constexpr char kIdVariable[] = "VQ_TEST_SECOND_LAUNCH_ID";
const std::vector<std::string> kChildArgs = {"marrowlace", "chart one.marrowlace", "--verbose", "marrowlace:open"};

// Starts from the normal configuration over an empty asset table. The identifier is a parameter so
// that two processes can be given the same one.
config::AppContext windowless_context(const std::string& identifier) {
  auto context = config::build_app_context(config::AssetTable{});
  EXPECT_TRUE(context.ok());
  config::AppContext value = std::move(context).value();
  value.configuration.identifier = identifier;
  value.configuration.windows.clear();
  return value;
}

// The later launch: run as a child process of the test below.
TEST(SecondLaunchChild, HandsOverToTheRunningInstance) {
  const char* id = std::getenv(kIdVariable);
  if (!id) GTEST_SKIP() << "runs only as the child of SingleInstance.SecondLaunchReachesTheRunningInstance";
  AppBuilder builder;
  // This callback is for the running instance. Called in this process, it would abort the child,
  // and the parent would see a wait status other than 0.
  builder.plugin(std::make_unique<SingleInstancePlugin>([](App&, const SecondLaunch&) { std::abort(); }));
  auto app = builder.build(windowless_context(id), kChildArgs);
  ASSERT_TRUE(app.ok()) << app.error().message;
  EXPECT_TRUE(app.value()->handed_over());
  EXPECT_EQ(app.value()->run([](App&, RunEvent) {}), 0);
}

TEST(SingleInstance, SecondLaunchReachesTheRunningInstance) {
  // The process id keeps parallel runs of the suite apart. The child's own id differs, so it is
  // handed this string through the environment.
  const std::string id = "com.orlendale.marrowlace.test" + std::to_string(getpid());
  const auto folder = std::filesystem::temp_directory_path() / ("vq-second-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);

  std::optional<SecondLaunch> received;
  int child_status = -1;
  AppBuilder builder;
  builder.plugin(std::make_unique<SingleInstancePlugin>([&](App&, const SecondLaunch& launch) { received = launch; }));
  builder.setup([&](App& app) {
    // There is no window to keep the application alive, so this hold does it until the child watch
    // below releases it.
    g_application_hold(G_APPLICATION(app.gtk()));
    gchar* self = g_file_read_link("/proc/self/exe", nullptr);
    // Limits the child to the test above; otherwise it would run this test too and start a child
    // of its own.
    std::string filter = "--gtest_filter=SecondLaunchChild.*";
    gchar* argv[] = {self, filter.data(), nullptr};
    gchar** env = g_environ_setenv(g_get_environ(), kIdVariable, id.c_str(), TRUE);
    GPid pid;
    GError* error = nullptr;
    // The child starts in the new folder so that its working directory differs from this
    // process's. The flag leaves the child unreaped, which the watch below needs to get its exit
    // status.
    ASSERT_TRUE(g_spawn_async(folder.c_str(), argv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, &error))
        << (error ? error->message : "");
    g_strfreev(env);
    g_free(self);
    struct Watch {
      App* app;
      int* status;
    };
    g_child_watch_add(
        pid,
        [](GPid, gint status, gpointer data) {
          auto* watch = static_cast<Watch*>(data);
          *watch->status = g_spawn_check_wait_status(status, nullptr) ? 0 : status;
          g_application_release(G_APPLICATION(watch->app->gtk()));
          delete watch;
        },
        new Watch{&app, &child_status});
    // Ends the run if the child hangs; child_status is then still -1 and the check after run()
    // fails.
    g_timeout_add_seconds(
        30,
        [](gpointer gapp) {
          g_application_quit(G_APPLICATION(gapp));
          return G_SOURCE_REMOVE;
        },
        app.gtk());
  });
  auto app = builder.build(windowless_context(id), {"marrowlace"});
  ASSERT_TRUE(app.ok()) << app.error().message;
  ASSERT_FALSE(app.value()->handed_over());
  EXPECT_EQ(app.value()->run([](App&, RunEvent) {}), 0);

  EXPECT_EQ(child_status, 0);
  // A child that skipped its test also exits with 0, so the status alone does not prove the
  // handover.
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->args, kChildArgs);
  // Both sides are resolved because the temporary folder may be reached through a symbolic link.
  // This needs the folder to exist, so it is removed only afterwards.
  EXPECT_EQ(std::filesystem::canonical(received->cwd), std::filesystem::canonical(folder));
  std::filesystem::remove_all(folder);
}

TEST(AppBuilder, APluginThatFailsStopsTheBuild) {
  struct Failing final : Plugin {
    std::string_view name() const override { return "failing"; }
    ShellResult initialize(App&, const nlohmann::ordered_json&) override {
      return shell_error(ShellError::plugin_failed, "no good");
    }
  };
  AppBuilder builder;
  builder.plugin(std::make_unique<Failing>());
  auto app = builder.build(windowless_context("com.orlendale.marrowlace.failing"), {"marrowlace"});
  ASSERT_FALSE(app.ok());
  EXPECT_EQ(app.error().message, "plugin failing failed: no good");
}

TEST(AppBuilder, AStateTypeIsManagedOnce) {
  StateRegistry states;
  EXPECT_TRUE(states.manage(std::make_shared<int>(1)));
  // The second int is refused and the first one stays, so get still gives 1.
  EXPECT_FALSE(states.manage(std::make_shared<int>(2)));
  EXPECT_EQ(*states.get<int>(), 1);
  EXPECT_EQ(states.get<double>(), nullptr);
}

}  // namespace
}  // namespace marrowlace::shell
