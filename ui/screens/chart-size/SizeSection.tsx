import { useEffect, useId, useState, type ReactNode } from "react";
import type { Units } from "../../document";
import {
  SIZE_PRESETS,
  YARN_WEIGHTS,
  projectCraft,
  projectSizeGroup,
  type ChartSizeChoice,
  type ChartSizePlan,
  type PhotoProject,
  type SizePreset,
} from "../../photo/project";
import { SegmentedControl } from "../../shell/components";
import type { Translate } from "../../shell/text";
import { radioKeys } from "./radio-keys";
import { checkSide, displayLength, formatLength, sideText, unitText, weightLabel, type SizeUnit } from "./size-texts";

interface SizeSectionProps {
  readonly t: Translate;
  readonly project: PhotoProject;
  readonly size: ChartSizeChoice;
  readonly plan: ChartSizePlan;
  readonly units: Units;
  readonly onSize: (size: ChartSizeChoice) => void;
  /** Whether every typed side is a size a chart can have. */
  readonly onValid: (valid: boolean) => void;
}

const FIELD_ERRORS = {
  notNumber: "newPattern.field.notNumber",
  min: "newPattern.field.min",
  max: "newPattern.field.max",
} as const;

/**
 * "How big should it be?": the group's presets and Custom as one radio
 * group (arrows move and wrap), and for Custom a width and a length typed
 * as cells or as the finished size. A side that does not parse is marked
 * and explained; leaving it puts back the size the chart has now.
 */
export function SizeSection({ t, project, size, plan, units, onSize, onValid }: SizeSectionProps) {
  const { presets } = SIZE_PRESETS[projectSizeGroup(project)];
  const [unit, setUnit] = useState<SizeUnit>("count");
  const [texts, setTexts] = useState({ cols: String(plan.cols), rows: String(plan.rows) });
  const widthId = useId();
  const lengthId = useId();
  const custom = size.kind === "custom";
  const sides = {
    cols: checkSide(texts.cols, unit, true, project, units),
    rows: checkSide(texts.rows, unit, false, project, units),
  };
  const valid = !custom || (sides.cols.ok && sides.rows.ok);
  useEffect(() => onValid(valid), [valid, onValid]);
  // The fields follow the plan, except the one being typed in.
  const [editing, setEditing] = useState<"cols" | "rows" | null>(null);
  const shown = {
    cols: sideText(plan.cols, unit, true, project, units),
    rows: sideText(plan.rows, unit, false, project, units),
  };
  const { cols: shownCols, rows: shownRows } = shown;
  useEffect(
    () =>
      setTexts((typed) => ({
        cols: editing === "cols" ? typed.cols : shownCols,
        rows: editing === "rows" ? typed.rows : shownRows,
      })),
    [shownCols, shownRows, editing],
  );

  const entries = [...presets.map((p) => p.id), "custom"];
  const current = size.kind === "preset" ? size.id : "custom";
  const choose = (id: string) =>
    onSize(id === "custom" ? { kind: "custom", cols: plan.cols, rows: plan.rows, free: true } : { kind: "preset", id });
  const onKey = radioKeys(entries, current, choose, (id) => `${widthId}-size-${id}`);
  const edit = (side: "cols" | "rows", text: string) => {
    setEditing(side);
    const next = { ...texts, [side]: text };
    setTexts(next);
    const cols = checkSide(next.cols, unit, true, project, units);
    const rows = checkSide(next.rows, unit, false, project, units);
    if (cols.ok && rows.ok) onSize({ kind: "custom", cols: cols.cells, rows: rows.cells, free: true });
  };
  /** Leaving a field (or Enter) shows the size the chart has now: the typed one when valid, else the one before. */
  const commit = () => setEditing(null);
  const unitLabel = unit === "count" ? t(`noun.cellsPlural.${projectCraft(project)}`) : unitText(t, units);

  return (
    <section className="vq-newchart__section" aria-labelledby={`${widthId}-size`}>
      <h2 id={`${widthId}-size`} className="vq-newchart__question">
        {t("newPattern.howBig")}
      </h2>
      <div role="radiogroup" aria-labelledby={`${widthId}-size`} className="vq-newchart__sizes" onKeyDown={onKey}>
        <PresetOptions
          t={t}
          presets={presets}
          current={current}
          units={units}
          idFor={(id) => `${widthId}-size-${id}`}
          onChoose={choose}
        />
        <ChoiceOption
          id={`${widthId}-size-custom`}
          checked={custom}
          onChoose={() => choose("custom")}
          label={t("newPattern.size.custom")}
        >
          {t("newPattern.size.any")}
        </ChoiceOption>
      </div>
      {custom && (
        <div className="vq-newchart__custom">
          <SegmentedControl
            label={t("newPattern.size.custom")}
            value={unit}
            onChange={(next) => setUnit(next as SizeUnit)}
            options={[
              { value: "count", label: t(`noun.cellsPlural.${projectCraft(project)}`) },
              { value: "finished", label: unitText(t, units) },
            ]}
          />
          <div className="vq-newchart__fields">
            {(["cols", "rows"] as const).map((side) => {
              const id = side === "cols" ? widthId : lengthId;
              const check = sides[side];
              return (
                <label key={side} className="vq-newchart__field" htmlFor={id}>
                  <span>{t(side === "cols" ? "size.custom.width" : "photo.custom.length")}</span>
                  <input
                    id={id}
                    inputMode={unit === "count" ? "numeric" : "decimal"}
                    value={texts[side]}
                    aria-invalid={!check.ok}
                    aria-describedby={check.ok ? undefined : `${id}-error`}
                    onChange={(event) => edit(side, event.target.value)}
                    onFocus={() => setEditing(side)}
                    onBlur={commit}
                    onKeyDown={(event) => event.key === "Enter" && commit()}
                  />
                  <span className="vq-newchart__unit">{unitLabel}</span>
                  {!check.ok && (
                    <span id={`${id}-error`} className="vq-newchart__error" role="alert">
                      {t(FIELD_ERRORS[check.error], { max: 2000 })}
                    </span>
                  )}
                </label>
              );
            })}
          </div>
        </div>
      )}
    </section>
  );
}

