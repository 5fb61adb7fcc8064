#pragma once
// The work behind the AI commands on `AiState`: loading a tool's session on
// first use, running one model of a job under cancellation, the job frame
// shared by the job-starting commands, object selection's prepare and mask
// tasks, the outline, upscale and removal tasks, and the release.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ai/ai_models.h"
#include "ai/ai_state.h"
#include "ai/select_input.h"
#include "models/picture_request.h"

namespace marrowlace::ai {

using Bytes = std::vector<std::uint8_t>;

// Where the tools find what they load.
struct AiSetup {
  // The program's resource folder, or why there is none; its `subject`
  // sub-folder holds the runtime, its `ai` sub-folder the models.
  std::function<models::ModelResult<std::filesystem::path>()> resource_folder;
  // The pinned models looked for in the `ai` folder.
  const models::ai::Manifest* models = nullptr;
  RuntimeFrom runtime;
};

// The tool's session, loaded now when it is not yet. The caller holds the
// sessions lock. A remembered failure is answered again without a load; a
// failed load is remembered (an unresolvable resource folder is not). Writes
// "{tool} model loaded in {ms} ms ({threads} threads)" or "{tool}
// unavailable: {message}".
models::ModelResult<const models::Session*> ensure_session(AiState& state, const AiSetup& setup, AiTool tool);

// One model run of the job `ticket`, given the session and the run options a
// cancel ends. Holds the sessions lock throughout; "cancelled" when the job
// is cancelled before the run begins; writes "{tool} ran in {ms} ms".
using ModelRun =
    std::function<models::ModelResult<std::vector<float>>(const models::Session&, const models::RunHandle&)>;
models::ModelResult<std::vector<float>> run_tool(AiState& state, const AiSetup& setup, AiTool tool,
                                                 const models::JobTicket& ticket, const ModelRun& run);

// The frame of a job-starting command after its request was read: ends the
// running AI job, whatever its tool, runs `task` as this job and takes the
// job out of the slot again (unless a newer one replaced it). A task that
// stops by an exception answers kind "failed", `stop_message`.
template <typename T>
models::ModelResult<T> run_ai_job(AiState& state, std::uint32_t job, std::string_view stop_message,
                                  const std::function<models::ModelResult<T>(const models::JobTicket&)>& task);

// `ai_select_prepare`'s task: prepares the picture, runs the encoder and
// keeps its output as the prepared picture, replacing the earlier one; a
// prepare that fails or is cancelled (even after its run) keeps the earlier.
models::ModelResult<Done> prepare_select(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                         const models::JobTicket& ticket);

// The last step of that task: keeps the encoder's output as the prepared
// picture unless the job was cancelled meanwhile ("cancelled", the earlier
// picture stays).
models::ModelResult<Done> keep_prepared(AiState& state, const models::JobTicket& ticket, PreparedPicture picture);

struct MaskRequest {
  std::uint32_t picture;  // the job number of the prepare whose picture is meant
  std::vector<SelectPoint> points;
  std::optional<SelectBox> box;
};

// `ai_select_mask`'s task: the `VQI1` answer of one channel with the
// decoder's score. Waits for the sessions lock behind a running job, then
// holds it and the prepared picture to the end.
models::ModelResult<Bytes> select_mask(AiState& state, const AiSetup& setup, const MaskRequest& request);

// The single-model tasks, each answering `VQI1` with score 0: `ai_outline`'s
// edge-strength mask (1 channel) at the picture's size, `ai_upscale`'s RGBA
// at four times its sides, and `ai_remove_object`'s RGBA at its size. The
// removal request's bytes are the RGBA picture followed by one mask byte a
// pixel; a mask with no byte of 128 or more answers the picture as it came,
// touching no session. A run that succeeded is answered even when a cancel
// came after it.
models::ModelResult<Bytes> outline_picture(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                           const models::JobTicket& ticket);
models::ModelResult<Bytes> upscale_picture(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                           const models::JobTicket& ticket);
models::ModelResult<Bytes> remove_object(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                         const models::JobTicket& ticket);

// Drops every session, the prepared picture and every remembered failure, in
// that order; the job slot is left to the job's own command.
void release_ai(AiState& state);

}  // namespace marrowlace::ai
