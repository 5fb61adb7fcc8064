#include "files/gtk_dialogs.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "files/test_folder.h"

namespace marrowlace::files {
namespace {

using testing::TestFolder;
using testing::write_text;

// Runs what is due on the main loop until `done` holds, or half a minute
// has passed (a loaded machine can be slow to show a dialog or load a
// folder); answers whether it holds.
bool run_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs the main loop until the chooser shows `folder` (it loads folders
// in the background and answers only once it has).
void settle_in(GtkFileChooser* chooser, const std::filesystem::path& folder) {
  EXPECT_TRUE(run_until([&] {
    char* current = gtk_file_chooser_get_current_folder(chooser);
    const bool there = current && folder == current;
    g_free(current);
    return there;
  })) << "the chooser never showed "
      << folder;
  for (int spins = 0; spins < 100 && g_main_context_iteration(nullptr, FALSE); ++spins) {
  }
}

// The file choosers on screen.
std::vector<GtkWindow*> shown_choosers() {
  std::vector<GtkWindow*> shown;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      shown.push_back(GTK_WINDOW(item->data));
    }
  }
  g_list_free(windows);
  return shown;
}

// The shown file chooser with the title, or null.
GtkWindow* shown_chooser(const char* title) {
  for (GtkWindow* window : shown_choosers()) {
    if (g_strcmp0(gtk_window_get_title(window), title) == 0) return window;
  }
  return nullptr;
}

// Runs the main loop until a file chooser with the title is shown, then
// answers it as a user would.
void answer_dialog(const char* title, const std::function<void(GtkFileChooser*)>& choose, int response) {
  GtkWindow* window = nullptr;
  if (!run_until([&] { return (window = shown_chooser(title)) != nullptr; })) {
    FAIL() << "no dialog titled " << title;
  }
  choose(GTK_FILE_CHOOSER(window));
  gtk_dialog_response(GTK_DIALOG(window), response);
}

// Cancels every shown file chooser: a dialog that swallowed its answer then
// gives one, so a test fails instead of waiting for ever.
void cancel_shown_choosers() {
  for (GtkWindow* window : shown_choosers()) gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
}

template <typename T>
T wait_on_main_loop(std::future<T>& answer) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    g_main_context_iteration(nullptr, FALSE);
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the dialog gave no answer within a minute; cancelled";
      cancel_shown_choosers();
      deadline = std::chrono::steady_clock::time_point::max();
    }
  }
  return answer.get();
}

class GtkDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)); }
  GtkDialogs dialogs;  // no application: no parent window
  TestFolder folder;
};

TEST_F(GtkDialogsTest, AFolderPickedFromAnotherThreadComesBackAsAPath) {
  std::filesystem::create_directories(folder / "Picked");
  auto answer = std::async(std::launch::async, [&] {
    return dialogs.pick_folder({"Choose the charts folder", folder.path()});
  });
  answer_dialog(
      "Choose the charts folder",
      [&](GtkFileChooser* chooser) {
        gtk_file_chooser_set_current_folder(chooser, (folder / "Picked").c_str());
        settle_in(chooser, folder / "Picked");
      },
      GTK_RESPONSE_ACCEPT);
  const DialogAnswer picked = wait_on_main_loop(answer);
  EXPECT_EQ(picked.kind, DialogAnswer::Kind::path);
  EXPECT_EQ(picked.path, folder / "Picked");
}

TEST_F(GtkDialogsTest, ASaveDialogProposesTheNameAndACancelIsCancelled) {
  auto answer = std::async(std::launch::async, [&] {
    return dialogs.save_file({"Export", {{"Pictures", {"png"}}}, "Owl.png", folder.path()});
  });
  answer_dialog(
      "Export",
      [&](GtkFileChooser* chooser) {
        char* name = gtk_file_chooser_get_current_name(chooser);
        EXPECT_STREQ(name, "Owl.png");
        g_free(name);
      },
      GTK_RESPONSE_CANCEL);
  EXPECT_EQ(wait_on_main_loop(answer).kind, DialogAnswer::Kind::cancelled);
}

TEST_F(GtkDialogsTest, ASaveDialogAnswersTheTypedName) {
  auto answer = std::async(std::launch::async, [&] {
    return dialogs.save_file({"Export picture", {{"Pictures", {"png"}}}, "Owl.png", folder.path()});
  });
  answer_dialog(
      "Export picture",
      [&](GtkFileChooser* chooser) {
        gtk_file_chooser_set_current_folder(chooser, folder.path().c_str());
        settle_in(chooser, folder.path());
        gtk_file_chooser_set_current_name(chooser, "Fox.png");
      },
      GTK_RESPONSE_ACCEPT);
  const DialogAnswer saved = wait_on_main_loop(answer);
  EXPECT_EQ(saved.kind, DialogAnswer::Kind::path);
  EXPECT_EQ(saved.path, folder / "Fox.png");
}

TEST_F(GtkDialogsTest, AnOpenDialogAnswersEveryPickedFileTheFilterShows) {
  for (const char* name : {"a.marrowlace", "b.MARROWLACE", "c.png"}) write_text(folder / name, "x");
  auto answer = std::async(std::launch::async, [&] {
    return dialogs.open(
        {"Open charts", {{"Charts", {"marrowlace"}}, {"All files", {"*"}}}, folder.path(), false, true});
  });
  answer_dialog(
      "Open charts",
      [&](GtkFileChooser* chooser) {
        settle_in(chooser, folder.path());
        // The folder's files load in the background, and the dialog swallows
        // an Open with nothing selected: select once both charts are listed.
        EXPECT_TRUE(run_until([&] {
          gtk_file_chooser_select_all(chooser);
          GSList* files = gtk_file_chooser_get_filenames(chooser);
          const guint selected = g_slist_length(files);
          g_slist_free_full(files, g_free);
          return selected == 2;
        })) << "the chooser never listed both charts";
      },
      GTK_RESPONSE_ACCEPT);
  auto picked = wait_on_main_loop(answer);
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<std::filesystem::path>{folder / "a.marrowlace", folder / "b.MARROWLACE"}));
}

// Return in the chooser activates its accept button. GTK's button answers on
// a timer of its own: here only what is due at once is run, and the answer
// must come from that.
TEST_F(GtkDialogsTest, AnActivatedOpenButtonAnswersAtOnce) {
  write_text(folder / "owl.png", "x");
  auto answer = std::async(std::launch::async, [&] {
    return dialogs.open({"Choose a picture", {{"Pictures", {"png"}}}, folder.path(), false, false});
  });
  GtkWindow* window = nullptr;
  ASSERT_TRUE(run_until([&] { return (window = shown_chooser("Choose a picture")) != nullptr; }));
  auto* chooser = GTK_FILE_CHOOSER(window);
  settle_in(chooser, folder.path());
  ASSERT_TRUE(gtk_file_chooser_select_filename(chooser, (folder / "owl.png").c_str()));
  GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  ASSERT_NE(accept, nullptr);
  gtk_widget_activate(accept);
  while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
         g_main_context_pending(nullptr)) {
    g_main_context_iteration(nullptr, FALSE);
  }
  // The waiting thread is told before the dialog goes; it may still be on its way back.
  const bool at_once = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!at_once) gtk_dialog_response(GTK_DIALOG(gtk_widget_get_toplevel(accept)), GTK_RESPONSE_CANCEL);
  const auto picked = wait_on_main_loop(answer);
  EXPECT_TRUE(at_once) << "the dialog answered only on GTK's timer";
  EXPECT_EQ(picked, std::vector<std::filesystem::path>{folder / "owl.png"});
}

}  // namespace
}  // namespace marrowlace::files
