// The photo screen's settings and the rules that turn them into a
// conversion run; a made chart keeps what the engine answers it ran.
import {
  centredCrop,
  defaultPreset,
  isValidLasso,
  lassoCrop,
  planChartSize,
  presetOf,
  projectCellAspect,
  rotateLasso,
  projectCraft,
  projectSizeGroup,
  type ChartSizeChoice,
  type ChartSizePlan,
  type ConversionResult,
  type Crop,
  type EngineRunSettings,
  type KeepDetailsSettings,
  type PhotoFit,
  type PhotoProject,
  type Place,
  type Point,
  type ColorCatalog,
  type PortraitColorDefaults,
  type PortraitSettings,
  portraitColorCount,
} from "../../photo";
import type { Rgb } from "../../base/vocabulary";
import type { SizeUnit } from "../chart-size";
import { WHOLE_CROP, cropPixels, isWholeCrop, PART_CROP } from "./crop";
import { DEFAULT_BACKGROUND_FILL, type BackgroundBecomes } from "./background-fill";
import { YARN_OFF, type YarnState } from "./yarn";
import {
  DEFAULT_LINE_OPTIONS,
  detailSent,
  resolveLineBackground,
  resolveLineColor,
  type ChartKind,
  type LineOptions,
} from "./lines";
import { paneForStep } from "./panes";
import { portraitState, type PortraitState } from "./portrait-state";

export type PhotoStep = "crop" | "prepare" | "size" | "colors" | "preview";
export const PHOTO_STEPS: readonly PhotoStep[] = ["crop", "size", "colors"];
export const PORTRAIT_STEPS: readonly PhotoStep[] = ["crop", "prepare", "size", "colors", "preview"];

/** The most colours the slider offers. */
export const MAX_COLORS = 40;
export const MIN_COLORS = 2;
export const DEFAULT_COLORS = 12;
/** "How similar" starts here and runs from 2 to 30. */
export const DEFAULT_TOLERANCE = 10;

export interface PhotoSettings {
  readonly step: PhotoStep;
  readonly visited: readonly PhotoStep[];
  /** Clockwise quarter turns, 0..3. */
  readonly rotation: number;
  /** Fractions of the turned picture. */
  readonly crop: Crop;
  readonly brightness: number;
  readonly contrast: number;
  readonly project: PhotoProject;
  readonly size: ChartSizeChoice;
  /** How a custom size is typed: in cells or as the finished length. */
  readonly sizeUnit: SizeUnit;
  readonly colors: number;
  /** The slider was moved: a recommendation no longer changes the count. */
  readonly colorsByUser: boolean;
  readonly tidy: boolean;
  readonly tidySize: 1 | 2 | 3;
  readonly dither: boolean;
  /** Percent, 10..100. */
  readonly ditherStrength: number;
  /** The crop keeps the chosen preset's shape ("Keep the {name} shape"). */
  readonly matchShape: boolean;
  /** How the crop fills a chart of another shape. */
  readonly fit: PhotoFit;
  /** "Match every pixel exactly": one cell for each pixel (or block of pixels) of pixel art. */
  readonly pixelArt: boolean;
  /** The pixel-art suggestion was closed; it stays closed while the screen is open. */
  readonly pixelArtDismissed: boolean;
  /** The crop is a freehand outline rather than the frame. */
  readonly freehand: boolean;
  /** The closed outline, in fractions of the turned picture; null until one is closed. */
  readonly lasso: readonly Point[] | null;
  /** "Remove the background", by finding the subject or by the colour around the edges. */
  readonly removeBackground: boolean;
  readonly backgroundMethod: "subject" | "color";
  /** "How similar": how far from the edges' colour still counts as background, 2..30. */
  readonly backgroundTolerance: number;
  /** Subject finding failed, so removal went over to colour: the screen says so while removal is on. */
  readonly subjectFallback: boolean;
  /** "The background becomes": nothing, or a fill colour. */
  readonly backgroundBecomes: BackgroundBecomes;
  readonly fillId: string;
  readonly customFill: string;
  /** "Just one thing": the picked thing alone becomes the chart. */
  readonly smartSelect: boolean;
  /** The crop around the picked thing (fractions of the turned picture); null while nothing is picked. */
  readonly pickCrop: Crop | null;
  /** A full-colour chart or a line drawing (where line drawing is offered). */
  readonly chartKind: ChartKind;
  readonly lines: LineOptions;
  /** The line colours behind "More" are shown. */
  readonly moreLineColors: boolean;
  /** Line drawing was chosen but could not find lines here; shown until a kind is chosen again. */
  readonly linesUnavailable: boolean;
  /** "Match to real yarn" and the chosen yarn lines. */
  readonly yarn: YarnState;
  /** Portrait mode's own state; null on the plain photo screen. */
  readonly portrait: PortraitState | null;
}

