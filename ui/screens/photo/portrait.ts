// Portrait mode's state on the photo screen and its rules: the five steps
// and the stepper, the background choice, the detail level, the colour count
// that follows the project kind, and what every portrait run asks for.
import {
  portraitColorCount,
  type ChartSizeChoice,
  type PortraitColorDefaults,
  type PortraitSettings,
} from "../../photo";
import type { PhotoSettings, PhotoStep } from "./state";

export type PrepareSection = "background" | "light" | "shapes" | "details";
export type PortraitBackgroundChoice = "keep" | "soften" | "plain";

export interface PortraitState {
  readonly section: PrepareSection;
  readonly background: PortraitBackgroundChoice;
  /** 0..100; 100 leaves the photo as it is. */
  readonly detail: number;
  readonly showChanged: boolean;
  readonly helpOpen: boolean;
  readonly colorDefaults: PortraitColorDefaults;
}

/** The detail a portrait starts with; "Reset photo" goes to 100, no smoothing at all. */
export const START_DETAIL = 55;

export const portraitState = (colorDefaults: PortraitColorDefaults): PortraitState => ({
  section: "background",
  background: "keep",
  detail: START_DETAIL,
  showChanged: false,
  helpOpen: false,
  colorDefaults,
});

export const PORTRAIT_STEPS: readonly PhotoStep[] = ["crop", "prepare", "size", "colors", "preview"];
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

/** How many stitches tidying changed: the set cells of the result's changed map. */
export const changedCount = (changed: Uint8Array | undefined): number | null => {
  if (!changed) return null;
  let n = 0;
  for (const v of changed) if (v !== 0) n++;
  return n;
};
