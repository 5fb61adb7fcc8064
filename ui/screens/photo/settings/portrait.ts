// Portrait mode's rules on the photo screen: the stepper, the background
// choice, the reset, the colour count that follows the project kind, and
// the changed stitches counted.
import { portraitColorCount, type ChartSizeChoice } from "../../../photo";
import type { ColorsSection, PortraitBackgroundChoice, PortraitState } from "./portrait-state";
import { PORTRAIT_STEPS, type PhotoSettings, type PhotoStep } from "./state";

/** The project kinds a portrait offers on its size step. */
export const PORTRAIT_KINDS: readonly string[] = ["c2c", "graphghan", "tapestry", "intarsia", "stranded"];

/** The stepper's items: the colours step is shown as part of the chart step. */
export const PORTRAIT_STEPPER: readonly PhotoStep[] = ["crop", "prepare", "size", "preview"];

/** The stepper item marked current for a step. */
export const stepperItem = (step: PhotoStep): PhotoStep => (step === "colors" ? "size" : step);

/**
 * A portrait stepper item can be gone to once its step was shown, when it
 * is at or before the current one, or when it is the next one while the
 * screen can go on.
 */
export function portraitStepEnabled(
  item: PhotoStep,
  s: Pick<PhotoSettings, "step" | "visited">,
  canProceed: boolean,
): boolean {
  const at = PORTRAIT_STEPS.indexOf(s.step);
  const i = PORTRAIT_STEPS.indexOf(item);
  return s.visited.includes(item) || i <= at || (i === at + 1 && canProceed);
}

/** A custom size can be worked from only with whole, positive fields. */
export const sizeValid = (size: ChartSizeChoice): boolean =>
  size.kind === "preset" ||
  (Number.isInteger(size.cols) &&
    size.cols > 0 &&
    (size.rows === undefined || (Number.isInteger(size.rows) && size.rows > 0)));

/**
 * "Keep", "Soften" or "Plain color": the background becomes a colour where
 * one shows, and only a plain colour removes it.
 */
export function withBackgroundChoice(s: PhotoSettings, background: PortraitBackgroundChoice): PhotoSettings {
  if (!s.portrait) return s;
  return {
    ...s,
    portrait: { ...s.portrait, background },
    backgroundBecomes: "color",
    removeBackground: background === "plain",
  };
}

/** "Reset photo": the light at 0, no smoothing, the background kept. */
export function portraitReset(s: PhotoSettings): PhotoSettings {
  if (!s.portrait) return s;
  return {
    ...s,
    brightness: 0,
    contrast: 0,
    removeBackground: false,
    portrait: { ...s.portrait, detail: 100, background: "keep" },
  };
}

export const withPortrait = (s: PhotoSettings, change: Partial<PortraitState>): PhotoSettings =>
  s.portrait ? { ...s, portrait: { ...s.portrait, ...change } } : s;

/**
 * After a change of `before` into `after`: a portrait's colour count
 * follows the project kind (c2c or not) until the user has moved the slider.
 */
export function followKindColors(before: PhotoSettings, after: PhotoSettings): PhotoSettings {
  if (!after.portrait || after.colorsByUser || before.project.kindId === after.project.kindId) return after;
  return { ...after, colors: portraitColorCount(after.portrait.colorDefaults, after.project.kindId) };
}

/** The subject is looked for while a portrait's background is softened (as when it is removed). */
export const softening = (s: PhotoSettings): boolean => s.portrait?.background === "soften";

/** How many stitches tidying changed: the set cells of the result's changed map. */
export const changedCount = (changed: Uint8Array | undefined): number | null => {
  if (!changed) return null;
  let n = 0;
  for (const v of changed) if (v !== 0) n++;
  return n;
};

/** The colours step's choices: yarn only where matching to real yarn is offered. */
export const colorsSections = (yarnOffered: boolean): readonly ColorsSection[] =>
  yarnOffered ? ["palette", "yarn", "tidy"] : ["palette", "tidy"];
