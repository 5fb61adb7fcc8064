// The gauge reader's operations on the dispatcher's swatch photo. A request
// whose fields are malformed fails with a message; a photo in which nothing
// is found answers null.
import type { Point } from "../../base/page-geometry";
import type { RgbaPicture } from "../../base/services/types";
import type { CountFabric, RulerUnit, SwatchBox, VisionRequest } from "../protocol";
import { loadedSwatch, type VisionOperations, type VisionState } from "../state";
import { countSwatch } from "./count";
import { keptGrey } from "./grey";
import { readRuler } from "./ruler";
import { gaugeSettings, COUNT_SIDE, RULER_SIDE, SWATCH_SIDE } from "./settings";
import { findSwatch } from "./swatch";

const isFiniteNumber = (n: unknown): n is number => typeof n === "number" && Number.isFinite(n);
const isPoint = (p: unknown): p is Point =>
  typeof p === "object" && p !== null && isFiniteNumber((p as Point).x) && isFiniteNumber((p as Point).y);

function rulerUnit(unit: unknown): RulerUnit {
  if (unit !== "cm" && unit !== "in")
    throw new Error(`The preferred unit must be "cm" or "in", not ${String(unit).slice(0, 20)}.`);
  return unit;
}

function rulerPoints(near: unknown): readonly [Point, Point] | null {
  if (near === null || near === undefined) return null;
  if (!Array.isArray(near) || near.length !== 2 || !near.every(isPoint))
    throw new Error("The ruler points must be two points with finite x and y, or null.");
  return [near[0], near[1]];
}

/** The box as given, cut to the photo; null when nothing of it is inside. */
function boxInPhoto(box: unknown, photo: RgbaPicture): SwatchBox | null {
  const { x, y, width, height } = (box ?? {}) as Partial<SwatchBox>;
  if (![x, y, width, height].every(isFiniteNumber) || width! < 0 || height! < 0)
    throw new Error("The swatch box needs finite x, y and a width and height of 0 or more.");
  const x0 = Math.max(0, x!);
  const y0 = Math.max(0, y!);
  const x1 = Math.min(photo.width, x! + width!);
  const y1 = Math.min(photo.height, y! + height!);
  return x1 > x0 && y1 > y0 ? { x: x0, y: y0, width: x1 - x0, height: y1 - y0 } : null;
}

function scale(pxPerMm: unknown): number | null {
  if (pxPerMm === null || pxPerMm === undefined) return null;
  if (!isFiniteNumber(pxPerMm) || pxPerMm <= 0)
    throw new Error("The scale must be a positive number of pixels per mm, or null.");
  return pxPerMm;
}

function fabricOf(fabric: unknown): CountFabric {
  if (fabric !== "crochet" && fabric !== "knit" && fabric !== "other")
    throw new Error(`The fabric must be "crochet", "knit" or "other", not ${String(fabric).slice(0, 20)}.`);
  return fabric;
}

function gaugeRuler(request: VisionRequest<"gaugeRuler">, state: VisionState) {
  const unit = rulerUnit(request.unit);
  return readRuler(keptGrey(loadedSwatch(state), RULER_SIDE, state.swatchGrey), unit, gaugeSettings(request.settings));
}

function gaugeSwatch(request: VisionRequest<"gaugeSwatch">, state: VisionState) {
  const near = rulerPoints(request.near);
  return findSwatch(keptGrey(loadedSwatch(state), SWATCH_SIDE, state.swatchGrey), near);
}

function gaugeCount(request: VisionRequest<"gaugeCount">, state: VisionState) {
  const photo = loadedSwatch(state);
  const box = boxInPhoto(request.box, photo);
  const pxPerMm = scale(request.pxPerMm);
  const fabric = fabricOf(request.fabric);
  if (!box) return { stitches: null, rows: null };
  const settings = gaugeSettings(request.settings);
  return countSwatch(keptGrey(photo, COUNT_SIDE, state.swatchGrey), { box, pxPerMm, fabric, settings });
}

export const GAUGE_OPERATIONS: VisionOperations = { gaugeRuler, gaugeSwatch, gaugeCount };
