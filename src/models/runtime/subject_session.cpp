/*
 * Turns a manifest entry and a folder into a ready session, returning the first error met
 * unchanged. The entry's tensor names, input size and scaling are copied beside the session, so
 * whoever runs the model later does not need the entry.
 */
#include "models/runtime/subject_session.h"

#include "models/runtime/pinned_file.h"

namespace marrowlace::models {

ModelResult<SubjectModel> create_subject_session(const std::filesystem::path& subject_folder,
                                                 const subject::ModelEntry& entry, int intra_threads,
                                                 const EnsureRuntime& runtime_ready) {
  auto bytes = read_pinned_model(subject_folder / entry.file, entry.sha256, kSubjectModelCap);
  if (!bytes) return bytes.error();
  auto runtime = runtime_ready();
  if (!runtime) return runtime.error();
  auto session = create_session(*runtime.value(), bytes.value(), intra_threads);
  if (!session) return session.error();
  return SubjectModel{std::move(session).value(), entry.input, entry.output, entry.input_size, entry.scaling};
}

}  // namespace marrowlace::models
