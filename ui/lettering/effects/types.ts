export type ShadowDirection = "n" | "ne" | "e" | "se" | "s" | "sw" | "w" | "nw";
export type OutlinePosition = "outside" | "inside" | "center";

export interface GradientFill {
  readonly kind: "gradient";
  /** The gradient tool's gradient: its shape (`type`), `blend`, stops and steps. */
  readonly gradient: { readonly type: string; readonly blend: string; readonly steps?: number };
  /** One palette key per colour step of the gradient. */
  readonly swatchKeys: readonly number[];
  /** Cells from the text's top-left stamp cell; the gradient runs from the centre of `start` to the centre of `end`. */
  readonly start: { readonly col: number; readonly row: number };
  readonly end: { readonly col: number; readonly row: number };
  /** The colour used when the gradient cannot be drawn. */
  readonly fallbackKey: number;
}

export interface TextOutline {
  readonly enabled: boolean;
  readonly key: number;
  readonly width: number;
  readonly position: OutlinePosition;
  readonly corners: "square" | "rounded";
}

export interface TextShadow {
  readonly enabled: boolean;
  readonly key: number;
  readonly direction: ShadowDirection;
  readonly distance: number;
  readonly soft: boolean;
  readonly softKey?: number;
}

export interface TextShading {
  readonly enabled: boolean;
  readonly highlightKey: number;
  readonly shadeKey: number;
}

/** A text's effects: a fill over the letters, an outline, a drop shadow and inner shading. */
export type TextEffectsSpec = {
  readonly fill?: { readonly kind: "solid"; readonly key: number } | GradientFill;
  readonly outline?: TextOutline;
  readonly shadow?: TextShadow;
  readonly innerShading?: TextShading;
};

export type EffectLayerName = "shadow" | "shadowSoft" | "fill" | "highlight" | "shade" | "outline";

export interface EffectLayer {
  readonly name: EffectLayerName;
  readonly key: number;
  /** One byte per cell of the grid, 1 where the layer draws. */
  readonly mask: Uint8Array;
}

/** Whether any effect is on: a fill, or an enabled outline, shadow or inner shading. */
export const effectsOn = (e: TextEffectsSpec | undefined): boolean =>
  !!e && (e.fill !== undefined || !!e.outline?.enabled || !!e.shadow?.enabled || !!e.innerShading?.enabled);
