/**
 * Glyph outlines from the `glyf` table, in font units with y upwards:
 * simple glyphs with quadratic contours, composite glyphs with their
 * components transformed and appended.
 */
import type { OutlineCommand } from "../../base/outline";

/** The glyf table holds lines and quadratic pieces only. */
type GlyfCommand = Exclude<OutlineCommand, { readonly c: "C" }>;

/** The glyph's bytes, or null for an empty glyph; a range outside the data is a RangeError. */
export type GlyphData = (glyph: number) => DataView | null;

const ARG_1_AND_2_ARE_WORDS = 1;
const ARGS_ARE_XY_VALUES = 2;
const WE_HAVE_A_SCALE = 8;
const MORE_COMPONENTS = 32;
const WE_HAVE_AN_X_AND_Y_SCALE = 64;
const WE_HAVE_A_TWO_BY_TWO = 128;
const MAX_NESTING = 8;

/** x' = a x + c y + dx, y' = b x + d y + dy. */
interface Transform {
  readonly a: number;
  readonly b: number;
  readonly c: number;
  readonly d: number;
  readonly dx: number;
  readonly dy: number;
}

export interface Component {
  readonly glyph: number;
  readonly transform: Transform;
}

export function glyphOutline(data: GlyphData, glyph: number, depth = 0): GlyfCommand[] {
  const view = data(glyph);
  if (!view) return [];
  const contours = view.getInt16(0);
  if (contours >= 0) return simpleOutline(view, contours);
  if (depth >= MAX_NESTING) return [];
  const out: GlyfCommand[] = [];
  for (const { glyph: part, transform } of compositeComponents(view)) {
    for (const command of glyphOutline(data, part, depth + 1)) out.push(transformCommand(command, transform));
  }
  return out;
}

/** The components of a composite glyph (numberOfContours below 0). */
export function compositeComponents(view: DataView): Component[] {
  const components: Component[] = [];
  let at = 10;
  for (;;) {
    const flags = view.getUint16(at);
    const glyph = view.getUint16(at + 2);
    at += 4;
    const xy = (flags & ARGS_ARE_XY_VALUES) !== 0;
    let arg1: number;
    let arg2: number;
    if (flags & ARG_1_AND_2_ARE_WORDS) {
      arg1 = xy ? view.getInt16(at) : view.getUint16(at);
      arg2 = xy ? view.getInt16(at + 2) : view.getUint16(at + 2);
      at += 4;
    } else {
      arg1 = xy ? view.getInt8(at) : view.getUint8(at);
      arg2 = xy ? view.getInt8(at + 1) : view.getUint8(at + 1);
      at += 2;
    }
    let a = 1;
    let b = 0;
    let c = 0;
    let d = 1;
    if (flags & WE_HAVE_A_SCALE) {
      a = d = f2dot14(view, at);
      at += 2;
    } else if (flags & WE_HAVE_AN_X_AND_Y_SCALE) {
      a = f2dot14(view, at);
      d = f2dot14(view, at + 2);
      at += 4;
    } else if (flags & WE_HAVE_A_TWO_BY_TWO) {
      a = f2dot14(view, at);
      b = f2dot14(view, at + 2);
      c = f2dot14(view, at + 4);
      d = f2dot14(view, at + 6);
      at += 8;
    }
    // Point matching places the component by its points; we take no offset then.
    components.push({ glyph, transform: { a, b, c, d, dx: xy ? arg1 : 0, dy: xy ? arg2 : 0 } });
    if (!(flags & MORE_COMPONENTS)) return components;
  }
}

function f2dot14(view: DataView, at: number): number {
  return view.getInt16(at) / 16384;
}

function transformCommand(command: GlyfCommand, t: Transform): GlyfCommand {
  const px = (x: number, y: number) => t.a * x + t.c * y + t.dx;
  const py = (x: number, y: number) => t.b * x + t.d * y + t.dy;
  switch (command.c) {
    case "Z":
      return command;
    case "Q":
      return {
        c: "Q",
        x1: px(command.x1, command.y1),
        y1: py(command.x1, command.y1),
        x: px(command.x, command.y),
        y: py(command.x, command.y),
      };
    default:
      return { c: command.c, x: px(command.x, command.y), y: py(command.x, command.y) };
  }
}

