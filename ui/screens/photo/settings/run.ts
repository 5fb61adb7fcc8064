// The conversion a preview runs, made from the screen's settings and what
// the steps found in the picture; a made chart keeps what the engine answers it ran.
import {
  projectCraft,
  type ChartSizePlan,
  type ColorCatalog,
  type ConversionResult,
  type EngineRunSettings,
  type KeepDetailsSettings,
  type PortraitSettings,
  type Place,
} from "../../../photo";
import type { Rgb } from "../../../base/vocabulary";
import { detailSent, resolveLineBackground, resolveLineColor } from "./lines";
import { EXACT_COLORS, MAX_COLORS, matchesExactly, outlineInUse, runCrop, type PhotoSettings } from "./state";

/** What a run needs beyond the settings: where the picture lands when letterboxed, and whether a small picture is enlarged first. */
export interface RunPicture {
  readonly place?: Place | null;
  readonly preEnlarge?: boolean;
  /** The picture's distinct colours, which pixel art keeps when there are few enough. */
  readonly distinctColors?: number;
  /** Background removal in effect, and the subject mask it uses (none: by colour); `picked` when Smart Select made the mask. */
  readonly background?: { readonly subjectMaskId: number | null; readonly picked?: boolean } | null;
  /** The colour the removed or cut-away background becomes; none leaves it empty. */
  readonly fill?: Rgb | null;
  /** Lines mode is in effect, with the engine's id of the picture's edge map (0 while there is none). */
  readonly lines?: { readonly edgeMaskId: number } | null;
  /** The yarn shades the colours snap to, when matching to yarn lines. */
  readonly catalog?: ColorCatalog | null;
  /** Keep details is on: the engine's id of the protection, the simplify level and the conversion settings. */
  readonly keep?: { readonly id: number; readonly simplify: number; readonly settings: KeepDetailsSettings } | null;
  /** In portrait mode: the subject mask a softened background goes around, and whether the user painted protection. */
  readonly portrait?: { readonly subjectMaskId: number | null; readonly painted: boolean };
}

/**
 * With "Just one thing", everything but the picked thing is background once
 * the engine holds its mask (`pickedMaskId`, 0 before). Otherwise background
 * removal is in effect when it is on, the picture has nothing see-through
 * already, and it goes by colour or has its subject mask.
 */
export function backgroundInEffect(
  s: PhotoSettings,
  hasTransparency: boolean,
  subjectMaskId: number | null,
  pickedMaskId = 0,
): RunPicture["background"] {
  if (s.smartSelect) return pickedMaskId > 0 ? { subjectMaskId: pickedMaskId, picked: true } : null;
  if (!s.removeBackground || hasTransparency || s.pixelArt) return null;
  if (s.backgroundMethod === "color") return { subjectMaskId: null };
  return subjectMaskId === null ? null : { subjectMaskId };
}

/** What every run takes of the picture: the craft, the size, the turn, the crop and the light. */
function pictureFraming(s: PhotoSettings, plan: ChartSizePlan) {
  return {
    craft: projectCraft(s.project),
    cols: plan.cols,
    rows: plan.rows,
    rotation: s.rotation,
    crop: runCrop(s),
    lasso: outlineInUse(s),
    brightness: s.brightness,
    contrast: s.contrast,
  };
}

