// The pattern maker's two tables: the garment cards of the picker and one
// screen record per engine, saying how the screens present that engine.
// Texts are named by wording keys only; the screens' catalogue holds them.
import type { IllustrationView } from "../illustrations";
import type { GarmentInput } from "../framework";
import type { LayersGeometry } from "../schematic";

export type GarmentAudience = "mens" | "womens" | "childrens" | "adults" | "everyone";

export type GarmentStyle =
  | "vNeck"
  | "hood"
  | "beanie"
  | "slouchy"
  | "earflap"
  | "scarf"
  | "infinity"
  | "wrap"
  | "twoRectangle"
  | "circular";

/** One garment kind of the picker. */
export interface GarmentCard {
  readonly id: string;
  readonly icon: string;
  /** Drawn with its own illustration on the card. */
  readonly illustrated: boolean;
  readonly audiences: readonly GarmentAudience[];
  /** The card's styles, in the order the picker offers them. */
  readonly styles: readonly GarmentStyle[];
}

/** An option's value as the screens hold it; its id is the engine input field it sets. */
export type OptionValue = boolean | string | number;
export type OptionValues = Readonly<Record<string, OptionValue>>;

/** Whether a part is offered at a size with the options (and input flags) as set. */
export type PartCondition = (size: string, values: OptionValues) => boolean;

/** A highlight group: the part named `pm.part.` + id, lighting up its sections. */
export interface ScreenPart {
  readonly id: string;
  readonly sections: readonly string[];
  readonly shownWhen?: PartCondition;
}

/** A length adjuster: its label `pm.length.` + label, the finished value it moves, and the total shown beside it. */
export interface LengthAdjuster {
  readonly kind: "body" | "sleeve";
  readonly label: string;
  readonly field: string;
  readonly total?: string;
}

/** A numbered measurement of the diagram; what it shapes is the text `pm.shapes.` + shapes. */
export interface ScreenNumber {
  readonly n: number;
  readonly field: string;
  readonly shapes: string;
  readonly estimated?: boolean;
  readonly group?: string;
}

export interface ScreenOption {
  readonly id: string;
  readonly kind: "toggle" | "choice" | "text";
  /** The choices, fixed or by size. */
  readonly choices?: readonly string[] | ((size: string) => readonly number[]);
  /** The initial value, fixed or by size. */
  readonly initial: OptionValue | ((size: string) => OptionValue);
  readonly maxLength?: number;
  /** The choice that asks the engine for nothing, leaving it its own default. */
  readonly unset?: string;
}

/** A finished value to show, labelled `pm.finish.` + label, with an optional second value under it. */
export interface FinishedRow {
  readonly label: string;
  readonly field: string;
  readonly sub?: { readonly key: string; readonly field: string; readonly offset?: number };
  /** Shown only when its value is above zero. */
  readonly whenAny?: boolean;
}

export type PieceTag = "mirror" | "rib" | "lapsOver";

/** The drawing a record's preview uses. */
export type ScreenDrawing = "jacket" | "layers";

export type GeometryBuilder = (input: GarmentInput, view: IllustrationView) => LayersGeometry;

export interface GarmentScreenRecord {
  readonly engineId: string;
  /** The wording stem: `pm.garment.` + key + one of `SCREEN_TEXT_SUFFIXES`. */
  readonly key: string;
  readonly cardId: string;
  readonly audience: GarmentAudience;
  readonly style?: GarmentStyle;
  readonly views: readonly IllustrationView[];
  readonly parts: readonly ScreenPart[];
  readonly adjusts: readonly LengthAdjuster[];
  readonly numbers: readonly ScreenNumber[];
  readonly placeField: string;
  readonly cups?: readonly string[];
  readonly options?: readonly ScreenOption[];
  readonly finRows: readonly FinishedRow[];
  readonly pieceTags: Readonly<Record<string, PieceTag>>;
  /** Sizes drafted by another engine: size → engine id. */
  readonly soon?: Readonly<Record<string, string>>;
  /** Fit id → wording key. */
  readonly fitWords?: Readonly<Record<string, string>>;
  readonly sizeWords?: boolean;
  readonly measure?: "wide";
  readonly noLabelWarn?: boolean;
  readonly drawing: ScreenDrawing;
  /** The preview offers the right sleeve alone as a part. */
  readonly rightSleevePart?: boolean;
  /** The measurement diagram shrinks its marks on small drawings. */
  readonly shrinkMarks: boolean;
  /** The layers geometry of an input and view; throws the engine's refusal. */
  readonly geometry?: GeometryBuilder;
}