/**
 * The settings a newly opened source starts with. `designColors`, the
 * colour count an embroidery design is sewn in, is the starting count and
 * stands as the user's own, so a recommendation does not replace it.
 */
export function initialSettings(
  project: PhotoProject,
  size?: ChartSizeChoice,
  designColors?: number,
  subjectOffered = true,
  portrait?: PortraitColorDefaults,
): PhotoSettings {
  return {
    step: "crop",
    visited: ["crop"],
    rotation: 0,
    crop: WHOLE_CROP,
    brightness: 0,
    contrast: 0,
    project,
    size: size ?? { kind: "preset", id: defaultPreset(projectSizeGroup(project)).id },
    sizeUnit: "count",
    colors: designColors ?? (portrait ? portraitColorCount(portrait, project.kindId) : DEFAULT_COLORS),
    colorsByUser: designColors !== undefined,
    tidy: true,
    tidySize: 1,
    dither: false,
    ditherStrength: 100,
    matchShape: false,
    fit: "keep",
    pixelArt: false,
    pixelArtDismissed: false,
    freehand: false,
    lasso: null,
    removeBackground: false,
    backgroundMethod: subjectOffered ? "subject" : "color",
    backgroundTolerance: DEFAULT_TOLERANCE,
    subjectFallback: false,
    ...DEFAULT_BACKGROUND_FILL,
    smartSelect: false,
    pickCrop: null,
    chartKind: "full",
    lines: DEFAULT_LINE_OPTIONS,
    moreLineColors: false,
    linesUnavailable: false,
    yarn: YARN_OFF,
    portrait: portrait ? portraitState(portrait) : null,
  };
}

/** Shows a step; every step shown can be gone back to through the stepper. */
export function goToStep(s: PhotoSettings, step: PhotoStep): PhotoSettings {
  const visited = s.visited.includes(step) ? s.visited : [...s.visited, step];
  // A portrait shows one pane: the step's own whenever the step changes.
  const portrait = s.portrait && step !== s.step ? { ...s.portrait, pane: paneForStep(step) } : s.portrait;
  return { ...s, step, visited, portrait };
}

/** The screen's steps in Next order. */
export const stepsOf = (s: Pick<PhotoSettings, "portrait">): readonly PhotoStep[] =>
  s.portrait ? PORTRAIT_STEPS : PHOTO_STEPS;

/** The step after the current one; none on the last. */
export const nextStep = (s: Pick<PhotoSettings, "step" | "portrait">): PhotoStep | undefined =>
  stepsOf(s)[stepsOf(s).indexOf(s.step) + 1];

/**
 * "Rotate 90°": a quarter turn clockwise, after which the whole turned
 * picture is used, or, while the crop keeps the chart's shape, the largest
 * centred crop of that shape in it. `width` and `height` are the picture's
 * before any turn.
 */
export function rotated(s: PhotoSettings, width: number, height: number): PhotoSettings {
  const turned = { ...s, rotation: (s.rotation + 1) % 4, lasso: s.lasso && rotateLasso(s.lasso, 1) };
  const size = turnedSize(turned.rotation, width, height);
  return { ...turned, crop: shapeLocked(s) ? shapeCrop(s, size.width, size.height) : WHOLE_CROP };
}

export type CropChoice = "all" | "part" | "thing";
export const cropChoice = (s: PhotoSettings): CropChoice =>
  s.smartSelect ? "thing" : isWholeCrop(s.crop) && !s.matchShape && !s.freehand ? "all" : "part";

/**
 * "All of it", "Just part of it" (the centred crop of a preset's shape,
 * else a frame inside the picture's edges) or "Just one thing" (the picked
 * thing's crop); each lets go of the preset's shape and of freehand, and a
 * free custom size becomes one linked to the picture's shape. `width` and
 * `height` are the picture's after the turn.
 */
export function chooseCrop(s: PhotoSettings, choice: CropChoice, width: number, height: number): PhotoSettings {
  const size: ChartSizeChoice =
    s.size.kind === "custom" && s.size.free ? { kind: "custom", cols: s.size.cols } : s.size;
  const linked = { ...s, size, matchShape: false, freehand: false, smartSelect: choice === "thing" };
  if (choice === "thing") return linked;
  if (choice === "all") return { ...linked, crop: WHOLE_CROP };
  const shaped = shapeCrop(linked, width, height);
  return { ...linked, crop: isWholeCrop(shaped) ? PART_CROP : shaped };
}

/** The colour slider: the count clamped to its range, marked as the user's own. */
export const withColors = (s: PhotoSettings, colors: number): PhotoSettings => ({
  ...s,
  colors: Math.min(MAX_COLORS, Math.max(MIN_COLORS, Math.round(colors))),
  colorsByUser: true,
});

/**
 * Pixel art on: every pixel matched, so the whole picture, no kept shape
 * and no blending; off: back to sampling the picture.
 */
