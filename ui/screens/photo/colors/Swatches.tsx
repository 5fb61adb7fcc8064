import { useMemo } from "react";
import type { PaletteEntry } from "../../../document";
import { projectCraft, type ConversionResult, type PhotoProject } from "../../../photo";
import { paletteFromConversion } from "../../../photo/import";
import type { Translate } from "../../../shell/text";
import { useCore } from "../../../shell/core";
import "./colors-step.css";

export interface SwatchList {
  /** The chart's colours as the chart's palette will name them, the background fill last. */
  readonly entries: readonly PaletteEntry[];
  /** When the preview has a background fill: its name and how many colours are stitched besides it. */
  readonly background?: { readonly name: string; readonly count: number };
}

/** The preview's colours named as the made chart names them: threads for cross stitch, yarn otherwise. */
export function swatchList(chart: ConversionResult, project: PhotoProject, t: Translate): SwatchList {
  const entries = paletteFromConversion(chart.colors, t, projectCraft(project) === "crossStitch" ? "thread" : "yarn");
  const fill = chart.colors.findIndex((c) => c.background);
  if (fill < 0) return { entries };
  return { entries, background: { name: entries[fill].name, count: chart.colors.length - 1 } };
}

const css = ({ r, g, b }: { r: number; g: number; b: number }) => `rgb(${r} ${g} ${b})`;

/** The preview's colours, each a chip with its name, and the note of the background fill. */
export function Swatches({ chart, project }: { readonly chart: ConversionResult; readonly project: PhotoProject }) {
  const { t } = useCore();
  const list = useMemo(() => swatchList(chart, project, t), [chart, project, t]);
  return (
    <div className="vq-photo__swatches">
      <ul aria-label={t("photo.colors.swatches")}>
        {list.entries.map((entry) => (
          <li key={entry.key} title={entry.name}>
            <span className="vq-photo__chip" style={{ background: css(entry.rgb) }} aria-hidden="true" />
            <span className="vq-photo__swatch-name">{entry.name}</span>
          </li>
        ))}
      </ul>
      {list.background && <p className="vq-photo__note">{t("photo.bg.plusFill", list.background)}</p>}
    </div>
  );
}
