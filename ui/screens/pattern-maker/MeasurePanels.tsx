// The measurements step's panels beside the body: fit (with the length
// adjusters and the garment's options), stitches and gauge, bust shaping,
// where to measure, and what the garment will finish at.
import { Component, useId, type ReactNode } from "react";
import { optionChoices, type ScreenOption } from "../../garments";
import { Button } from "../../shell/components";
import { Group, MeasureFields, Tile, type MeasureStepProps } from "./MeasureParts";
import { MeasureDiagram } from "./schematic/MeasureDiagram";
import { optionValue } from "./state/input";
import { lengthText } from "./state/lengths";
import {
  adjustLength,
  bustNoteKey,
  CUP_DIFFERENCES,
  easeVars,
  finishedEmptyKey,
  issueText,
  keepWarning,
  labelGaugeVars,
  linesWord,
  offeredFits,
  offeredOptions,
  optionText,
  pickFit,
  spanVars,
  typeSwatch,
  warningKey,
  type ShownIssues,
} from "./state/measure";
import type { PatternMakerState } from "./state/types";

type Step = { readonly step: MeasureStepProps };

const nounOf = ({ record, t }: MeasureStepProps) => t(`pm.garment.${record.key}.noun`);

/** The first finished row's value, in inches, once finished measurements exist. */
const firstFinished = ({ derived, record }: MeasureStepProps) => {
  const field = record.finRows[0]?.field;
  return field === undefined ? undefined : derived.finished?.[field];
};

function Panel(props: { readonly title: string; readonly tag?: string; readonly children: ReactNode }) {
  const id = useId();
  return (
    <section className="vq-pm-panel" aria-labelledby={id}>
      <div className="vq-pm-panel__head">
        <h2 id={id}>{props.title}</h2>
        {props.tag && <span className="vq-pm-tag">{props.tag}</span>}
      </div>
      {props.children}
    </section>
  );
}

function OptionControl({ step, option }: Step & { readonly option: ScreenOption }) {
  const { state, record, t, onChange } = step;
  const id = useId();
  const value = optionValue(state, record, option.id);
  const set = (next: PatternMakerState["options"][string]) =>
    onChange((current) => ({ ...current, options: { ...current.options, [option.id]: next } }));
  const title = t(`pm.opt.${option.id}.title`);
  const help = t(`pm.opt.${option.id}.help`);
  if (option.kind === "text")
    return (
      <div className="vq-pm-group">
        <label htmlFor={id} title={help}>
          <h3>{title}</h3>
        </label>
        <p id={`${id}-help`} className="vq-pm-note">
          {help}
        </p>
        <input
          id={id}
          className="vq-pm-text"
          value={typeof value === "string" ? value : ""}
          maxLength={option.maxLength}
          autoComplete="off"
          spellCheck={false}
          aria-describedby={`${id}-help`}
          onChange={(event) => set(optionText(option, event.target.value))}
        />
      </div>
    );
  const choices: readonly (string | number | boolean)[] =
    option.kind === "toggle" ? [true, false] : optionChoices(record, option.id, state.size);
  const name = (choice: string | number | boolean) =>
    typeof choice === "boolean"
      ? t(`pm.opt.${option.id}.${choice ? "on" : "off"}`)
      : typeof choice === "number"
        ? choice === 0
          ? t(`pm.opt.${option.id}.none`)
          : t(`pm.opt.${option.id}.value`, { n: lengthText(choice, state.unit), unit: t(`pm.unit.${state.unit}`) })
        : t(`pm.opt.${option.id}.${choice}`);
  return (
    <Group title={title}>
      <p className="vq-pm-note" title={help}>
        {help}
      </p>
      <div className="vq-pm-tiles">
        {choices.map((choice) => (
          <Tile key={String(choice)} name={name(choice)} pressed={choice === value} onPick={() => set(choice)} />
        ))}
      </div>
    </Group>
  );
}

