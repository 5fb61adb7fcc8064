/** Progress records of a conversion and the plumbing that turns step fractions into them. */
import type { Steps } from "../types";

export type ConversionStage = "sample" | "background" | "palette" | "assign" | "cleanup" | "finish";

export interface ConversionProgress {
  readonly stage: ConversionStage;
  /** 0..1 over the whole conversion. */
  readonly fraction: number;
}

/** A step-wise routine that reports conversion progress. */
export type ConversionSteps<T> = Generator<ConversionProgress, T, void>;

/** Runs a step-wise routine, reporting each of its yields as a progress record. */
export function* relay<T>(
  steps: Steps<T>,
  stage: ConversionStage,
  fraction: (done: number) => number,
): ConversionSteps<T> {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    yield { stage, fraction: fraction(next.value) };
  }
}
