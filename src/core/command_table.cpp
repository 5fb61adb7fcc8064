/*
 * Holds the fixed list of program commands and finds one by name with a binary search. Each row
 * ties a name to where the command runs and to a body, which gets the environment, the request and
 * its own row and returns the reply. Most bodies come from the command headers; those defined here
 * only forward to a state object. Compile-time checks keep the table in the order and within the
 * name lengths that the search relies on.
 */
#include "core/command_table.h"

#include <algorithm>
#include <array>

#include "ai/ai_state.h"
#include "core/ai_commands.h"
#include "core/command_args.h"
#include "core/face_commands.h"
#include "core/file_commands.h"
#include "core/graphic_pack_commands.h"
#include "core/listen_commands.h"
#include "core/ocr_commands.h"
#include "core/service_commands.h"
#include "core/shell_commands.h"
#include "core/speech_commands.h"
#include "core/store_commands.h"
#include "core/subject_commands.h"
#include "core/system_font_commands.h"
#include "core/voice_model_commands.h"
#include "files/export_grants.h"
#include "files/folder_export.h"
#include "open_files/pending_open_files.h"
#include "subject/subject_state.h"

namespace marrowlace::core {

namespace {

// Cancel with a job number: ends the family's running job when it carries
// that number, else does nothing. The job itself answers "cancelled".
template <typename State>
Reply cancel_job(const CommandCall& call) {
  // A value such as -1 or 4294967296 is rejected here, before any job is touched.
  auto job = take<std::uint32_t>(call.request, "job");
  if (!job) return Reply::reject(job.error().message);
  state_of<State>(call).job.cancel(job.value());
  // Null whether or not the number matched, so the caller learns of a cancellation only from the
  // job's own answer.
  return Reply::json(nullptr);
}

// Everything waiting, once; from then on files arrive as "open-files".
Reply take_pending_open_files(const CommandCall& call) { return Reply::json(state_of<PendingOpenFiles>(call).take()); }

Reply release_export_folder(const CommandCall& call) {
  files::release_export_folder(state_of<ExportFolderGrant>(call));
  return Reply::json(nullptr);
}

constexpr auto M = Runs::main;
constexpr auto T = Runs::task;

// The size must follow the rows: one row too many does not compile, and one too few leaves an
// empty name at the end, which the checks below refuse. Rows go in byte order, where the
// underscore comes before the small letters, so system_font_bytes stands before system_fonts_list.
constexpr std::array<CommandSpec, 59> kTable = {{
    {"account_token_clear", T, account_token_clear},
    {"account_token_get", T, account_token_get},
    {"account_token_set", T, account_token_set},
    {"ai_cancel", M, cancel_job<AiState>},
    {"ai_outline", T, ai_outline},
    {"ai_release", T, ai_release},
    {"ai_remove_object", T, ai_remove_object},
    {"ai_select_mask", T, ai_select_mask},
    {"ai_select_prepare", T, ai_select_prepare},
    {"ai_upscale", T, ai_upscale},
    {"canonical_chart_path", T, canonical_chart_path},
    {"charts_folder_info", M, charts_folder_info},
    {"export_folder_existing", M, export_folder_existing},
    {"face_release", T, face_release},
    {"face_run", T, face_run},
    {"fonts_api_get", T, fonts_api_get},
    {"forget_file_access", M, forget_file_access},
    {"graphic_pack_read", T, graphic_pack_read},
    {"graphic_packs_offered", M, graphic_packs_offered},
    {"license_api_request", T, license_api_request},
    {"listen_available", T, listen_available},
    {"listen_open_settings", M, listen_open_settings},
    {"listen_start", T, listen_start},
    {"listen_stop", T, listen_stop},
    {"ocr_read_text_crop", T, ocr_read_text_crop},
    {"ocr_release", T, ocr_release},
    {"open_source_notices", M, open_source_notices},
    {"pick_charts_folder", T, pick_charts_folder},
    {"pick_export_folder", T, pick_export_folder},
    {"pick_export_path", T, pick_export_path},
    {"platform_info", M, platform_info},
    {"process_identity", M, process_identity},
    {"process_running", M, process_running},
    {"quit_ack", M, quit_ack},
    {"quit_reply", M, quit_reply},
    {"release_export_folder", M, release_export_folder},
    {"remember_file_access", M, remember_file_access},
    {"rename_chart", M, rename_chart},
    {"save_export_atomic", T, save_export_atomic},
    {"save_export_in_folder", T, save_export_in_folder},
    {"save_file_atomic", T, save_file_atomic},
    {"save_recovery_atomic", T, save_recovery_atomic},
    {"service_public_keys", M, service_public_keys},
    {"service_signature_check", T, service_signature_check},
    {"speech_speak", T, speech_speak},
    {"speech_stop", M, speech_stop},
    {"speech_voices", T, speech_voices},
    {"store_asset_cached", T, store_asset_cached},
    {"store_asset_cancel", M, store_asset_cancel},
    {"store_asset_discard", M, store_asset_discard},
    {"store_asset_download", T, store_asset_download},
    {"store_asset_promote", T, store_asset_promote},
    {"subject_cancel", M, cancel_job<SubjectState>},
    {"subject_find", T, subject_find},
    {"subject_release", T, subject_release},
    {"system_font_bytes", T, system_font_bytes},
    {"system_fonts_list", T, system_fonts_list},
    {"take_pending_open_files", M, take_pending_open_files},
    {"voice_model_read", T, voice_model_read},
}};

// The bounds fit the rows exactly: quit_ack has 8 bytes and service_signature_check 23. A name
// outside them does not compile until they are moved.
constexpr std::size_t kShortestName = 8;
constexpr std::size_t kLongestName = 23;

// In an unsorted table the binary search could miss rows that are there.
static_assert(std::ranges::is_sorted(kTable, {}, &CommandSpec::name));
static_assert(std::ranges::all_of(kTable, [](const CommandSpec& c) {
  return c.name.size() >= kShortestName && c.name.size() <= kLongestName;
}));

}  // namespace

// The span views a constant table, so the rows' addresses stay valid for the whole run; the
// dispatcher keeps one inside queued tasks.
std::span<const CommandSpec> command_table() { return kTable; }

const CommandSpec* find_command(std::string_view name) {
  if (name.size() < kShortestName || name.size() > kLongestName) return nullptr;
  // Gives the first row not less than the name, which need not be equal: platform_inf lands on
  // platform_info, and the comparison after it turns that into null.
  const auto* const it = std::ranges::lower_bound(kTable, name, {}, &CommandSpec::name);
  return it != kTable.end() && it->name == name ? &*it : nullptr;
}

}  // namespace marrowlace::core