/** The conversion a preview runs. */
export function runSettings(s: PhotoSettings, plan: ChartSizePlan, picture: RunPicture = {}): EngineRunSettings {
  if (picture.lines) return linesRunSettings(s, plan, picture.lines.edgeMaskId, picture.background);
  return {
    ...pictureFraming(s, plan),
    maxColors: matchesExactly(s, picture.distinctColors ?? Infinity) ? EXACT_COLORS : Math.min(s.colors, MAX_COLORS),
    mode: s.pixelArt ? "pixelArt" : "photo",
    dither: s.dither && !s.pixelArt,
    ditherStrength: s.ditherStrength / 100,
    removeBackground: Boolean(picture.background),
    backgroundTolerance: s.backgroundTolerance,
    ...(picture.background && {
      backgroundMethod: picture.background.subjectMaskId === null ? "color" : "subject",
      subjectMaskId: picture.background.subjectMaskId,
      ...(picture.background.picked && { picked: true }),
    }),
    ...(picture.fill && { backgroundFill: picture.fill }),
    cleanup: s.tidy && !s.pixelArt ? s.tidySize : 0,
    ...(picture.keep &&
      !s.pixelArt && {
        keepDetailsId: picture.keep.id,
        // With the background gone there is nothing around the details to simplify; a portrait smooths instead.
        keepSimplify: picture.background || s.portrait ? 0 : picture.keep.simplify,
        keepSettings: picture.keep.settings,
      }),
    preEnlarge: !s.pixelArt && (picture.preEnlarge ?? true),
    ...(picture.place && { fit: s.fit, ...(s.fit === "keep" && { place: picture.place }) }),
    ...(picture.catalog && { catalog: picture.catalog }),
    ...(s.portrait && {
      portrait: portraitRun(s, picture.portrait ?? { subjectMaskId: null, painted: false }),
    }),
  };
}

/**
 * What a portrait run asks for: the detail, the fallback protection while
 * the user has painted nothing, the softened background around the subject
 * mask, the changed stitches while they are shown, and the direct
 * conversion to compare with on the Prepare and Preview steps.
 */
export function portraitRun(
  s: PhotoSettings,
  { subjectMaskId, painted }: { readonly subjectMaskId: number | null; readonly painted: boolean },
): PortraitSettings | null {
  const p = s.portrait;
  if (!p) return null;
  const soften = p.background === "soften";
  return {
    detail: p.detail,
    fallbackProtection: !painted,
    softenBackground: soften,
    ...(soften && subjectMaskId !== null && { subjectMaskId }),
    showChanged: p.showChanged && s.step === "preview",
    compare: s.step === "prepare" || s.step === "preview",
  };
}

/**
 * A line drawing: two colours at most, the line colour and the one behind;
 * the picked thing (if any) is the subject whose lines are drawn. Nothing is
 * placed, enlarged first or tidied.
 */
function linesRunSettings(
  s: PhotoSettings,
  plan: ChartSizePlan,
  edgeMaskId: number,
  background: RunPicture["background"],
): EngineRunSettings {
  const picked = Boolean(background?.picked);
  const { lines } = s;
  return {
    ...pictureFraming(s, plan),
    maxColors: 2,
    mode: "lines",
    dither: false,
    ditherStrength: 1,
    removeBackground: picked,
    backgroundTolerance: 10,
    ...(picked && { backgroundMethod: "subject", subjectMaskId: background!.subjectMaskId, picked: true }),
    ...(lines.behind === "color" && { backgroundFill: resolveLineBackground(lines.background) }),
    cleanup: 0,
    catalog: null,
    lines: {
      edges: null,
      color: resolveLineColor(lines.color),
      thickness: lines.thickness,
      detail: detailSent(lines.detail),
      cleanTiny: lines.clean,
      closeGaps: lines.gaps,
      subjectEdge: picked && lines.edge,
    },
    edgeMaskId,
  };
}

/**
 * The preview's key: a run is due whenever it changes. A catalogue stands
 * in it by its id (it is made afresh only when its lines change), so a
 * key costs the same with thousands of shades.
 */
export const previewKey = (settings: EngineRunSettings): string =>
  JSON.stringify(settings, (key, value: unknown) =>
    key === "catalog" && value !== null && typeof value === "object" ? (value as ColorCatalog).id : value,
  );

/** A preview that has at least one colour other than a background fill can become a chart. */
export const hasStitches = (chart: ConversionResult): boolean => chart.colors.some((c) => !c.background);

/** What a recommended colour count depends on: a new one is asked for when this changes. */
export function recommendKey(run: EngineRunSettings): string {
  return JSON.stringify([
    run.craft,
    run.brightness,
    run.contrast,
    run.crop,
    run.place,
    run.rotation,
    run.cols,
    run.rows,
    run.mode,
    run.lasso,
  ]);
}
