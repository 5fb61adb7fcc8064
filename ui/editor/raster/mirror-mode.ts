/**
 * How a stroke is copied: about the chart's vertical centre line
 * (`leftRight`), its horizontal one (`topBottom`), or both with the copy
 * through the centre point. The mirror of column c is cols − 1 − c; of row r,
 * rows − 1 − r.
 */
export type MirrorMode = "off" | "leftRight" | "topBottom" | "both";
