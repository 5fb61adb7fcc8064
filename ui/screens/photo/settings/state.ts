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
  projectSizeGroup,
  type ChartSizeChoice,
  type ChartSizePlan,
  type Crop,
  type PhotoFit,
  type PhotoProject,
  type Point,
  type PortraitColorDefaults,
  portraitColorCount,
} from "../../../photo";
import type { SizeUnit } from "../../chart-size";
import { WHOLE_CROP, cropPixels } from "./crop";
import { DEFAULT_BACKGROUND_FILL, type BackgroundBecomes } from "./background-fill";
import { YARN_OFF, type YarnState } from "./yarn-state";
import { DEFAULT_LINE_OPTIONS, type ChartKind, type LineOptions } from "./lines";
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
