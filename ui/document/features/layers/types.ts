import type { Rgb } from "../../../base/vocabulary";
import type { Stamp } from "../../cells/stamp";

export type LayerKind = "stitch" | "text" | "reference" | "fractional" | "backstitch";

/** A font as stored with lettering; kept as it came. */
export interface FontRef {
  readonly id: string;
  readonly source: "marrowlace" | "google" | "yours";
  readonly version?: string;
  readonly [field: string]: unknown;
}

/**
 * The lettering settings of a text layer. The document core reads only the
 * words, the size, the quarter turns and the colour keys; everything else is
 * carried unchanged.
 */
export interface LetteringSettings {
  readonly text?: string;
  readonly sizeRows?: number;
  readonly quarterTurns?: number;
  readonly key?: number;
  readonly accentKey?: number | null;
  readonly outlineKey?: number | null;
  readonly boxKey?: number | null;
  readonly [field: string]: unknown;
}

/** A fill-in slot of a text layer. */
export interface LetteringPlaceholder {
  readonly label: string;
  readonly kind: "words" | "date";
  readonly sample: string;
  readonly overflow: "shrink" | "stop";
  readonly dateFormat?: string;
  readonly maxLetters?: number;
  readonly frame?: { readonly before: number; readonly after: number; readonly sizeRows: number };
}

/** Rendered letters: the stamp placed at the anchor moved by `dx`, `dy`. */
export interface TextRender {
  readonly dx: number;
  readonly dy: number;
  readonly stamp: Stamp;
}

export interface TextContent {
  readonly font: FontRef;
  readonly settings: LetteringSettings;
  readonly col: number;
  readonly row: number;
  readonly render: TextRender;
  /** The layer's name follows the first line of its words. */
  readonly nameFollowsWords: boolean;
  readonly placeholder?: LetteringPlaceholder;
}

/** A tracing photo and where it lies, in cells. */
export interface ReferenceContent {
  readonly image: { readonly dataUrl: string; readonly width: number; readonly height: number };
  readonly placement: { readonly x: number; readonly y: number; readonly w: number; readonly h: number };
  /** 0..1. */
  readonly opacity: number;
  readonly transform?: { readonly quarterTurns: number; readonly flipX: boolean };
}

/** What an outline layer keeps so that the outline tool can redraw it. */
export interface OutlineSettings {
  readonly scope: "design" | "shapes" | "selection";
  readonly width: number;
  readonly craftReal: boolean;
  readonly side: "outside" | "inside";
  readonly corners: "square" | "rounded";
  readonly key: number;
  readonly background: number | null;
  /** One byte per grid cell. */
  readonly selection?: Uint8Array;
}

export interface GradientStop {
  readonly location: number;
  readonly color: Rgb;
  readonly key?: number;
  readonly opacity?: number;
}

/** What a gradient layer keeps so that the gradient tool can redraw it. */
export interface GradientFill {
  readonly name: string;
  readonly type: "linear" | "radial" | "angle" | "reflected" | "diamond";
  readonly blend: "bands" | "dither" | "confetti";
  readonly stops: readonly GradientStop[];
  readonly steps: number;
  readonly start: { readonly col: number; readonly row: number };
  readonly end: { readonly col: number; readonly row: number };
  readonly presetId?: string;
  readonly family?: string;
  readonly reverse?: true;
  readonly matchToYarn?: true;
  readonly midpoints?: readonly number[];
}

/**
 * One layer of a decoded stack. Layers are the stack's own working records:
 * commands change copies made by `LayerStack.shallowClone` and replace
 * nested records and cell arrays rather than writing into them, because a
 * clone shares them with the stack it came from (which undo may reinstall).
 * Only `LayerEdit` writes into a stitch layer's cells in place.
 */
export interface BaseLayer {
  readonly id: string;
  name: string;
  visible: boolean;
  locked: boolean;
}

export interface StitchLayer extends BaseLayer {
  kind: "stitch";
  cells: Uint16Array;
  pasted?: true;
  outline?: OutlineSettings;
  gradient?: GradientFill;
}

export interface TextLayer extends BaseLayer {
  kind: "text";
  text: TextContent;
}

export interface ReferenceLayer extends BaseLayer {
  kind: "reference";
  reference: ReferenceContent;
}

export interface ObjectLayer extends BaseLayer {
  kind: "fractional" | "backstitch";
}

export type Layer = StitchLayer | TextLayer | ReferenceLayer | ObjectLayer;

/** Ids and default names of the two pseudo-layers. */
export const OBJECT_LAYERS = {
  fractional: { id: "Lfractional", name: "Fractional stitches" },
  backstitch: { id: "Lbackstitch", name: "Backstitch" },
} as const;

/** What panels and the status bar show of a layer. */
export interface LayerSummary {
  readonly id: string;
  readonly kind: LayerKind;
  readonly name: string;
  readonly visible: boolean;
  readonly locked: boolean;
  readonly hasContent: boolean;
  readonly pasted?: true;
  readonly outline?: OutlineSettings;
  readonly gradient?: GradientFill;
  readonly text?: { readonly words: string; readonly font: FontRef; readonly sizeRows: number };
  readonly opacity?: number;
}
