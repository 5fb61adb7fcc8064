import * as z from "zod/mini";
import type { CommandTransport } from "../../../base/services/transport";
import type { UpdaterGroup } from "../../../base/services/types";
import { EVENTS } from "./native";

const metadataSchema = z.object({
  rid: z.number(),
  version: z.string(),
  body: z.nullish(z.string()),
  date: z.nullish(z.string()),
});

const downloadEventSchema = z.discriminatedUnion("event", [
  z.object({ event: z.literal("Started"), data: z.object({ contentLength: z.nullish(z.number()) }) }),
  z.object({ event: z.literal("Progress"), data: z.object({ chunkLength: z.number() }) }),
  z.object({ event: z.literal("Finished") }),
]);

/** Turns download events into fractions: null while the total is unknown, never above 1. */
export function downloadProgress(report: (fraction: number | null) => void): (payload: unknown) => void {
  let total = 0;
  let received = 0;
  return (payload) => {
    const parsed = downloadEventSchema.safeParse(payload);
    if (!parsed.success) return;
    const e = parsed.data;
    if (e.event === "Started") {
      total = e.data.contentLength ?? 0;
      report(total > 0 ? 0 : null);
    } else if (e.event === "Progress") {
      received += e.data.chunkLength;
      report(total > 0 ? Math.min(1, received / total) : null);
    } else {
      report(1);
    }
  };
}

export function createDesktopUpdater(transport: CommandTransport, relaunch: () => Promise<void>): UpdaterGroup {
  return {
    async check(channel) {
      // Headers travel as [name, value] pairs, applied in order.
      const answer = await transport.invoke("updater/check", {
        headers: channel ? [["x-vq-update-channel", channel]] : [],
      });
      if (answer === null) return null;
      const update = metadataSchema.parse(answer);
      return {
        version: update.version,
        notes: update.body ?? "",
        date: update.date ?? null,
        async install(onProgress, beforeInstall) {
          const stop = await transport.listen(EVENTS.updateDownload, downloadProgress(onProgress));
          let bytesRid: number;
          try {
            bytesRid = z.number().parse(await transport.invoke("updater/download", { rid: update.rid }));
          } finally {
            stop();
          }
          if (beforeInstall && !(await beforeInstall())) return false;
          // Without restartAfterInstall: the installer always starts the program again.
          await transport.invoke("updater/install", { updateRid: update.rid, bytesRid });
          await relaunch();
          return true;
        },
      };
    },
  };
}
