import type { shareSnapshotFor } from "./build";

/**
 * The snapshot builder, loaded when a chart is first sent: it writes the
 * chart's instructions, and nothing on the way to the start screen needs
 * those words.
 */
export const loadShareSnapshot = (): Promise<typeof shareSnapshotFor> =>
  import("./build").then((module) => module.shareSnapshotFor);
