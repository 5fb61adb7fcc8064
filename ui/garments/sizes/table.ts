// The shape of a garment family's size table. Each family builds its own
// table, frozen, with its engine.

/** A gauge in stitches and rows per 4 in. */
export interface GarmentGauge {
  readonly stitchesPer4in: number;
  readonly rowsPer4in: number;
}

/** A body value of a size: one number, or the [low, high] range the chart gives. */
export type BodyValue = number | readonly [low: number, high: number];

export interface GarmentSizeTable {
  /** The size codes, in order; graded lists follow it. */
  readonly sizes: readonly string[];
  /** Per size, its body measurements in inches. */
  readonly body: Readonly<Record<string, Readonly<Record<string, BodyValue>>>>;
  /** Graded values, one per size in the order of `sizes`. */
  readonly grade: Readonly<Record<string, readonly number[]>>;
  /** The family's constants. */
  readonly constants: Readonly<Record<string, number | readonly number[]>>;
  /** Ease in inches, by fit. */
  readonly ease: Readonly<Record<string, number>>;
  readonly gauge: GarmentGauge;
  readonly ribGauge?: GarmentGauge;
}
