// The part of fontkit's interface this folder uses (the package has no types of its own).
declare module "fontkit" {
  export interface FontkitBBox {
    readonly minX: number;
    readonly minY: number;
    readonly maxX: number;
    readonly maxY: number;
  }
  export interface FontkitPathCommand {
    readonly command: "moveTo" | "lineTo" | "quadraticCurveTo" | "bezierCurveTo" | "closePath";
    readonly args: readonly number[];
  }
  export interface FontkitPath {
    readonly commands: readonly FontkitPathCommand[];
    readonly bbox: FontkitBBox;
  }
  export interface FontkitGlyph {
    readonly id: number;
    readonly path: FontkitPath;
    readonly bbox: FontkitBBox;
    readonly advanceWidth: number;
  }
  export interface FontkitPosition {
    readonly xAdvance: number;
  }
  export interface FontkitAxis {
    readonly name: string;
    readonly min: number;
    readonly default: number;
    readonly max: number;
  }
  export interface FontkitFont {
    readonly type: string;
    readonly unitsPerEm: number;
    readonly ascent: number;
    readonly descent: number;
    readonly numGlyphs: number;
    readonly variationAxes: Readonly<Record<string, FontkitAxis>>;
    readonly name?: { readonly records: Readonly<Record<string, Readonly<Record<string, unknown>>>> };
    readonly "OS/2"?: {
      readonly capHeight?: number;
      readonly fsType?: Readonly<Record<string, boolean>>;
    };
    glyphForCodePoint(codePoint: number): FontkitGlyph;
    hasGlyphForCodePoint(codePoint: number): boolean;
    getVariation(settings: Readonly<Record<string, number>>): FontkitFont;
    layout(
      text: string,
      features?: Readonly<Record<string, boolean>> | readonly string[],
    ): { glyphs: readonly FontkitGlyph[]; positions: readonly FontkitPosition[] };
  }
  export function create(
    buffer: Uint8Array,
    postscriptName?: string | null,
  ): FontkitFont | { readonly type: "TTC" | "DFont" };
}
