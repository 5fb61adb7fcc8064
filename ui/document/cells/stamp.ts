/** A small block of palette keys placed into a chart (0 = nothing). */
export interface Stamp {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
}
