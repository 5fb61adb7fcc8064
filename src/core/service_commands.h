#pragma once
// `license_api_request`: one request to the maker's web service through the
// service channel (service/service_request.h), run as a task. The argument
// `request` is {method, path, body?, bearer?, ifNoneMatch?}; the answer is
// {status, body, etag, retryAfter} for every status, a refusal a
// CommandError of kind "forbidden", "invalid", "offline" or "unavailable".

#include "core/command_table.h"

namespace marrowlace::core {

Reply license_api_request(const CommandCall& call);

}  // namespace marrowlace::core