export function FitPanel({ step }: Step) {
  const { state, derived, engine, record, t, onChange } = step;
  const fits = offeredFits(engine, state.size);
  const chosen = fits.find((fit) => fit.id === state.fit);
  const around = firstFinished(step);
  const unit = t(`pm.unit.${state.unit}`);
  return (
    <Panel title={t("pm.fit.title")}>
      <div className="vq-pm-tiles" role="group" aria-label={t("pm.fit.title")}>
        {fits.map((fit) => (
          <Tile
            key={fit.id}
            name={t(record.fitWords?.[fit.id] ?? `pm.fit.${fit.id}.short`)}
            sub={t(`pm.garment.${record.key}.fitEase`, easeVars(fit.ease))}
            pressed={fit.id === state.fit}
            soon={fit.available ? undefined : t("pm.garment.soon")}
            onPick={() => onChange((current) => pickFit(current, engine, fit.id))}
          />
        ))}
      </div>
      {chosen && around !== undefined && (
        <p className="vq-pm-note">
          {t(`pm.garment.${record.key}.fitNote`, {
            ...easeVars(chosen.ease),
            around: lengthText(around, state.unit),
            unit,
          })}
        </p>
      )}
      {derived.finished &&
        record.adjusts.map((adjuster) => {
          const label = t(`pm.length.${adjuster.label}`);
          const what = label.toLowerCase();
          const total = derived.finished?.[adjuster.total ?? adjuster.field];
          const adjust = adjuster.kind === "sleeve" ? state.sleeveAdjust : state.lengthAdjust;
          return (
            <Group key={adjuster.label} title={label} className="vq-pm-group vq-pm-adjust">
              {total !== undefined && (
                <p className="vq-pm-note">
                  {t(`pm.garment.${record.key}.${adjuster.kind}Help`, { total: lengthText(total, state.unit), unit })}
                </p>
              )}
              <div className="vq-pm-adjust__row">
                <Button onClick={() => onChange((current) => adjustLength(current, adjuster, -1))}>
                  {t("pm.length.shorter", { what })}
                </Button>
                <output className="vq-pm-adjust__value">
                  {t("pm.length.change", {
                    value: `${adjust > 0 ? "+" : ""}${lengthText(adjust, state.unit)}`,
                    unit,
                  })}
                </output>
                <Button onClick={() => onChange((current) => adjustLength(current, adjuster, 1))}>
                  {t("pm.length.longer", { what })}
                </Button>
              </div>
            </Group>
          );
        })}
      {offeredOptions(record, state.size).map((option) => (
        <OptionControl key={option.id} step={step} option={option} />
      ))}
    </Panel>
  );
}

function SwatchField(props: {
  readonly step: MeasureStepProps;
  readonly which: "stitches" | "rows";
  readonly label: string;
  readonly placeholder: number;
  readonly hint: string;
}) {
  const { step, which } = props;
  const id = useId();
  return (
    <div className="vq-pm-swatch__field">
      <label htmlFor={id}>{props.label}</label>
      <input
        id={id}
        className="vq-pm-text"
        inputMode="decimal"
        autoComplete="off"
        placeholder={String(props.placeholder)}
        value={step.state.swatch[which]}
        aria-describedby={props.hint}
        onChange={(event) => {
          const text = event.target.value;
          step.onChange((current) => typeSwatch(current, which, text));
        }}
      />
    </div>
  );
}

export function StitchesPanel({ step, shown }: Step & { readonly shown: ShownIssues }) {
  const { state, derived, engine, record, t, onChange } = step;
  const hint = useId();
  const title = useId();
  const span = t("pm.stitches.span", spanVars(state.unit));
  const lines = t(`pm.lines.${linesWord(record)}`);
  const gauge = engine.defaultGauge;
  const around = firstFinished(step);
  const swatch = state.gaugeMode === "swatch";
  const warning = shown.gaugeWarning;
  const setMode = (gaugeMode: PatternMakerState["gaugeMode"]) => onChange((current) => ({ ...current, gaugeMode }));
  return (
    <section className="vq-pm-panel" aria-labelledby={title}>
      <details open className="vq-pm-stitches">
        <summary className="vq-pm-panel__head">
          <h2 id={title}>{t("pm.stitches.title")}</h2>
          <span className="vq-pm-tag">{t("pm.stitches.optional")}</span>
        </summary>
        {!swatch && <p className="vq-pm-note">{t("pm.stitches.intro")}</p>}
        <Group title={t("pm.stitches.stitch")}>
          <div className="vq-pm-tiles">
            {engine.stitches.map((stitch) => (
              <Tile
                key={stitch.id}
                name={t(`pm.stitch.${stitch.id}`)}
                pressed={stitch.id === state.stitch}
                soon={stitch.available ? undefined : t("pm.garment.soon")}
                onPick={() => onChange((current) => ({ ...current, stitch: stitch.id }))}
              />
            ))}
          </div>
        </Group>
        <Group title={t("pm.stitches.gauge")}>
          <div className="vq-pm-tiles">
            <Tile
              name={t("pm.stitches.house")}
              sub={t("pm.stitches.houseCounts", { stitches: gauge.stitchesPer4in, rows: gauge.rowsPer4in, span })}
              pressed={!swatch}
              onPick={() => setMode("house")}
            />
            <Tile name={t("pm.stitches.mine")} pressed={swatch} onPick={() => setMode("swatch")} />
          </div>
        </Group>
        {swatch && (
          <div className="vq-pm-swatch">
            <SwatchField
              step={step}
              which="stitches"
              label={t("pm.stitches.stitchesIn", { span })}
              placeholder={gauge.stitchesPer4in}
              hint={hint}
            />
            <SwatchField
              step={step}
              which="rows"
              label={t("pm.stitches.linesIn", { lines, span })}
              placeholder={gauge.rowsPer4in}
              hint={hint}
            />
            <p id={hint} className="vq-pm-note">
              {t("pm.measure.swatchNote")}
            </p>
            {shown.gaugeError && (
              <p role="alert" className="vq-pm-issue vq-pm-issue--error">
                {issueText(shown.gaugeError, record, state.unit, t)}
              </p>
            )}
          </div>
        )}
        {warning ? (
          <div className="vq-pm-issue vq-pm-issue--warning" role="status">
            <p>{issueText(warning, record, state.unit, t)}</p>
            <Button onClick={() => onChange((current) => keepWarning(current, warningKey(current, derived, warning)))}>
              {t("pm.issue.keepIt")}
            </Button>
          </div>
        ) : (
          !swatch &&
          !record.noLabelWarn &&
          around !== undefined && (
            <div className="vq-pm-issue vq-pm-issue--warning">
              <p>
                <strong>{t("pm.stitches.swatchFirst")}</strong>{" "}
                {t(record.measure === "wide" ? "pm.stitches.swatchWarnWide" : "pm.stitches.swatchWarn", {
                  ...labelGaugeVars(around, gauge.stitchesPer4in, state.unit),
                  unit: t(`pm.unit.${state.unit}`),
                  noun: nounOf(step),
                })}
              </p>
            </div>
          )
        )}
      </details>
    </section>
  );
}