const ON_CURVE = 1;
const X_SHORT = 2;
const Y_SHORT = 4;
const REPEAT = 8;
const X_SAME_OR_POSITIVE = 16;
const Y_SAME_OR_POSITIVE = 32;

function simpleOutline(view: DataView, contours: number): GlyfCommand[] {
  if (contours === 0) return [];
  const ends: number[] = [];
  for (let i = 0; i < contours; i++) ends.push(view.getUint16(10 + 2 * i));
  const points = ends[contours - 1] + 1;
  let at = 10 + 2 * contours;
  at += 2 + view.getUint16(at);
  const flags = new Uint8Array(points);
  for (let i = 0; i < points; ) {
    const flag = view.getUint8(at++);
    let times = 1;
    if (flag & REPEAT) times += view.getUint8(at++);
    for (; times > 0 && i < points; times--) flags[i++] = flag;
  }
  const xs = new Float64Array(points);
  const ys = new Float64Array(points);
  at = readCoordinates(view, at, flags, xs, X_SHORT, X_SAME_OR_POSITIVE);
  readCoordinates(view, at, flags, ys, Y_SHORT, Y_SAME_OR_POSITIVE);
  const out: GlyfCommand[] = [];
  let first = 0;
  for (const last of ends) {
    if (last >= first) contourCommands(out, xs, ys, flags, first, last);
    first = last + 1;
  }
  return out;
}

function readCoordinates(
  view: DataView,
  at: number,
  flags: Uint8Array,
  into: Float64Array,
  short: number,
  sameOrPositive: number,
): number {
  let value = 0;
  for (let i = 0; i < flags.length; i++) {
    const flag = flags[i];
    if (flag & short) {
      const delta = view.getUint8(at++);
      value += flag & sameOrPositive ? delta : -delta;
    } else if (!(flag & sameOrPositive)) {
      value += view.getInt16(at);
      at += 2;
    }
    into[i] = value;
  }
  return at;
}

/** One closed contour: from its first on-curve point (or the midpoint of its first two points), walked once. */
function contourCommands(
  out: GlyfCommand[],
  xs: Float64Array,
  ys: Float64Array,
  flags: Uint8Array,
  first: number,
  last: number,
): void {
  const n = last - first + 1;
  const at = (k: number) => first + (k % n);
  let startK = -1;
  for (let k = 0; k < n; k++) {
    if (flags[first + k] & ON_CURVE) {
      startK = k;
      break;
    }
  }
  let sx: number;
  let sy: number;
  let walkFrom: number;
  let steps: number;
  if (startK >= 0) {
    sx = xs[first + startK];
    sy = ys[first + startK];
    walkFrom = startK + 1;
    steps = n - 1;
  } else {
    const second = at(1);
    sx = (xs[first] + xs[second]) / 2;
    sy = (ys[first] + ys[second]) / 2;
    walkFrom = 1;
    steps = n;
  }
  out.push({ c: "M", x: sx, y: sy });
  let pending = false;
  let cx = 0;
  let cy = 0;
  for (let s = 0; s < steps; s++) {
    const i = at(walkFrom + s);
    const x = xs[i];
    const y = ys[i];
    if (flags[i] & ON_CURVE) {
      out.push(pending ? { c: "Q", x1: cx, y1: cy, x, y } : { c: "L", x, y });
      pending = false;
    } else {
      if (pending) out.push({ c: "Q", x1: cx, y1: cy, x: (cx + x) / 2, y: (cy + y) / 2 });
      pending = true;
      cx = x;
      cy = y;
    }
  }
  if (pending) out.push({ c: "Q", x1: cx, y1: cy, x: sx, y: sy });
  out.push({ c: "Z" });
}
