import type { Rgb } from "../../base/vocabulary";
// Byte builders for chart files of other programs, for tests and the
// end-to-end fixtures. They write the layouts the readers document, with
// switches for the faults the readers must notice.

class Bytes {
  private readonly parts: number[] = [];
  get length(): number {
    return this.parts.length;
  }
  u8(...v: number[]): this {
    for (const x of v) this.parts.push(x & 0xff);
    return this;
  }
  u16(...v: number[]): this {
    for (const x of v) this.u8(x, x >> 8);
    return this;
  }
  u32(...v: number[]): this {
    for (const x of v) this.u8(x, x >> 8, x >> 16, x >>> 24);
    return this;
  }
  text(s: string, size?: number): this {
    const codes = Array.from(s, (c) => c.charCodeAt(0));
    const n = size ?? codes.length;
    for (let i = 0; i < n; i++) this.u8(codes[i] ?? 0);
    return this;
  }
  fill(n: number, v = 0): this {
    for (let i = 0; i < n; i++) this.u8(v);
    return this;
  }
  /** Pads with `v` up to the absolute offset. */
  to(offset: number, v = 0): this {
    return this.fill(offset - this.length, v);
  }
  done(): Uint8Array {
    return Uint8Array.from(this.parts);
  }
}

export interface YarnColorSpec {
  readonly rgb: Rgb;
  readonly code?: string;
  readonly name?: string;
  /** The second copy of the colour; the first when left out. */
  readonly second?: Rgb;
}

export interface YarnChartSpec {
  readonly cols: number;
  readonly rows: number;
  readonly colors: readonly YarnColorSpec[];
  /** Row by row, 0 empty, n colour n. */
  readonly cells: readonly number[];
  readonly title?: string;
  /** The count in the header; the number of colours when left out. */
  readonly declared?: number;
  readonly version?: number;
  readonly clothFlag?: number;
  /** Unknown bytes between the separator and the grid. */
  readonly gap?: number;
  readonly separator?: number;
}

export function yarnChartBytes(spec: YarnChartSpec): Uint8Array {
  const b = new Bytes()
    .fill(4)
    .text("An Ursa Software File,")
    .u16(spec.version ?? 1);
  b.to(541)
    .text(spec.title ?? "", 100)
    .to(695)
    .u16(spec.cols, spec.rows)
    .to(715)
    .u8(spec.declared ?? spec.colors.length, spec.clothFlag ?? 0)
    .to(1057);
  for (const c of spec.colors) {
    const s = c.second ?? c.rgb;
    const at = b.length;
    b.u8(0xff, c.rgb.r, c.rgb.g, c.rgb.b)
      .to(at + 7)
      .u8(s.r, s.g, s.b)
      .to(at + 15)
      .text(c.code ?? "", 20)
      .text(c.name ?? "", 30)
      .to(at + 341);
  }
  b.u8(spec.separator ?? 0xff).fill(spec.gap ?? 0, 0xab);
  for (let r = 0; r < spec.rows; r++) {
    b.u16(r).u8(1, 0);
    for (let c = 0; c < spec.cols; c++) b.u8(spec.cells[r * spec.cols + c] ?? 0);
    b.u8(0);
  }
  return b.done();
}

export interface ThreadSpec {
  readonly rgb: Rgb;
  readonly code?: string;
  readonly name?: string;
  readonly brand?: string;
  /** A second name copy that differs from the first. */
  readonly otherName?: string;
}

/** [length, palette position from 1, type]: type 1 whole stitches, 255 empty. */
export type RunSpec = readonly [number, number, number];

/** x0, y0, sub0, x1, y1, sub1, palette position. */
export type OutlineSpec = readonly [number, number, number, number, number, number, number];

export interface FixedPatSpec {
  readonly version?: string;
  readonly cols: number;
  readonly rows: number;
  readonly countX?: number;
  readonly countY?: number;
  readonly fabric?: Rgb;
  readonly notes?: string;
  readonly threads: readonly ThreadSpec[];
  readonly runs: readonly RunSpec[];
  /** Leaves out the zero-length end marker. */
  readonly noEndMarker?: boolean;
  readonly outlines?: readonly OutlineSpec[];
  /** The outline count the file claims; the number of outlines when left out. */
  readonly claimedOutlines?: number;
  /** Bytes between the notes and the palette marker; 8 when left out. */
  readonly padding?: number;
}

