/** The speed slider's steps: −5 to 5, each standing for a rate from 0.5 to 2.0. */
export const SPEED_STEPS = 5;

/** The rate a step stands for: 0.1 per step below normal, 0.2 per step from normal up. */
export function rateForStep(step: number): number {
  const rate = step < 0 ? 1 + 0.1 * step : 1 + 0.2 * step;
  return Math.round(rate * 100) / 100;
}

/** The step a stored rate shows as: the nearest step on its side of normal. */
export function stepForRate(rate: number): number {
  const step = rate < 1 ? Math.round((rate - 1) / 0.1) : Math.round((rate - 1) / 0.2);
  return Math.min(SPEED_STEPS, Math.max(-SPEED_STEPS, step));
}
