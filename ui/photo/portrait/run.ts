/**
 * The portrait branch of a conversion job: the picture prepared on a copy of
 * at most 1,024 pixels (fallback protection, smoothing, a softened
 * background), converted with the portrait colour hooks, and, when asked,
 * the stitches tidying changed and the direct conversion to compare with.
 */
import { PhotoInputError } from "../errors";
import { downscaling } from "../engine/pictures";
import type { ColorCatalog } from "../convert/catalog";
import { convertPicture } from "../convert/convert-picture";
import type { ConversionProgress } from "../convert/progress";
import type { ConversionResult, ConvertedColor } from "../convert/result";
import {
  croppedSettings,
  defaultConversionSettings,
  type ConversionSettings,
  type CroppedSettings,
  type PortraitSettings,
} from "../convert/settings";
import type { PictureMask, RgbaPicture } from "../types";
import { portraitHooks } from "./hooks";
import { fallbackProtecting } from "./protection";
import { preparePortrait } from "./smooth";

/** The longer side of the copy a portrait is processed at. */
export const PORTRAIT_SIDE = 1024;

/**
 * What the branch yields: progress to pass on (only the main conversion's),
 * and the end of each step, where the job gives way to other messages and
 * looks for its cancellation.
 */
export interface PortraitYield {
  readonly progress?: ConversionProgress;
  readonly stepEnd?: true;
}

export type PortraitSteps<T> = Generator<PortraitYield, T, void>;

/** A conversion run without passing its progress on. */
function* quiet<T>(steps: Generator<ConversionProgress, T, void>): PortraitSteps<T> {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    yield {};
  }
}

/** A step-wise routine whose fractions become progress of the picture's preparation. */
function* preparing<T>(steps: Generator<number, T, void>, from: number, to: number): PortraitSteps<T> {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    yield { progress: { stage: "sample", fraction: from + (to - from) * next.value } };
  }
}

const hasSetByte = (mask: PictureMask): boolean => mask.data.some((v) => v >= 128);

/**
 * The portrait branch over the run's prepared source. `settings` are the
 * conversion settings as sent (masks in place), `soften` the subject mask
 * to soften around. Checks the detail before the first yield.
 */
export function portraitConversion(
  source: RgbaPicture,
  settings: ConversionSettings,
  portrait: PortraitSettings,
  soften: PictureMask | null,
): PortraitSteps<ConversionResult> {
  if (!Number.isFinite(portrait.detail)) throw new PhotoInputError("settings", "Invalid portrait detail.");
  return branch(source, croppedSettings(settings), portrait, soften);
}

function* branch(
  source: RgbaPicture,
  settings: CroppedSettings,
  portrait: PortraitSettings,
  soften: PictureMask | null,
): PortraitSteps<ConversionResult> {
  const work = yield* preparing(downscaling(source, PORTRAIT_SIDE), 0, 0.02);
  yield { stepEnd: true };

  let keepDetails = settings.keepDetails ?? null;
  let cleanupProtectedCells = false;
  if (portrait.fallbackProtection !== false && keepDetails && !hasSetByte(keepDetails.mask)) {
    keepDetails = { ...keepDetails, mask: yield* preparing(fallbackProtecting(work), 0.02, 0.03) };
    cleanupProtectedCells = true;
    yield { stepEnd: true };
  }

  const softenMask = portrait.softenBackground ? soften : null;
  const prepared = yield* preparing(
    preparePortrait(work, settings, portrait.detail, keepDetails?.mask ?? null, softenMask),
    0.03,
    0.05,
  );
  yield { stepEnd: true };

  const converting: CroppedSettings = {
    ...settings,
    keepDetails,
    brightness: 0,
    contrast: 0,
    cleanEdges: false,
    closeLines: false,
  };
  const cleanup = converting.cleanup ?? defaultConversionSettings.cleanup;
  const untidied =
    portrait.showChanged && cleanup > 0
      ? yield* quiet(
          convertPicture(prepared, { ...converting, cleanup: 0 }, portraitHooks(converting, cleanupProtectedCells)),
        )
      : null;
  if (untidied) yield { stepEnd: true };

  const steps = convertPicture(prepared, converting, {
    ...portraitHooks(converting, cleanupProtectedCells),
    recommendMax: 20,
  });
  let result: ConversionResult;
  for (;;) {
    const next = steps.next();
    if (next.done) {
      result = next.value;
      break;
    }
    yield { progress: next.value };
  }
  yield { stepEnd: true };

  if (portrait.showChanged) {
    result = { ...result, portraitChanged: changedCells(result, untidied) };
  }
  if (portrait.compare && result.colors.length > 0) {
    const direct = yield* quiet(
      convertPicture(source, {
        ...settings,
        cleanup: 0,
        cleanEdges: false,
        closeLines: false,
        catalog: comparisonCatalog(result.colors),
      }),
    );
    result = { ...result, portraitBefore: inColorsOf(direct, result.colors) };
    yield { stepEnd: true };
  }
  return result;
}

/** 255 where the two results' colours of a cell differ (an empty cell differs from a filled one). */
export function changedCells(result: ConversionResult, other: ConversionResult | null): Uint8Array {
  const changed = new Uint8Array(result.cells.length);
  if (!other) return changed;
  for (let i = 0; i < changed.length; i++) {
    const a = result.cells[i] ? result.colors[result.cells[i] - 1].rgb : null;
    const b = other.cells[i] ? other.colors[other.cells[i] - 1].rgb : null;
    const same = a === null || b === null ? a === b : a.r === b.r && a.g === b.g && a.b === b.b;
    if (!same) changed[i] = 255;
  }
  return changed;
}

/** A catalogue of exactly these colours, coded by their indices. */
function comparisonCatalog(colors: readonly ConvertedColor[]): ColorCatalog {
  return {
    id: "portrait-comparison",
    brand: "",
    kind: "yarn",
    colors: colors.map((c, i) => ({ code: String(i), name: "", rgb: c.rgb })),
  };
}

/** `direct` with its keys renumbered to the entries of `colors` of the same RGB, and their counts in it. */
export function inColorsOf(direct: ConversionResult, colors: readonly ConvertedColor[]): ConversionResult {
  const index = new Map<number, number>();
  colors.forEach(({ rgb }, k) => {
    const packed = (rgb.r << 16) | (rgb.g << 8) | rgb.b;
    if (!index.has(packed)) index.set(packed, k + 1);
  });
  const renumber = direct.colors.map(({ rgb }) => index.get((rgb.r << 16) | (rgb.g << 8) | rgb.b) ?? 0);
  const cells = new Uint16Array(direct.cells.length);
  const counts = new Array<number>(colors.length).fill(0);
  for (let i = 0; i < cells.length; i++) {
    const key = direct.cells[i] ? renumber[direct.cells[i] - 1] : 0;
    cells[i] = key;
    if (key) counts[key - 1]++;
  }
  return { ...direct, cells, colors: colors.map((c, k) => ({ ...c, count: counts[k] })) };
}
