// "Customize format": the controls of the sheet, in order, and the edit each
// makes to a draft format. The draft is applied to the chart as one step when
// the sheet closes, so trying choices out costs no undo history.
import type { Craft } from "../../base/vocabulary";
import { FORMAT_CHOICES, normalizeInstructionFormat, type InstructionFormat } from "../../instructions";

type ChoiceField = keyof typeof FORMAT_CHOICES;
type TextField = "rowPrefix" | "runSeparator" | "endMarker" | "headerText";
type SwitchField = {
  [F in keyof InstructionFormat]: InstructionFormat[F] extends boolean ? F : never;
}[keyof InstructionFormat];

export type SheetControl =
  | { readonly kind: "choice"; readonly field: ChoiceField; readonly options: readonly string[] }
  | { readonly kind: "text"; readonly field: TextField; readonly multiline?: boolean }
  | { readonly kind: "switch"; readonly field: SwitchField };

const choice = (field: ChoiceField): SheetControl => ({ kind: "choice", field, options: FORMAT_CHOICES[field] });
const text = (field: TextField): SheetControl => ({ kind: "text", field });
const toggle = (field: SwitchField): SheetControl => ({ kind: "switch", field });

/** The sheet's controls for a chart of this craft with this draft, in the order they show. */
export function sheetControls(craft: Craft, format: InstructionFormat): SheetControl[] {
  const c2c = craft === "c2c";
  return [
    choice("colorLabel"),
    choice("runStyle"),
    text("rowPrefix"),
    text("runSeparator"),
    text("endMarker"),
    ...(c2c ? [] : [toggle("showSide")]),
    toggle("showDirection"),
    ...(format.showDirection ? [choice("directionStyle")] : []),
    toggle("showTotal"),
    ...(format.showTotal ? [choice("totalStyle")] : []),
    ...(c2c ? [toggle("phaseLabels"), toggle("cornerNotes")] : []),
    toggle("blankLineBetweenRows"),
    choice("header"),
    ...(format.header === "custom" ? [{ kind: "text", field: "headerText", multiline: true } as const] : []),
    toggle("showTitle"),
    choice("yarnKey"),
    toggle("showColorKey"),
    ...(format.showColorKey ? [toggle("keyShowsYarn")] : []),
    toggle("showNotes"),
  ];
}

export type SheetEdit =
  | { readonly ok: true; readonly format: InstructionFormat }
  | { readonly ok: false; readonly error: "rowLabel" | "tooLong" };

/**
 * One field of the draft changed, the preset turned "custom". A value the
 * stored format would refuse (a row label without "{n}", a text past its
 * limit) is refused here too, and the draft stays as it was.
 */
export function editFormat<F extends keyof InstructionFormat>(
  format: InstructionFormat,
  field: F,
  value: InstructionFormat[F],
): SheetEdit {
  const { format: next, problems } = normalizeInstructionFormat(
    { ...format, [field]: value, preset: "custom" },
    undefined,
    format,
  );
  if (problems.some((p) => p.startsWith("rowPrefix must contain"))) return { ok: false, error: "rowLabel" };
  if (problems.length > 0 || next[field] !== value) return { ok: false, error: "tooLong" };
  return { ok: true, format: next };
}

/** Whether two formats write the same rows (the sheet applies nothing when the draft is unchanged). */
export const sameFormat = (a: InstructionFormat, b: InstructionFormat): boolean =>
  (Object.keys(a) as (keyof InstructionFormat)[]).every((field) => a[field] === b[field]);
