// The pieces the measurements step's panels share: the step's props, a
// choice tile, a titled group, a size's name and the numbered fields.
import { useId, type ReactNode } from "react";
import type { GarmentEngine, GarmentScreenRecord, ScreenNumber } from "../../garments";
import type { Translate } from "../../shell/text";
import type { Derivation } from "./state/derive";
import { AGE_FIELD, lengthText } from "./state/lengths";
import { fieldMarks, shownIssues, typeField, type ShownIssues } from "./state/measure";
import type { Changed } from "./state/state";
import type { PatternMakerState } from "./state/types";

export interface MeasureStepProps {
  readonly state: PatternMakerState;
  readonly derived: Derivation;
  readonly engine: GarmentEngine;
  readonly record: GarmentScreenRecord;
  readonly t: Translate;
  readonly onChange: (update: (state: PatternMakerState) => PatternMakerState) => void;
  /** An audience, style or size change, told to the user with Undo when it reset typed values. */
  readonly onPickAudience: (engineId: string, audienceName: string) => void;
  readonly onPickStyle: (engineId: string) => void;
  readonly onSize: (size: string, sizeName: string) => Changed | void;
}

/** A choice tile: pressed when chosen, "Coming soon" when it cannot be picked yet. */
export function Tile(props: {
  readonly name: string;
  readonly sub?: string;
  readonly pressed: boolean;
  readonly soon?: string;
  readonly title?: string;
  readonly onPick: () => void;
}) {
  return (
    <button
      type="button"
      className="vq-pm-tile"
      aria-pressed={props.pressed}
      disabled={props.soon !== undefined}
      title={props.title}
      onClick={props.onPick}
    >
      <span className="vq-pm-tile__name">{props.name}</span>
      {props.sub && <span className="vq-pm-tile__sub">{props.sub}</span>}
      {props.soon && <span className="vq-pm-tag">{props.soon}</span>}
    </button>
  );
}

export function Group(props: { readonly title: string; readonly children: ReactNode; readonly className?: string }) {
  const id = useId();
  return (
    <div role="group" aria-labelledby={id} className={props.className ?? "vq-pm-group"}>
      <h3 id={id}>{props.title}</h3>
      {props.children}
    </div>
  );
}

/** A size as the user reads it: in size words for the garments that have them. */
export const sizeName = (t: Translate, record: GarmentScreenRecord, size: string): string =>
  record.sizeWords ? t(`pm.size.${size}`) : size;

function MeasureField(props: {
  readonly number: ScreenNumber;
  readonly props: MeasureStepProps;
  readonly shown: ShownIssues;
}) {
  const { number, shown } = props;
  const { state, derived, engine, t, onChange } = props.props;
  const id = useId();
  const typed = state.typed[number.field];
  const prefilled = derived.numbers[number.field];
  const age = number.field === AGE_FIELD;
  const shownValue =
    typed ?? (prefilled === undefined ? "" : age ? String(prefilled) : lengthText(prefilled, state.unit));
  const estimated = typed === undefined && engine.estimatedSizes.includes(state.size);
  const marks = fieldMarks(state, derived, shown, number.field);
  return (
    <div
      className="vq-pm-field"
      data-invalid={marks.invalid || undefined}
      data-warned={marks.warned || undefined}
      data-selected={state.selected === number.n || undefined}
    >
      {/* Tapping the number selects it in the figure, as focusing its field does. */}
      <span className="vq-pm-field__n" aria-hidden="true" onClick={() => document.getElementById(id)?.focus()}>
        {number.n}
      </span>
      <label htmlFor={id} className="vq-pm-field__label">
        <span className="vq-pm-field__name">{t(`pm.field.${number.field}`)}</span>
        <span className="vq-pm-field__shapes">
          {t(`pm.shapes.${number.shapes}`)}
          {estimated && ` · ${t("pm.measure.estimated")}`}
        </span>
      </label>
      <input
        id={id}
        className="vq-pm-field__input"
        inputMode="decimal"
        autoComplete="off"
        value={shownValue}
        aria-invalid={marks.invalid || undefined}
        onFocus={() => onChange((current) => ({ ...current, selected: number.n }))}
        onChange={(event) => {
          const text = event.target.value;
          onChange((current) => typeField(current, number.field, text));
        }}
      />
      <span className="vq-pm-field__unit">{age ? t("pm.measure.years") : t(`pm.unit.${state.unit}`)}</span>
    </div>
  );
}

/** The numbered fields of a group: the body's, or the bust panel's. */
export function MeasureFields(props: { readonly step: MeasureStepProps; readonly bust: boolean }) {
  const { step, bust } = props;
  const shown = shownIssues(step.state, step.derived);
  const numbers = step.record.numbers.filter((number) => (number.group === "bust") === bust);
  return (
    <div className="vq-pm-fields">
      {numbers.map((number) => (
        <MeasureField key={number.field} number={number} props={step} shown={shown} />
      ))}
    </div>
  );
}
