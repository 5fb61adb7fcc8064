/** Lettering never builds a picture of more cells than this (a turned or outline text's working area included). */
export const MAX_TEXT_CELLS = 16_000_000;

/** Text whose cells would not fit the limit: what it would measure, for the "bigger than the chart" warning. */
export class StampTooBig extends Error {
  constructor(
    readonly cols: number,
    readonly rows: number,
  ) {
    super(`Lettering of ${cols} × ${rows} cells is too big to draw.`);
  }

  static check(cols: number, rows: number): void {
    if (!(cols * rows <= MAX_TEXT_CELLS)) throw new StampTooBig(cols, rows);
  }
}
