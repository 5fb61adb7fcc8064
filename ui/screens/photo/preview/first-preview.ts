// The first preview of a picture, traced: the marks set on the way from the
// picture chosen in the system's dialog (the dialog sets the first two) to
// the frame that shows its chart, and one console line once that frame is
// drawn, naming the time each step took. A picture that came another way
// (pasted, dropped, opened with the program) is traced from the moment the
// screen started opening it.
import { PICTURE_CHOSEN_MARK, PICTURE_READ_MARK } from "../../../shell/intake";

/** The steps in their order; each mark is set when its step is done. */
const STEPS = ["chosen", "read", "opening", "decoded", "analysed", "asked", "answered"] as const;
type Step = (typeof STEPS)[number];
export type OpeningStep = Exclude<Step, "chosen" | "read" | "opening">;

const markName = (step: Step) =>
  step === "chosen" ? PICTURE_CHOSEN_MARK : step === "read" ? PICTURE_READ_MARK : `marrowlace:photo-${step}`;
const markAt = (step: Step) => performance.getEntriesByName(markName(step), "mark").at(-1)?.startTime ?? null;
const clearFrom = (first: number) => {
  for (const step of STEPS.slice(first)) performance.clearMarks(markName(step));
};

/** The screen starts opening a picture: the marks of an opening before are dropped, the dialog's kept. */
export function startOpening(): void {
  clearFrom(STEPS.indexOf("opening"));
  performance.mark(markName("opening"));
}

/** Marks a step of opening a picture as done now. */
export function markOpening(step: OpeningStep): void {
  performance.mark(markName(step));
}

/**
 * Writes the trace line in the frame after the first preview was drawn:
 * the whole time from the first mark there is (with that mark's time on
 * the system clock, in ms since 1970), then each step's share, "drawn"
 * being the drawing of the answer up to that frame.
 */
export function traceFirstPreview(): void {
  requestAnimationFrame(() => {
    const now = performance.now();
    const marks = STEPS.map((step) => [step, markAt(step)] as const).filter(
      (mark): mark is readonly [OpeningStep, number] => mark[1] !== null,
    );
    if (marks.length === 0) return;
    const [[from, start]] = marks;
    const parts = marks.slice(1).map(([step, at], i) => `${step} ${Math.round(at - marks[i][1])}`);
    parts.push(`drawn ${Math.round(now - marks[marks.length - 1][1])}`);
    // The system clock's time of the first mark lets a reader outside the page split the time before it.
    const wall = Math.round(performance.timeOrigin + start);
    console.info(
      `[photo] first preview drawn ${Math.round(now - start)} ms after ${from} at ${wall} (${parts.join(", ")})`,
    );
    clearFrom(0);
  });
}
