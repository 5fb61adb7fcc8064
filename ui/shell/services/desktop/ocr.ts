import * as z from "zod/mini";
import type { CommandTransport } from "../../../base/services/transport";
import type { OcrGroup } from "../../../base/services/types";

const answerSchema = z.object({ text: z.string(), confidence: z.number() });

/**
 * Text recognition. Requests are numbered from 1 for the life of the services
 * object; the picture's bytes go as they are, without a copy. Reading is a
 * best-effort help, so every failure answers null.
 */
export function createDesktopOcr(transport: CommandTransport): OcrGroup {
  let nextJob = 1;
  return {
    async readTextCrop(picture) {
      const job = nextJob++;
      const data = picture.data;
      try {
        const answer = await transport.invokeRaw(
          "ocr_read_text_crop",
          new Uint8Array(data.buffer, data.byteOffset, data.byteLength),
          { "x-vq-job": String(job), "x-vq-width": String(picture.width), "x-vq-height": String(picture.height) },
        );
        const parsed = answerSchema.safeParse(answer);
        return parsed.success ? { text: parsed.data.text, confidence: parsed.data.confidence } : null;
      } catch {
        return null;
      }
    },
    async release() {
      try {
        await transport.invoke("ocr_release");
      } catch {
        // nothing loaded, nothing to release
      }
    },
  };
}