export function withPixelArt(s: PhotoSettings, on: boolean): PhotoSettings {
  return on
    ? { ...s, pixelArt: true, matchShape: false, freehand: false, smartSelect: false, dither: false, crop: WHOLE_CROP }
    : { ...s, pixelArt: false };
}

/** The most colours pixel art is matched in exactly; a picture with more is reduced like a photograph. */
export const EXACT_COLORS = 256;

/** Pixel art whose colours can all be kept: the run asks for every one of them. */
export const matchesExactly = (s: PhotoSettings, distinctColors: number): boolean =>
  s.pixelArt && distinctColors <= EXACT_COLORS;

/** A recommended count from a preview run: taken unless the user has set the count or pixel art is matched. */
export function withRecommendation(s: PhotoSettings, recommended: number | undefined): PhotoSettings {
  if (recommended === undefined || s.colorsByUser || s.pixelArt) return s;
  const colors = Math.min(MAX_COLORS, Math.max(MIN_COLORS, Math.round(recommended)));
  return colors === s.colors ? s : { ...s, colors };
}

/** Picture size before the turn: the turn swaps width and height on odd quarter turns. */
export function turnedSize(rotation: number, width: number, height: number): { width: number; height: number } {
  return rotation % 2 === 1 ? { width: height, height: width } : { width, height };
}

/**
 * The chart's columns and rows for the settings and a picture of that size
 * (before the turn); pixel art drawn in blocks of `pixelScale` pixels gets
 * one cell a block.
 */
export function planFor(s: PhotoSettings, width: number, height: number, pixelScale = 1): ChartSizePlan {
  const turned = turnedSize(s.rotation, width, height);
  return planChartSize({
    project: s.project,
    size: s.size,
    shapeLocked: shapeLocked(s),
    imageW: turned.width,
    imageH: turned.height,
    crop: cropPixels(runCrop(s), turned.width, turned.height),
    pixelArt: s.pixelArt,
    pixelScale,
  });
}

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

/** Choosing a chart kind clears the note that line drawing was not available. */
export const withChartKind = (s: PhotoSettings, chartKind: ChartKind): PhotoSettings => ({
  ...s,
  chartKind,
  linesUnavailable: false,
});

/** The lines could not be found: back to full colour, saying so. */
export const linesFellBack = (s: PhotoSettings): PhotoSettings =>
  s.chartKind === "lines" ? { ...s, chartKind: "full", linesUnavailable: true } : s;

/** The chart is a line drawing: chosen where line drawing is offered, and not pixel art. */
export const linesInEffect = (s: PhotoSettings, offered: boolean): boolean =>
  offered && s.chartKind === "lines" && !s.pixelArt;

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

// The chart's own shape and the freehand outline, which the run and the turn
// read; the screens that change them are in shape.ts and freehand.ts.

/** The crop can keep the chart's shape only while one of the presets is chosen, and never in pixel art. */
export const canMatchShape = (s: PhotoSettings): boolean => s.size.kind === "preset" && !s.pixelArt;

/** The chart's size is the preset's own and the crop follows its shape. */
export const shapeLocked = (s: PhotoSettings): boolean => s.matchShape && canMatchShape(s);

/**
 * The chart's finished width over its height when the chart has a shape of
 * its own: a preset's, or a custom size typed both ways; null when the
 * chart follows the picture.
 */
export function chartShape(s: PhotoSettings): number | null {
  const { size } = s;
  if (size.kind === "preset") {
    const preset = presetOf(s.project, size.id) ?? defaultPreset(projectSizeGroup(s.project));
    return preset.widthIn / preset.heightIn;
  }
  if (size.free && size.rows !== undefined && size.rows > 0)
    return (size.cols * projectCellAspect(s.project)) / size.rows;
  return null;
}

/** The largest centred crop of the chart's shape in a picture of that size (after the turn); the whole picture when the chart has no shape. */
export function shapeCrop(s: PhotoSettings, width: number, height: number): Crop {
  const shape = chartShape(s);
  return shape === null ? WHOLE_CROP : centredCrop(width, height, shape);
}

/** The outline in use: the closed outline while freehand is on and it is valid; null otherwise. */
export function outlineInUse(s: PhotoSettings): readonly Point[] | null {
  return s.freehand && isValidLasso(s.lasso) ? s.lasso : null;
}

/**
 * The crop a run uses: around the picked thing (the whole picture until one
 * is picked), around a valid outline, the whole picture while one is being
 * drawn, else the frame.
 */
export function runCrop(s: PhotoSettings): Crop {
  if (s.smartSelect) return s.pickCrop ?? WHOLE_CROP;
  if (!s.freehand) return s.crop;
  const outline = outlineInUse(s);
  return outline ? lassoCrop(outline) : WHOLE_CROP;
}
