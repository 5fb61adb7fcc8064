import {
  BACKSTITCH_KEY,
  FRACTIONAL_KEY,
  decodeBackstitch,
  decodeFractional,
  isPseudoLayerVisible,
  noStitchOf,
  type BackstitchLines,
  type FractionalStitches,
  type PaletteEntry,
  type Pattern,
} from "../../document";
import type { BackstitchView, FractionalView, RenderSource } from "../../render";

/** A decoded feature record, kept until the raw stored value changes (compared by identity). */
class DecodedRecord<T> {
  private raw: unknown = Symbol("none");
  private value: T | undefined;

  constructor(private readonly decode: (raw: unknown, pattern: Pattern) => T) {}

  of(pattern: Pattern, key: string): T {
    const raw = pattern.extensions[key];
    if (raw !== this.raw || this.value === undefined) {
      this.raw = raw;
      this.value = this.decode(raw, pattern);
    }
    return this.value;
  }
}

/**
 * Live read-only views of the chart's part stitches and backstitch for the
 * renderer: each delegates to the decoded record, or to nothing while the
 * record's layer is hidden.
 */
export class FeatureViews {
  private readonly fractionalRecord = new DecodedRecord<FractionalStitches>((raw, p) =>
    decodeFractional(raw, p.grid.cols, p.grid.rows),
  );
  private readonly backstitchRecord = new DecodedRecord<BackstitchLines>((raw, p) =>
    decodeBackstitch(raw, p.grid.cols, p.grid.rows),
  );
  readonly fractional: FractionalView;
  readonly backstitch: BackstitchView;

  constructor(pattern: () => Pattern) {
    const fractional = (): FractionalStitches | undefined => {
      const p = pattern();
      return isPseudoLayerVisible(p, "fractional") ? this.fractionalRecord.of(p, FRACTIONAL_KEY) : undefined;
    };
    const backstitch = (): BackstitchLines | undefined => {
      const p = pattern();
      return isPseudoLayerVisible(p, "backstitch") ? this.backstitchRecord.of(p, BACKSTITCH_KEY) : undefined;
    };
    this.fractional = {
      get size() {
        return fractional()?.size ?? 0;
      },
      get: (index) => fractional()?.get(index),
      entries: () => fractional()?.entries() ?? [],
    };
    this.backstitch = {
      get size() {
        return backstitch()?.size ?? 0;
      },
      lines: () => backstitch()?.lines() ?? [],
    };
  }
}

export interface SourceInputs {
  readonly pattern: Pattern;
  readonly views: FeatureViews;
  /** Cells a chart tool previews in place of the chart's own. */
  readonly previewCells: Uint16Array | null;
  /** The palette drawn: a preview's own or the chart's, as the colour-vision lens shows it. */
  readonly palette: readonly PaletteEntry[];
}

/** What the renderer draws for the chart. */
export function sourceOf(input: SourceInputs): RenderSource {
  const { pattern } = input;
  const source: RenderSource = {
    grid: { ...pattern.grid },
    cells: input.previewCells ?? pattern.cells,
    palette: input.palette,
    craft: pattern.craft,
    ...(pattern.gauge ? { gauge: pattern.gauge } : {}),
    ...(pattern.fabric ? { fabric: pattern.fabric } : {}),
    fractional: input.views.fractional,
    backstitch: input.views.backstitch,
    instructions: pattern.instructions.rowStitch ? { rowStitch: pattern.instructions.rowStitch } : {},
  };
  Object.defineProperty(source, "noStitch", { enumerable: true, get: () => noStitchOf(pattern) ?? null });
  return source;
}
