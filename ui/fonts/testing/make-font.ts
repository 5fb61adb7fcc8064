import { execFileSync } from "node:child_process";
import { join } from "node:path";

/** Debian's interpreter, which has fontTools. */
export const SYSTEM_PYTHON = "/usr/bin/python3";

export type Point = readonly [x: number, y: number, onCurve: boolean];

export interface TestFontSpec {
  readonly unitsPerEm?: number;
  readonly glyphs?: Readonly<
    Record<
      string,
      {
        readonly advance?: number;
        readonly contours?: readonly (readonly Point[])[];
        /** The characters whose glyphs this one is built from. */
        readonly components?: readonly string[];
      }
    >
  >;
  readonly ascender?: number;
  readonly descender?: number;
  readonly capHeight?: number;
  readonly fsType?: number;
  readonly noOs2?: boolean;
  readonly names?: Readonly<Record<string, string>>;
  /** Two characters → kerning value. */
  readonly kerning?: Readonly<Record<string, number>>;
}

// By directory, not URL: under jsdom the module URL is not a file URL.
const SCRIPT = join(import.meta.dirname, "make_font.py");

/** A TrueType font built by fontTools from the description. */
export function makeTestFont(spec: TestFontSpec): Uint8Array {
  const out = execFileSync(SYSTEM_PYTHON, [SCRIPT], {
    input: JSON.stringify(spec),
    encoding: "utf8",
    maxBuffer: 16 << 20,
  });
  return new Uint8Array(Buffer.from(out, "base64"));
}

/** A closed box from (x0, y0) to (x1, y1), all on-curve points. */
export const box = (x0: number, y0: number, x1: number, y1: number): Point[] => [
  [x0, y0, true],
  [x0, y1, true],
  [x1, y1, true],
  [x1, y0, true],
];
