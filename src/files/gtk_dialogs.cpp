#include "files/gtk_dialogs.h"

#include <gtk/gtk.h>

#include <condition_variable>
#include <mutex>

namespace marrowlace::files {

namespace {

// Reads the user's answer off the chooser, on the main thread, before the
// dialog goes.
using ReadAnswer = std::function<void(GtkFileChooser*, int response)>;

// One dialog from its creation on the main loop to the user's answer.
struct DialogRun {
  std::function<GtkFileChooserNative*()> create;
  ReadAnswer read;
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
};

DialogAnswer answer_of(GtkFileChooser* chooser, int response) {
  if (response != GTK_RESPONSE_ACCEPT) return {};
  GFile* file = gtk_file_chooser_get_file(chooser);
  if (!file) return {};
  DialogAnswer answer{DialogAnswer::Kind::notAPath, {}};
  if (char* path = g_file_get_path(file)) {
    answer = {DialogAnswer::Kind::path, path};
    g_free(path);
  }
  g_object_unref(file);
  return answer;
}

// The waiting thread has its answer before the dialog is torn down; `run`
// may be gone once it is told.
void on_response(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* run = static_cast<DialogRun*>(data);
  run->read(GTK_FILE_CHOOSER(dialog), response);
  {
    std::lock_guard guard(run->mutex);
    run->done = true;
    run->answered.notify_one();
  }
  g_object_unref(dialog);
}

// A GTK button activated by a key or by code shows itself pressed and
// answers only when the key is released or, failing that, 250 ms later; the
// file chooser activates its accept button that way, twice for a path typed
// and entered. The release is given to the button as soon as the loop is
// free, so the chooser answers when the user does. Not in the activation
// itself: the chooser may be in the middle of its own work there, and the
// answer tears it down.
gboolean release_now(gpointer data) {
  auto* button = GTK_WIDGET(data);
  if (gtk_widget_get_realized(button)) {
    GdkEvent* release = gdk_event_new(GDK_KEY_RELEASE);
    release->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(button)));
    release->key.send_event = TRUE;
    release->key.time = GDK_CURRENT_TIME;
    release->key.keyval = GDK_KEY_Return;
    gdk_event_set_device(release, gdk_seat_get_keyboard(gdk_display_get_default_seat(gtk_widget_get_display(button))));
    gtk_widget_event(button, release);
    gdk_event_free(release);
  }
  return G_SOURCE_REMOVE;
}

void release_on_activation(GtkButton* button, gpointer) {
  g_idle_add_full(G_PRIORITY_HIGH, release_now, g_object_ref(button), g_object_unref);
}

// The chooser a native dialog shows in this process (none when a portal shows
// it) gets its accept button released on activation. A main-loop callback,
// for a dialog run in a nested loop.
gboolean answer_activation_at_once(gpointer = nullptr) {
  static constexpr char kHooked[] = "marrowlace-released-on-activation";
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    if (!GTK_IS_FILE_CHOOSER_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
    GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(item->data), GTK_RESPONSE_ACCEPT);
    if (!GTK_IS_BUTTON(accept) || g_object_get_data(G_OBJECT(accept), kHooked)) continue;
    g_object_set_data(G_OBJECT(accept), kHooked, accept);
    g_signal_connect_after(accept, "activate", G_CALLBACK(release_on_activation), nullptr);
  }
  g_list_free(windows);
  return G_SOURCE_REMOVE;
}

gboolean show_on_main_loop(gpointer data) {
  auto* run = static_cast<DialogRun*>(data);
  GtkFileChooserNative* dialog = run->create();
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), run);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  answer_activation_at_once();
  return G_SOURCE_REMOVE;
}

// On the main thread itself the dialog runs in a nested loop; from any other
// thread it is handed to the main loop and this thread waits.
void run_dialog(std::function<GtkFileChooserNative*()> create, ReadAnswer read) {
  if (g_main_context_is_owner(g_main_context_default())) {
    GtkFileChooserNative* dialog = create();
    // Runs in the dialog's own loop, once it is shown.
    g_idle_add(answer_activation_at_once, nullptr);
    const int response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
    read(GTK_FILE_CHOOSER(dialog), response);
    g_object_unref(dialog);
    return;
  }
  DialogRun run;
  run.create = std::move(create);
  run.read = std::move(read);
  // Always as a source of the main loop: invoking it on the default context
  // would run it right here, off the main thread, whenever the main thread
  // happened not to hold its context (between iterations of its own).
  g_idle_add_full(G_PRIORITY_DEFAULT, show_on_main_loop, &run, nullptr);
  std::unique_lock lock(run.mutex);
  run.answered.wait(lock, [&] { return run.done; });
}

DialogAnswer run_single(std::function<GtkFileChooserNative*()> create) {
  DialogAnswer answer;
  run_dialog(std::move(create), [&](GtkFileChooser* chooser, int response) { answer = answer_of(chooser, response); });
  return answer;
}

// GTK's patterns are case-sensitive: "png" becomes "*.[pP][nN][gG]".
// "*" stands for every file, with or without an extension.
std::string any_case_pattern(const std::string& extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void start_in(GtkFileChooser* chooser, const std::optional<std::filesystem::path>& folder) {
  if (folder) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileTypeFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, any_case_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

}  // namespace

GtkDialogs::GtkDialogs()
    : parent_([]() -> GtkWindow* {
        GApplication* application = g_application_get_default();
        return GTK_IS_APPLICATION(application) ? gtk_application_get_active_window(GTK_APPLICATION(application))
                                               : nullptr;
      }) {}

DialogAnswer GtkDialogs::save_file(const SaveDialogOptions& options) {
  return run_single([this, &options] {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(options.title.c_str(), parent_ ? parent_() : nullptr,
                                                               GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filters(chooser, options.filters);
    start_in(chooser, options.start_folder);
    if (!options.suggested_name.empty()) gtk_file_chooser_set_current_name(chooser, options.suggested_name.c_str());
    return dialog;
  });
}

DialogAnswer GtkDialogs::pick_folder(const FolderDialogOptions& options) {
  return run_single([this, &options] {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(options.title.c_str(), parent_ ? parent_() : nullptr,
                                    GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    start_in(GTK_FILE_CHOOSER(dialog), options.start_folder);
    return dialog;
  });
}

std::vector<std::filesystem::path> GtkDialogs::open(const OpenDialogOptions& options) {
  std::vector<std::filesystem::path> picked;
  const auto create = [this, &options] {
    const auto action = options.folders ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(options.title.c_str(), parent_ ? parent_() : nullptr, action, "_Open", "_Cancel");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, options.multiple);
    if (!options.folders) add_filters(chooser, options.filters);
    start_in(chooser, options.start_folder);
    return dialog;
  };
  run_dialog(create, [&](GtkFileChooser* chooser, int response) {
    if (response != GTK_RESPONSE_ACCEPT) return;
    GSList* files = gtk_file_chooser_get_files(chooser);
    for (GSList* item = files; item; item = item->next) {
      if (char* path = g_file_get_path(G_FILE(item->data))) {
        picked.emplace_back(path);
        g_free(path);
      }
    }
    g_slist_free_full(files, g_object_unref);
  });
  return picked;
}

}  // namespace marrowlace::files
