/*
 * Checks run from the cheapest to the dearest: the folder, the read, the length, then the digest.
 * The first that fails decides the Fault, so a caller sees one reason and no bytes.
 */
#include "voice_model/voice_model.h"

#include <cerrno>

#include "models/runtime/pinned_file.h"

namespace marrowlace::voice_model {

std::string_view fault_text(Fault fault) {
  switch (fault) {
    case Fault::missing:
      return "missing";
    case Fault::damaged:
      return "damaged";
    case Fault::failed:
      return "failed";
  }
  // Reached only by a value outside the enum; the switch covers the three named ones.
  return "failed";
}

Result<Bytes, Fault> read_voice_model(const models::ModelResult<std::filesystem::path>& resources,
                                      const models::voice_model::ModelFile& model, const Digest& digest) {
  if (!resources) return Error<Fault>{Fault::missing, resources.error().message};
  const auto path = resources.value() / "voice" / model.file;
  Bytes bytes;
  // With a pin of 4096 bytes the bound is 4097, so a longer file yields one byte too many and
  // fails the length check.
  if (const int error = models::read_file_bounded(path, model.bytes + 1, bytes); error != 0) {
    if (error == ENOENT || error == ENOTDIR) return Error<Fault>{Fault::missing, model.file + " is missing"};
    return Error<Fault>{Fault::failed, model.file + " could not be read"};
  }
  if (bytes.size() != model.bytes) return Error<Fault>{Fault::damaged, model.file + " has another length"};
  // The pin is written in lower case; any other spelling is no match.
  if (digest(bytes) != model.sha256) return Error<Fault>{Fault::damaged, model.file + " failed its checksum"};
  return bytes;
}

}  // namespace marrowlace::voice_model
