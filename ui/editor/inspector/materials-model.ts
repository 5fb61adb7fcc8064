// The chart's materials as the materials panel and the chart panel's "Yarn
// needed" row show them: the model, worked out once per document revision
// and settings, and the texts of its amounts.
import { useMemo, useSyncExternalStore } from "react";
import type { Craft } from "../../base/vocabulary";
import { defaultGaugeByCraft, isBeadOrDrillCraft, type Gauge, type Pattern } from "../../document";
import type { YarnLibrary } from "../../document/yarn-library";
import {
  DEFAULT_STASH_SETTINGS,
  TypicalYardage,
  chartMaterials,
  priceKey,
  readProjectHours,
  yardsToMeters,
  type ChartMaterials,
  type StashEntry,
} from "../../yarn";
import type { PriceSnapshot } from "../../yarn/stores";
import type { Translate } from "../../shell/text";
import { chartTools } from "../chart-tools";
import type { EditorCore } from "../core/core";
import { cellNoun } from "../helpers";
import { canEdit, editBlockedReasonKey } from "../gateway/editability";
import { useDocumentRevision } from "../view-kit/use-store";

/** Opens the materials panel over the other colour, instruction, progress, history and library panels; `focusLine` puts the focus on its yarn-line chooser. */
export function openMaterials(core: EditorCore, focusLine = false): void {
  core.store.set({
    materialsOpen: true,
    materialsFocusLine: focusLine && core.pattern.craft !== "filet",
    colorOpenKey: null,
    replaceFor: null,
    mergeFor: null,
    shadePickFor: null,
    shadePickTarget: null,
    instructionsOpen: false,
    progressOpen: false,
    historyOpen: false,
    libraryOpen: false,
    inspectorOpen: true,
    inspectorHidden: false,
  });
}

const NO_STORE = { subscribe: () => () => undefined, getSnapshot: () => null };

/** The yarn library less the lines the application hides. */
export const materialsLibrary = (core: EditorCore): YarnLibrary => chartTools(core).colorCheck.library;

/** The lines of the library with shades a colour can be matched to. */
export const matchableLines = (library: YarnLibrary) =>
  library.lines.filter((line) => line.matchable.some((shade) => shade.rgb !== undefined));

/** Crafts worked in yarn: every craft but cross stitch, diamond painting and the bead crafts. */
export const usesYarn = (craft: Craft): boolean => craft !== "crossStitch" && !isBeadOrDrillCraft(craft);

/** Why "Use yarn from…" cannot run now, or null when it can. */
export function yarnFromReason(core: EditorCore): string | null {
  if (!canEdit(core)) return editBlockedReasonKey(core);
  if (!usesYarn(core.pattern.craft)) return "materials.useYarnFrom.notYarn";
  if (matchableLines(materialsLibrary(core)).length === 0) return "materials.useYarnFrom.noLines";
  return null;
}

export type MaterialsResult = { readonly model: ChartMaterials } | { readonly failed: true };

/** The price book as the panel sees it: the snapshot, or null in a program without one. */
export function usePrices(core: EditorCore): PriceSnapshot | null {
  const store = core.props.materials?.prices ?? NO_STORE;
  return useSyncExternalStore(store.subscribe, store.getSnapshot);
}

/**
 * The chart's materials with the preferred source, the stash once it has
 * loaded and the prices (when `withStock`; the labour too while `withTime`
 * and the chart has hours and a rate is set) and the library less its
 * hidden lines; worked out again only when the document, the stash, the
 * prices, the source or the settings change. A failure is given as such,
 * never thrown into the view.
 */
