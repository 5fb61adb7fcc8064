import { useMemo } from "react";
import { backgroundKey, serializeChart, type Pattern } from "../../document";
import { webFontId } from "../../fonts";
import { renderChartThumbnail } from "../../render/picture/thumbnail";
import { useCore, useDocuments, useSettings } from "../../shell/core";
import { loadLetteringFonts } from "./compute";
import { OtherSizesView } from "./OtherSizesView";
import { readMultiSizeSettings } from "./settings";

/** A chart file's bytes with its thumbnail drawn afresh. */
const encodeChartFile = async (pattern: Pattern): Promise<Uint8Array> =>
  (await serializeChart({ pattern, renderThumbnail: true }, { renderThumbnail: renderChartThumbnail })).bytes;

/**
 * The Make other sizes dialog over the active chart: the remote `multiSize`
 * settings, the chart's lettering fonts through the application's font
 * loader (the first category of each downloaded family kept for its
 * readable rows), and the chart file's folder as where the folder dialog
 * opens.
 */
export function OtherSizesDialog({ onClose }: { readonly onClose: () => void }) {
  const core = useCore();
  useDocuments();
  const { editor, mode } = useSettings();
  const tab = core.documents.activeChart;
  const pattern = tab?.doc?.pattern ?? null;
  const { flags } = core.remoteConfig.config;
  const settings = useMemo(() => readMultiSizeSettings(flags.multiSize), [flags.multiSize]);
  const { files } = core.services;
  const categories = useMemo(() => new Map<string, string>(), []);
  const chart = useMemo(
    () =>
      pattern && tab ? { pattern, name: tab.name, path: tab.path ?? null, background: backgroundKey(pattern) } : null,
    [pattern, tab?.name, tab?.path], // eslint-disable-line react-hooks/exhaustive-deps -- the tab's fields, not the tab
  );
  const readable = flags.lettering.readableRowsByCategory as Readonly<Record<string, number>>;
  return (
    <OtherSizesView
      key={tab?.id ?? "none"}
      chart={chart}
      settings={settings}
      metric={editor.units === "metric"}
      advanced={mode.value === "advanced"}
      loadFonts={async (of) => {
        const lettering = await core.lettering.load();
        for (const record of lettering.downloads?.cachedDownloaded() ?? [])
          categories.set(webFontId(record.familyId), record.categories[0] ?? "other");
        return loadLetteringFonts(of, (id) => lettering.fonts.load(id));
      }}
      downloadedMin={(id) => readable[categories.get(id) ?? "other"] ?? readable.other ?? null}
      files={files}
      encode={encodeChartFile}
      dirname={(path) => files.dirname(path)}
      basename={(path) => files.basename(path)}
      openChart={(path) => void core.documents.openPath(path)}
      log={core.log}
      t={core.t}
      onClose={onClose}
    />
  );
}
