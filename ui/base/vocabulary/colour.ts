/** A colour as red, green and blue. Stored colours hold integers 0..255; intermediate results may hold fractions. */
export interface Rgb {
  readonly r: number;
  readonly g: number;
  readonly b: number;
}