export function useChartMaterials(
  core: EditorCore,
  prefer: "typical" | "swatch" | null,
  withStock: boolean,
  withTime = false,
): MaterialsResult {
  const revision = useDocumentRevision(core.doc);
  const services = core.props.materials;
  const store = withStock && services ? services.stash : NO_STORE;
  const snapshot = useSyncExternalStore(store.subscribe, store.getSnapshot);
  const stash: readonly StashEntry[] | null = snapshot?.loaded ? snapshot.entries : null;
  const book = usePrices(core);
  const prices = withStock ? book : null;
  const typical = services?.typicalYardage() ?? TypicalYardage;
  const bitLeftPercent = (services?.stashSettings() ?? DEFAULT_STASH_SETTINGS).bitLeftPercent;
  const library = materialsLibrary(core);
  return useMemo(() => {
    try {
      const hours = readProjectHours(core.pattern);
      const rate = prices?.rate ?? null;
      const model = chartMaterials(core.pattern, {
        prefer,
        typical,
        stash,
        stashSettings: { bitLeftPercent },
        library,
        priceOf: prices ? (entry) => prices.prices.get(priceKey(entry)) : null,
        currency: prices?.currency ?? null,
        labour: withTime && hours !== undefined && rate !== null ? { hours, rate } : null,
      });
      return { model };
    } catch {
      return { failed: true };
    }
    // The pattern changes in place: the revision stands for it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [core, revision, prefer, typical, stash, bitLeftPercent, library, prices, withTime]);
}

const metricOf = (pattern: Pick<Pattern, "units">) => pattern.units === "metric";

/**
 * A length in yards as shown, under an "about" message taking {len}: whole
 * metres on metric charts, else whole yards; below 1 in cross stitch "less
 * than 1 yd" (or m) on its own.
 */
export function aboutLength(
  t: Translate,
  pattern: Pick<Pattern, "units" | "craft">,
  yards: number,
  aboutKey = "materials.about",
): string {
  const metric = metricOf(pattern);
  const value = metric ? yardsToMeters(yards) : yards;
  const unit = t(metric ? "materials.m" : "materials.yd");
  if (pattern.craft === "crossStitch" && value < 1) return t("materials.lessThanOne", { unit });
  return t(aboutKey, { len: t("materials.length", { n: Math.round(value).toLocaleString("en"), unit }) });
}

/** Yards per cell as shown, with two decimals: "0.06 yd a stitch". */
export function perCellText(t: Translate, pattern: Pick<Pattern, "units" | "craft">, yardsPerCell: number): string {
  const metric = metricOf(pattern);
  const value = metric ? yardsToMeters(yardsPerCell) : yardsPerCell;
  return t("materials.perCell", {
    n: value.toFixed(2),
    unit: t(metric ? "materials.m" : "materials.yd"),
    cell: cellNoun(t, pattern.craft),
  });
}

/** The gauge a swatch or extra for tails is written into: the chart's, else one for its fabric or craft. */
export function gaugeToSet(pattern: Pattern): Gauge | undefined {
  if (pattern.gauge) return pattern.gauge;
  if (pattern.craft === "crossStitch") {
    const count = pattern.fabric?.count ?? 14;
    return { stitchesPer4in: count * 4, rowsPer4in: count * 4, cellStitches: 1, cellRows: 1 };
  }
  return defaultGaugeByCraft(pattern.craft);
}

/**
 * The "Yarn needed" value: skeins when every colour has them, else the
 * length, each with ", estimate" for typical figures not all set by hand;
 * else filet's "set by you" or "add a swatch". Null for charts not worked
 * in yarn or thread, and for charts without colours.
 */
export function yarnNeededValue(t: Translate, pattern: Pattern, model: ChartMaterials): string | null {
  if (model.kind !== "yarn" || model.rows.length === 0) return null;
  const typical = model.source?.kind === "typical" || model.source?.kind === "typicalFloss";
  const estimate = typical && model.rows.some((row) => !row.setByYou);
  if (model.rows.every((row) => row.skeins !== undefined)) {
    return t(estimate ? "materials.row.skeinsEstimate" : "materials.row.skeins", { count: model.totalSkeins });
  }
  if (model.totalYards !== null) {
    return aboutLength(
      t,
      pattern,
      model.totalYards,
      estimate ? "materials.row.lengthEstimate" : "materials.row.length",
    );
  }
  return t(pattern.craft === "filet" ? "materials.filetSkeins" : "materials.row.addSwatch");
}
