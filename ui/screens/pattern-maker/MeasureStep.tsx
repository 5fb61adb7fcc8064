// "Your measurements": the body panel (units, who it is sized for, style,
// the size to start from and the numbered measurements), the issues, and
// the panels for fit, bust shaping, stitches, where to measure and the
// finished size: three columns in a large window, else the body panel
// followed by tabs (beside it, each column scrolling on its own).
import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import {
  engineFor,
  findGarmentEngine,
  garmentCard,
  screenRecord,
  stylesOffered,
  type DraftIssue,
  type GarmentAudience,
} from "../../garments";
import { Button, SegmentedControl } from "../../shell/components";
import { Group, MeasureFields, sizeName, Tile, type MeasureStepProps } from "./MeasureParts";
import { BustPanel, FinishedPanel, FitPanel, StitchesPanel, WherePanel } from "./MeasurePanels";
import { lengthText, switchUnit } from "./state/lengths";
import {
  applySuggestion,
  issueText,
  keepWarning,
  shownIssues,
  sizeNote,
  warningKey,
  type ShownIssues,
} from "./state/measure";
import type { LengthUnit } from "./state/types";

/** The window the three columns need. */
export const WIDE_LAYOUT = { width: 1340, height: 920 } as const;

/** Whether the window is large enough for the three columns, followed as it is resized. */
function useWideWindow(): boolean {
  const wide = () => window.innerWidth >= WIDE_LAYOUT.width && window.innerHeight >= WIDE_LAYOUT.height;
  const [isWide, setWide] = useState(wide);
  useEffect(() => {
    const onResize = () => setWide(wide());
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return isWide;
}

/** The issue card: up to two errors, else the first open warning with its actions. */
export function Issues(props: { readonly step: MeasureStepProps; readonly shown: ShownIssues }) {
  const { step, shown } = props;
  const { state, derived, record, t, onChange } = step;
  const text = (issue: DraftIssue) => issueText(issue, record, state.unit, t);
  const { warning } = shown;
  if (shown.errors.length === 0 && !warning) return null;
  const field = warning?.fields[0];
  const typedValue = field === undefined ? NaN : derived.numbers[field];
  return (
    <section className="vq-pm-issues" aria-label={t("pm.measure.issues")}>
      {shown.errors.map((issue) => (
        <p key={`${issue.code} ${issue.fields.join(" ")}`} role="alert" className="vq-pm-issue vq-pm-issue--error">
          {text(issue)}
        </p>
      ))}
      {warning && (
        <div className="vq-pm-issue vq-pm-issue--warning" role="status">
          <p>{text(warning)}</p>
          <div className="vq-pm-issue__actions">
            {warning.suggested !== undefined && (
              <Button onClick={() => onChange((current) => applySuggestion(current, warning))}>
                {t("pm.issue.use", {
                  value: lengthText(warning.suggested, state.unit),
                  unit: t(`pm.unit.${state.unit}`),
                })}
              </Button>
            )}
            <Button onClick={() => onChange((current) => keepWarning(current, warningKey(current, derived, warning)))}>
              {warning.suggested !== undefined && Number.isFinite(typedValue)
                ? t("pm.issue.keep", { value: lengthText(typedValue, state.unit), unit: t(`pm.unit.${state.unit}`) })
                : t("pm.issue.keepIt")}
            </Button>
            {shown.more > 0 && <span className="vq-pm-issue__more">{t("pm.issue.more", { count: shown.more })}</span>}
          </div>
        </div>
      )}
    </section>
  );
}

function BodyPanel(props: { readonly step: MeasureStepProps; readonly issues?: ReactNode }) {
  const { step } = props;
  const { state, engine, record, t, onChange } = step;
  const card = garmentCard(record.cardId);
  const unitLabel = t(`pm.unit.${state.unit}`);
  const note = sizeNote(record, engine, state.size, state.unit);
  const place = t(`pm.field.${record.placeField}`).toLowerCase();
  const audienceName = (audience: GarmentAudience) => t(`pm.audience.${audience}`);
  const soonSizes = Object.keys(record.soon ?? {});
  return (
    <section className="vq-pm-panel vq-pm-body-panel" aria-labelledby="vq-pm-body">
      <div className="vq-pm-panel__head">
        <h2 id="vq-pm-body">{t("pm.measure.body")}</h2>
        <SegmentedControl<LengthUnit>
          label={t("pm.measure.units")}
          value={state.unit}
          options={[
            { value: "in", label: t("pm.unit.in") },
            { value: "cm", label: t("pm.unit.cm") },
          ]}
          onChange={(unit) => onChange((current) => switchUnit(current, unit))}
        />
      </div>
      {card && (
        <Group title={t("pm.measure.sizedFor")}>
          <div className="vq-pm-tiles">
            {card.audiences.map((audience) => {
              const engineId = engineFor(card.id, audience, record.style);
              const sizes = (engineId && findGarmentEngine(engineId)?.sizes) || [];
              const other = engineId ? screenRecord(engineId) : undefined;
              const words = (size: string) => (other ? sizeName(t, other, size) : size);
              return (
                <Tile
                  key={audience}
                  name={audienceName(audience)}
                  sub={
                    sizes.length > 0
                      ? t("pm.measure.range", { from: words(sizes[0]), to: words(sizes[sizes.length - 1]) })
                      : undefined
                  }
                  pressed={audience === record.audience}
                  soon={engineId ? undefined : t("pm.garment.soon")}
                  onPick={() => engineId && step.onPickAudience(engineId, audienceName(audience))}
                />
              );
            })}
          </div>
        </Group>
      )}
      {card && card.styles.length > 1 && (
        <Group title={t("pm.measure.style")}>
          <div className="vq-pm-tiles">
            {card.styles.map((style) => {
              const offered = stylesOffered(card.id, record.audience).includes(style);
              const engineId = engineFor(card.id, record.audience, style);
              const sub = t(`pm.style.${style}.sub`);
              return (
                <Tile
                  key={style}
                  name={t(`pm.style.${style}.name`)}
                  sub={sub}
                  title={sub}
                  pressed={style === record.style}
                  soon={offered ? undefined : t("pm.garment.soon")}
                  onPick={() => offered && engineId && step.onPickStyle(engineId)}
                />
              );
            })}
            {card.id === "cardigan" && record.audience !== "womens" && (
              <Tile
                name={t("pm.measure.styleSoon", { audience: audienceName("womens"), style: t("pm.style.hood.name") })}
                pressed={false}
                soon={t("pm.garment.soon")}
                onPick={() => undefined}
              />
            )}
          </div>
        </Group>
      )}
      <Group title={t("pm.measure.startSize")}>
        <div className="vq-pm-chips">
          {soonSizes.map((size) => (
            <Tile
              key={`soon-${size}`}
              name={sizeName(t, record, size)}
              pressed={false}
              soon={t("pm.garment.soon")}
              onPick={() => undefined}
            />
          ))}
          {engine.sizes.map((size) => (
            <Tile
              key={size}
              name={sizeName(t, record, size)}
              pressed={size === state.size}
              onPick={() => step.onSize(size, sizeName(t, record, size))}
            />
          ))}
        </div>
        <p className="vq-pm-note">
          {t(note.key, { size: sizeName(t, record, state.size), chest: note.value, unit: unitLabel, place })}
          {note.estimated && ` ${t("pm.size.estimated")}`}
        </p>
      </Group>
      <MeasureFields step={step} bust={false} />
      <p className="vq-pm-note">{t("pm.measure.thin")}</p>
      {props.issues}
    </section>
  );
}

type Tab = "fit" | "bust" | "stitches" | "where";

const TAB_KEYS: Readonly<Record<string, (index: number, count: number) => number>> = {
  ArrowRight: (i, n) => (i + 1) % n,
  ArrowDown: (i, n) => (i + 1) % n,
  ArrowLeft: (i, n) => (i - 1 + n) % n,
  ArrowUp: (i, n) => (i - 1 + n) % n,
  Home: () => 0,
  End: (_i, n) => n - 1,
};

/** The tabs of the smaller window, moved between with the arrow keys, Home and End. */
function Tabs(props: { readonly step: MeasureStepProps; readonly shown: ShownIssues; readonly cups: boolean }) {
  const { step, shown, cups } = props;
  const { t } = step;
  const base = useId();
  const [tab, setTab] = useState<Tab>("fit");
  const buttons = useRef<Partial<Record<Tab, HTMLButtonElement | null>>>({});
  const tabs: readonly (readonly [Tab, string])[] = [
    ["fit", t("pm.fit.title")],
    ...(cups ? [["bust", t("pm.bust.title")] as const] : []),
    ["stitches", cups ? t("pm.stitches.tab") : t("pm.stitches.title")],
    ["where", t("pm.where.title")],
  ];
  const current = tabs.some(([id]) => id === tab) ? tab : "fit";
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const move = TAB_KEYS[event.key];
    if (!move) return;
    event.preventDefault();
    const index = tabs.findIndex(([id]) => id === current);
    const next = tabs[move(index, tabs.length)][0];
    setTab(next);
    buttons.current[next]?.focus();
  };
  const panel: Record<Tab, ReactNode> = {
    fit: <FitPanel step={step} />,
    bust: <BustPanel step={step} />,
    stitches: <StitchesPanel step={step} shown={shown} />,
    where: <WherePanel step={step} />,
  };
  return (
    <div className="vq-pm-tabs">
      <div role="tablist" aria-label={t("pm.measure.panels")} className="vq-pm-tabs__list" onKeyDown={onKeyDown}>
        {tabs.map(([id, name]) => (
          <button
            key={id}
            ref={(node) => void (buttons.current[id] = node)}
            type="button"
            role="tab"
            id={`${base}-${id}`}
            aria-selected={id === current}
            aria-controls={`${base}-panel`}
            tabIndex={id === current ? 0 : -1}
            onClick={() => setTab(id)}
          >
            {name}
          </button>
        ))}
      </div>
      <div role="tabpanel" id={`${base}-panel`} aria-labelledby={`${base}-${current}`} className="vq-pm-tabs__panel">
        {panel[current]}
      </div>
    </div>
  );
}

export function MeasureStep(props: MeasureStepProps) {
  const wide = useWideWindow();
  const shown = shownIssues(props.state, props.derived);
  const cups = (props.record.cups?.length ?? 0) > 0;
  const issues = <Issues step={props} shown={shown} />;
  const hasIssues = shown.errors.length > 0 || shown.warning !== undefined;
  if (wide)
    return (
      <div className="vq-pm-measure vq-pm-measure--wide">
        <div className="vq-pm-column">
          <BodyPanel step={props} issues={issues} />
          {cups && <BustPanel step={props} />}
        </div>
        <div className="vq-pm-column">
          <FitPanel step={props} />
          <StitchesPanel step={props} shown={shown} />
        </div>
        <div className="vq-pm-column">
          <WherePanel step={props} />
          <FinishedPanel step={props} />
        </div>
      </div>
    );
  return (
    <div className="vq-pm-measure">
      <div className="vq-pm-column">
        <BodyPanel step={props} />
      </div>
      <div className="vq-pm-column">
        <Tabs step={props} shown={shown} cups={cups} />
        {hasIssues ? issues : <FinishedPanel step={props} />}
      </div>
    </div>
  );
}