export function BustPanel({ step }: Step) {
  const { state, record, t, onChange } = step;
  const unit = t(`pm.unit.${state.unit}`);
  return (
    <Panel title={t("pm.bust.title")}>
      <div className="vq-pm-tiles">
        {(record.cups ?? []).map((cup) => (
          <Tile
            key={cup}
            name={t("pm.bust.cup", { cup })}
            sub={t("pm.bust.diff", { value: lengthText(CUP_DIFFERENCES[cup] ?? 0, state.unit), unit })}
            pressed={cup === state.cup}
            onPick={() => onChange((current) => ({ ...current, cup }))}
          />
        ))}
      </div>
      <p className="vq-pm-note">{t("pm.bust.help")}</p>
      <p className="vq-pm-note">{t(bustNoteKey(state.cup))}</p>
      <MeasureFields step={step} bust />
    </Panel>
  );
}

/** Draws the figure until it fails; then nothing, so that the step stays usable. */
class FigureBoundary extends Component<{ readonly children: ReactNode }, { readonly failed: boolean }> {
  override state = { failed: false };
  static getDerivedStateFromError() {
    return { failed: true };
  }
  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}

export function WherePanel({ step }: Step) {
  const { state, derived, record, t } = step;
  const geometry = derived.geometry.front;
  const noun = nounOf(step);
  return (
    <Panel title={t("pm.where.title")}>
      <p className="vq-pm-note">
        {t("pm.measure.where")}
        {state.selected !== null && t("pm.measure.whereSelected", { n: state.selected })}
      </p>
      <div className="vq-pm-figure">
        {geometry && (
          <FigureBoundary key={`${record.engineId}-${derived.stale}`}>
            <MeasureDiagram
              geometry={geometry}
              numbers={record.numbers}
              active={state.selected ?? undefined}
              label={t("pm.measure.figure", { noun, count: record.numbers.length })}
              shrink={record.shrinkMarks}
            />
          </FigureBoundary>
        )}
      </div>
      <p className="vq-pm-note">{t("pm.measure.letters", { noun })}</p>
    </Panel>
  );
}

export function FinishedPanel({ step }: Step) {
  const { state, derived, record, t } = step;
  const finished = derived.finished;
  const unit = t(`pm.unit.${state.unit}`);
  const rows = finished
    ? record.finRows.filter((row) => finished[row.field] !== undefined && (!row.whenAny || finished[row.field] > 0))
    : [];
  return (
    <section className="vq-pm-panel vq-pm-finished" aria-busy={derived.pending} aria-labelledby="vq-pm-finished">
      <h2 id="vq-pm-finished">{t("pm.finish.title", { noun: nounOf(step) })}</h2>
      {finished ? (
        <dl className="vq-pm-finished__rows">
          {rows.map((row) => (
            <div key={row.label} className="vq-pm-finished__row">
              <dt>
                {lengthText(finished[row.field], state.unit)} {unit}
              </dt>
              <dd>
                {t(`pm.finish.${row.label}`)}
                {row.sub && finished[row.sub.field] !== undefined && (
                  <span className="vq-pm-finished__sub">
                    {t(`pm.finish.${row.sub.key}`, {
                      value: lengthText(finished[row.sub.field] + (row.sub.offset ?? 0), state.unit),
                      unit,
                    })}
                  </span>
                )}
              </dd>
            </div>
          ))}
        </dl>
      ) : (
        <p className="vq-pm-note">{t(finishedEmptyKey(state, derived))}</p>
      )}
    </section>
  );
}
