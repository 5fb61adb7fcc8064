#include "models/runtime/subject_session.h"

#include "models/runtime/pinned_file.h"

namespace marrowlace::models {

ModelResult<SubjectModel> create_subject_session(const std::filesystem::path& subject_folder,
                                                 const SubjectModelPin& pin, int intra_threads,
                                                 const EnsureRuntime& ensure_runtime) {
  auto bytes = read_pinned_model(subject_folder / pin.file, pin.sha256, kSubjectModelCap);
  if (!bytes) return bytes.error();
  auto runtime = ensure_runtime();
  if (!runtime) return runtime.error();
  auto session = create_session(*runtime.value(), bytes.value(), intra_threads);
  if (!session) return session.error();
  return SubjectModel{std::move(session).value(), pin.input, pin.output, pin.input_size};
}

}  // namespace marrowlace::models
