// Saving the time-lapse as an MP4 file: the place is picked first, then the
// video job makes the file, and only a finished file is written (through the
// atomic export write).
import type { FilesGroup } from "../../base/services/types";
import { saveExportFile } from "../../print";
import type { Translate } from "../../shell/text";
import type { VideoJob } from "../../video/jobs";

export interface SaveVideoContext {
  readonly files: Pick<FilesGroup, "inMemory" | "pickExportLocation" | "writeExport">;
  readonly t: Translate;
  /** The name offered, without its extension. */
  readonly suggestedName: string;
  /** Where the dialog starts. */
  readonly defaultFolder?: string | undefined;
}

export type SaveVideoOutcome =
  | { readonly kind: "saved"; readonly path: string; readonly bytes: number }
  | { readonly kind: "dismissed" }
  | { readonly kind: "cancelled" }
  | { readonly kind: "unavailable" }
  | { readonly kind: "failed"; readonly error: unknown };

/**
 * Asks where to save, then runs the job `start` makes (handing it to
 * `onJob` so that it can be stopped) and writes its bytes. A refused or
 * failed pick ends quietly and starts nothing.
 */
export async function saveVideo(
  ctx: SaveVideoContext,
  start: () => VideoJob,
  onJob: (job: VideoJob) => void,
): Promise<SaveVideoOutcome> {
  const { files, t } = ctx;
  let bytes = 0;
  try {
    const path = await saveExportFile(
      {
        files: { ...files, pickExportLocation: (options) => files.pickExportLocation(options).catch(() => null) },
        title: t("video.save").replace(/…$/, ""),
        suggestedName: `${ctx.suggestedName}.mp4`,
        filterName: t("video.fileFilter"),
        ...(ctx.defaultFolder ? { defaultFolder: ctx.defaultFolder } : {}),
      },
      "mp4",
      async () => {
        const job = start();
        onJob(job);
        const file = await job.promise;
        bytes = file.byteLength;
        return file;
      },
    );
    return path ? { kind: "saved", path, bytes } : { kind: "dismissed" };
  } catch (error) {
    const name = error instanceof Error ? error.name : "";
    if (name === "EncodeCancelled") return { kind: "cancelled" };
    if (name === "EncoderUnavailable") return { kind: "unavailable" };
    return { kind: "failed", error };
  }
}