export function fixedPatBytes(spec: FixedPatSpec): Uint8Array {
  const b = new Bytes()
    .text(`PCStitch ${spec.version ?? "7"} Pattern File`)
    .u8(0)
    .to(264);
  const fabric = spec.fabric ?? { r: 255, g: 255, b: 255 };
  b.u16(spec.cols, spec.rows, spec.countX ?? 14, spec.countY ?? spec.countX ?? 14)
    .u8(fabric.r, fabric.g, fabric.b)
    .to(282);
  const notes = spec.notes ?? "";
  b.u16(3)
    .text("DMC")
    .u16(notes.length)
    .text(notes)
    .fill(spec.padding ?? 8);
  b.text("PCStitch Floss Palette!!!}").fill(3).u16(spec.threads.length);
  for (const t of spec.threads) {
    const at = b.length;
    b.text("DMC", 3)
      .text(t.brand ?? "DMC", 30)
      .text(t.code ?? "", 10)
      .text(t.name ?? "", 30)
      .to(at + 77)
      .u8(t.rgb.r, t.rgb.g, t.rgb.b);
    b.to(at + 199)
      .text(t.otherName ?? t.name ?? "", 30)
      .u8(t.rgb.r, t.rgb.g, t.rgb.b)
      .to(at + 233)
      .text(t.code ?? "", 10)
      .to(at + 250);
  }
  for (const [length, index, type] of spec.runs) b.u16(length).u8(index, type);
  if (spec.noEndMarker) return b.done();
  b.u32(0);
  if (spec.outlines || spec.claimedOutlines !== undefined) {
    const lines = spec.outlines ?? [];
    b.u32(0).u32(spec.claimedOutlines ?? lines.length);
    for (const l of lines) b.u16(...l);
  }
  return b.u32(0).done();
}

/** colour (palette position from 0), stitch kind (1 whole, 31..34 halves), stated column and row. */
export type CellRecordSpec = readonly [length: number, colour: number, kind: number, col: number, row: number];

export interface FieldsPatSpec {
  /** The size beside the cells (the header's own statement is the same unless given). */
  readonly cols: number;
  readonly rows: number;
  readonly headerSize?: readonly [number, number];
  readonly notes?: string;
  readonly title?: string;
  readonly designer?: string;
  readonly threads: readonly ThreadSpec[];
  readonly records: readonly CellRecordSpec[];
}

export function fieldsPatBytes(spec: FieldsPatSpec): Uint8Array {
  const b = new Bytes().text("PCStitch B Pattern File").u8(0).fill(7);
  const field = (s: string) => b.u32(s.length).text(s);
  field("Design");
  b.fill(16).u8(0xbf, 0xad, 0x01, 0x00).fill(4);
  const [a, c] = spec.headerSize ?? [spec.rows, spec.cols];
  b.u32(a, c, 14, 14);
  b.fill(4);
  field(spec.notes ?? "");
  b.fill(4);
  for (const s of ["", "", spec.designer ?? "", spec.title ?? "", ""]) field(s);
  b.text("PCStitch Floss Palette").u8(0xbf, 0xad, 0x01, 0x00).fill(48).u32(spec.threads.length).fill(4, 0xff);
  for (const t of spec.threads) {
    field(t.code ?? "");
    field(t.name ?? "");
    b.u8(0xff, t.rgb.r, t.rgb.g, t.rgb.b).fill(2);
    field("DMC");
    field(t.code ?? "");
    field(t.brand ?? "DMC");
    field("");
    field(t.otherName ?? t.name ?? "");
    b.fill(6).u8(0xff, t.rgb.r, t.rgb.g, t.rgb.b).fill(40);
    field("");
    b.fill(494);
  }
  b.fill(22).u32(spec.cols, spec.rows, 14, 14, 0, 0xffffffff);
  for (const [length, colour, kind, col, row] of spec.records) b.u32(length, 0).u16(col, row, 0).u32(colour, kind);
  return b.u32(0).done();
}