/** A size group's presets as radio options, each with its finished size. */
export function PresetOptions(props: {
  readonly t: Translate;
  readonly presets: readonly SizePreset[];
  readonly current: string;
  readonly units: Units;
  readonly idFor: (id: string) => string;
  readonly onChoose: (id: string) => void;
}) {
  const { t, units } = props;
  return props.presets.map((p) => (
    <ChoiceOption
      key={p.id}
      id={props.idFor(p.id)}
      checked={props.current === p.id}
      onChoose={() => props.onChoose(p.id)}
      label={t(p.labelKey)}
    >
      {t("newPattern.size.value", {
        width: formatLength(displayLength(p.widthIn, units)),
        height: formatLength(displayLength(p.heightIn, units)),
        unit: unitText(t, units),
      })}
    </ChoiceOption>
  ));
}

/** The yarn weights, each with its hook or needle size. */
export function WeightSelect({
  t,
  project,
  className,
  onWeight,
}: {
  readonly t: Translate;
  readonly project: PhotoProject;
  readonly className: string;
  readonly onWeight: (weight: number) => void;
}) {
  return (
    <label className={className}>
      <span>{t("newPattern.yarnWeight")}</span>
      <select value={project.weight} onChange={(event) => onWeight(Number(event.target.value))}>
        {YARN_WEIGHTS.map((w) => (
          <option key={w.weight} value={w.weight}>
            {weightLabel(t, project, w)}
          </option>
        ))}
      </select>
    </label>
  );
}

export function ChoiceOption(props: {
  readonly id: string;
  readonly checked: boolean;
  readonly onChoose: () => void;
  readonly label: string;
  readonly children?: string | undefined;
  readonly glyph?: ReactNode;
}) {
  return (
    <button
      type="button"
      role="radio"
      id={props.id}
      aria-checked={props.checked}
      tabIndex={props.checked ? 0 : -1}
      className="vq-newchart__option"
      onClick={props.onChoose}
    >
      {props.glyph}
      <span className="vq-newchart__option-title">{props.label}</span>
      {props.children ? <span className="vq-newchart__option-desc">{props.children}</span> : null}
    </button>
  );
}
