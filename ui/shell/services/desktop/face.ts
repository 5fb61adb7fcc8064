import { toSubjectFinderError } from "../../../base/services/errors";
import { asBytes, type CommandTransport } from "../../../base/services/transport";
import type { FaceGroup } from "../../../base/services/types";
import { decodeFaceAnswer } from "../../../photo/faces/decode";

/** Face detection: the tensors go out as one raw body with the plan in `x-vq-plan`, the answer is decoded here. */
export function createFaceService(transport: CommandTransport): FaceGroup {
  return {
    async find(input, options = {}) {
      const { tensors } = input;
      const body = new Uint8Array(tensors.buffer, tensors.byteOffset, tensors.byteLength);
      try {
        const answer = await transport.invokeRaw("face_run", body, {
          "x-vq-plan": input.runs.map((run) => run.model).join(","),
        });
        return decodeFaceAnswer(input, asBytes(answer, "face_run"), options.minFacePercent ?? 1.5);
      } catch (failure) {
        throw toSubjectFinderError(failure);
      }
    },
    async release() {
      try {
        await transport.invoke("face_release");
      } catch {
        // nothing loaded, nothing to release
      }
    },
  };
}
