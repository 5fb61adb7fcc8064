/*
 * Holds the single list of command names from which config/permissions.cpp makes both the allow
 * and deny entries and the program's grants.
 */
#pragma once
// The names of the program's own commands, sorted. The access table grants
// exactly these, and the command dispatcher knows exactly these.

#include <array>
#include <string_view>

namespace marrowlace::config {

// A name added here is granted to the window without any further edit. Raise the size with it: too
// many names fail to compile, while too few leave empty names at the end, which would turn into an
// entry called "allow-". Keep the byte order, in which "_" comes before the small letters, so
// "system_font_bytes" precedes "system_fonts_list".
inline constexpr std::array<std::string_view, 55> kProgramCommands = {
    "account_token_clear",
    "account_token_get",
    "account_token_set",
    "ai_cancel",
    "ai_outline",
    "ai_release",
    "ai_remove_object",
    "ai_select_mask",
    "ai_select_prepare",
    "ai_upscale",
    "canonical_chart_path",
    "charts_folder_info",
    "export_folder_existing",
    "face_release",
    "face_run",
    "fonts_api_get",
    "forget_file_access",
    "license_api_request",
    "listen_available",
    "listen_open_settings",
    "listen_start",
    "listen_stop",
    "ocr_read_text_crop",
    "ocr_release",
    "open_source_notices",
    "pick_charts_folder",
    "pick_export_folder",
    "pick_export_path",
    "platform_info",
    "quit_ack",
    "quit_reply",
    "release_export_folder",
    "remember_file_access",
    "rename_chart",
    "save_export_atomic",
    "save_export_in_folder",
    "save_file_atomic",
    "save_recovery_atomic",
    "service_public_keys",
    "service_signature_check",
    "speech_speak",
    "speech_stop",
    "speech_voices",
    "store_asset_cached",
    "store_asset_cancel",
    "store_asset_discard",
    "store_asset_download",
    "store_asset_promote",
    "subject_cancel",
    "subject_find",
    "subject_release",
    "system_font_bytes",
    "system_fonts_list",
    "take_pending_open_files",
    "voice_model_read",
};

}  // namespace marrowlace::config
