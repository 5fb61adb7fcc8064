import { garmentSaveRequest } from "../../document/garment/index";
import { withoutTimelapseJournal } from "../../document/index";
import type { ManagerCore } from "./core";
import { flushRecorders } from "./timelapse";

/** The archive bytes of a tab for sharing and support reports (no fresh thumbnail, no time-lapse journal). */
export async function chartBytes(core: ManagerCore, id: string, withAssets: boolean): Promise<Uint8Array | null> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime) return null;
  const thumbnail = runtime.thumbnail ? { thumbnail: runtime.thumbnail } : {};
  if (tab.garment) {
    const { request } = garmentSaveRequest(tab.garment, tab.name, runtime.pieces ?? new Map(), new Date(core.now()), {
      stripTimelapse: true,
      withAssets,
    });
    const first = request.pieces[0] as { pattern: typeof tab.doc.pattern };
    return (await core.deps.serializer.serialize({ pattern: first.pattern, garment: request, ...thumbnail })).bytes;
  }
  const extraEntries = withoutTimelapseJournal(runtime.extraEntries);
  const assets = withAssets ? new Map(runtime.assets) : new Map<string, Uint8Array>();
  return (await core.deps.serializer.serialize({ pattern: tab.doc.pattern, assets, extraEntries, ...thumbnail })).bytes;
}

/** Copies of a single chart's assets and extra entries; null for garments. */
export function chartFiles(core: ManagerCore, id: string) {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab || tab.garment || !runtime) return null;
  flushRecorders(runtime);
  return { assets: new Map(runtime.assets), extraEntries: new Map(runtime.extraEntries) };
}
