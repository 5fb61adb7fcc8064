import type { ReactNode } from "react";
import type { ChartTab } from "../../../app/manager";
import type { Point } from "../../../base/page-geometry";
import { setGauge, withLabel, type Gauge } from "../../../document";
import { Button, Disclosure, Field, PrimaryButton, SegmentedControl, Spinner } from "../../../shell/components";
import { DialogFrame } from "../../../shell/overlays";
import type { Translate } from "../../../shell/text";
import { gaugeSettings, type RulerUnit, type VisionClient, type VisionSettings } from "../../../vision";
import { PhotoIntake } from "../PhotoIntake";
import { PhotoMarker } from "../PhotoMarker";
import { PhotoStage } from "../PhotoStage";
import { usePhotoInput, type PhotoInputDeps } from "../photo-input";
import type { StageShape } from "../StageOverlay";
import {
  baseGauge,
  canCount,
  countedGauge,
  craftCounting,
  digitsOnly,
  gaugeToSet,
  markersTooClose,
  MM_PER_INCH,
  photoScale,
  swatchYarn,
  typedLength,
  type GaugeReference,
  type GaugeStep,
} from "./gauge-state";
import { useGaugePhoto, type GaugePhoto } from "./use-gauge-photo";
import "./gauge.css";

/** The longer side of the photo the gauge reader works on. */
const GAUGE_WORK_SIDE = 3000;
/** Per 4 inches to per 10 cm. */
const PER_10CM = 100 / (4 * MM_PER_INCH);

/** The active chart as far as the gauge dialog reads it. */
export type GaugeChart = Pick<ChartTab, "doc" | "readOnly" | "trackingLocked">;

export interface GaugeToast {
  readonly message: string;
  readonly action: { readonly label: string; readonly run: () => void };
}

export interface GaugeDialogProps {
  /** The active chart as it stands. */
  readonly chart: GaugeChart;
  /** The remote "gaugePhoto" settings. */
  readonly settings: VisionSettings | undefined;
  readonly photoDeps: PhotoInputDeps;
  readonly t: Translate;
  readonly showToast: (toast: GaugeToast) => void;
  readonly onClose: () => void;
  /** Makes the dialog's vision client (the vision worker's by default). */
  readonly createClient?: () => VisionClient;
}

const oneDecimal = (n: number): string => n.toFixed(1);

const STEPS: readonly GaugeStep[] = ["photo", "scale", "count"];

function Stepper({
  step,
  hasPicture,
  go,
  t,
}: {
  readonly step: GaugeStep;
  readonly hasPicture: boolean;
  readonly go: (step: GaugeStep) => void;
  readonly t: Translate;
}) {
  const at = STEPS.indexOf(step);
  return (
    <ol className="vq-gauge-steps" aria-label={t("gauge.steps")}>
      {STEPS.map((s, i) => (
        <li key={s}>
          <Button
            aria-current={s === step ? "step" : undefined}
            disabled={i > at || (i > 0 && !hasPicture)}
            onClick={() => go(s)}
          >
            {`${i + 1}. ${t(`gauge.step.${s}`)}`}
          </Button>
        </li>
      ))}
    </ol>
  );
}

function Coaching({ photo, t }: { readonly photo: GaugePhoto; readonly t: Translate }) {
  const options: readonly { value: GaugeReference; label: string }[] = [
    { value: "ruler", label: t("gauge.against.ruler") },
    { value: "card", label: t("gauge.against.card") },
  ];
  return (
    <div className="vq-gauge-coaching">
      <p>{t("gauge.coaching")}</p>
      <p>{t("gauge.coaching.private")}</p>
      <div className="vq-gauge-against">
        <span aria-hidden="true">{t("gauge.against")}</span>
        <SegmentedControl
          label={t("gauge.against")}
          options={options}
          value={photo.state.reference}
          onChange={(reference) => photo.patch({ reference })}
        />
      </div>
    </div>
  );
}

const Note = ({ children }: { readonly children: ReactNode }) => <p role="note">{children}</p>;

/** "Measure my swatch": the active chart's gauge from a photo of a swatch beside a ruler or a card. */
export function GaugeDialog(props: GaugeDialogProps) {
  const { chart, t, onClose } = props;
  const doc = chart.doc;
  const pattern = doc?.pattern;
  const craft = pattern?.craft ?? "graphghan";
  const metric = pattern?.units === "metric";
  const settings = gaugeSettings(props.settings);
  const { stitchesWord, fabric } = craftCounting(craft);
  const photo = useGaugePhoto({
    t,
    units: pattern?.units ?? "imperial",
    fabric,
    raw: props.settings,
    settings,
    createClient: props.createClient,
  });
  const input = usePhotoInput(props.photoDeps, { workMaxSide: GAUGE_WORK_SIDE, onPhoto: photo.load });
  const { state, picture } = photo;
  const scale = photoScale(state, settings);
  const measured = state.step === "count" ? countedGauge(state, scale.pxPerMm) : null;
  const canChange = doc !== null && !chart.readOnly && !chart.trackingLocked;
  const stitches = t(`gauge.word.${stitchesWord}`);
  const per = t(metric ? "gauge.per.cm" : "gauge.per.in");

  const base = baseGauge(pattern?.gauge, craft);
  const yardsPerCell = measured ? swatchYarn(state, measured, base, metric) : null;

  const apply = () => {
    if (!measured || !doc || !canChange) return;
    const gauge: Gauge = gaugeToSet(base, measured, yardsPerCell);
    if (doc.execute(withLabel(setGauge(gauge), t("gauge.history"))))
      props.showToast({
        message: t("gauge.toast"),
        action: { label: t("toast.undo"), run: () => void doc.undo() },
      });
    onClose();
  };
  const next = () => {
    if (scale.pxPerMm !== null && canCount(state, scale)) photo.count(scale.pxPerMm);
  };
  const back = () => photo.patch({ step: state.step === "count" ? "scale" : "photo" });

  const shapes: StageShape[] = [];
  const markers: ReactNode[] = [];
  const marker = (key: string, at: Point, label: string, onMove: (at: Point) => void, letter?: string) =>
    markers.push(<PhotoMarker key={key} at={at} label={label} letter={letter} onMove={onMove} />);
  if (state.step === "scale" && state.reference === "ruler") {
    shapes.push({ kind: "line", points: state.ruler });
    marker("a", state.ruler[0], t("gauge.marker.a"), (at) => photo.moveMarker("ruler", 0, at), "A");
    marker("b", state.ruler[1], t("gauge.marker.b"), (at) => photo.moveMarker("ruler", 1, at), "B");
  } else if (state.step === "scale") {
    shapes.push({ kind: "line", points: state.corners, closed: true });
    state.corners.forEach((at, i) =>
      marker(`c${i}`, at, t("gauge.corner", { n: i + 1 }), (to) => photo.moveCorner(i, to), String(i + 1)),
    );
  } else if (state.step === "count" && state.size) {
    const radius = Math.max(3, state.size.width / 220);
    shapes.push({ kind: "line", points: state.stitchMarks }, { kind: "line", points: state.rowMarks, tone: "warm" });
    const ticks = [...(state.readings?.stitches?.ticks ?? []), ...(state.readings?.rows?.ticks ?? [])];
    if (ticks.length > 0) shapes.push({ kind: "dots", points: ticks, radius });
    const names = [
      ["stitchMarks", 0, t("gauge.mark.stitchStart", { stitches })],
      ["stitchMarks", 1, t("gauge.mark.stitchEnd", { stitches })],
      ["rowMarks", 0, t("gauge.mark.rowStart")],
      ["rowMarks", 1, t("gauge.mark.rowEnd")],
    ] as const;
    for (const [key, i, label] of names)
      marker(`${key}${i}`, state[key][i], label, (at) => photo.moveMarker(key, i, at));
  }

  const unitOptions: readonly { value: RulerUnit; label: string }[] = [
    { value: "in", label: t("gauge.unit.in") },
    { value: "cm", label: t("gauge.unit.cm") },
  ];
  const scaleSide = (
    <>
      {state.reference === "ruler" ? (
        <>
          <Note>{t(state.rulerFound ? "gauge.ruler.drag" : "gauge.ruler.notFound")}</Note>
          <div className="vq-gauge-distance">
            <Field label={t("gauge.distance")}>
              {({ id }) => (
                <input
                  id={id}
                  type="text"
                  inputMode="decimal"
                  aria-invalid={typedLength(state.distance) === null || undefined}
                  value={state.distance}
                  onChange={(event) => photo.patch({ distance: event.target.value })}
                />
              )}
            </Field>
            <SegmentedControl
              label={t("gauge.unit")}
              options={unitOptions}
              value={state.unit}
              onChange={(unit) => photo.patch({ unit })}
            />
          </div>
          {markersTooClose(state) ? <Note>{t("gauge.apart")}</Note> : null}
        </>
      ) : (
        <>
          <Note>{t("gauge.card.notFound")}</Note>
          <Note>{t("gauge.card.size")}</Note>
          {scale.tilted ? <Note>{t("gauge.card.tilted")}</Note> : null}
        </>
      )}
      {scale.pxPerMm !== null ? (
        <p>
          {t("gauge.scale", {
            n: Math.round(scale.pxPerMm * (state.unit === "cm" ? 10 : MM_PER_INCH)),
            unit: state.unit,
          })}
        </p>
      ) : null}
      <p className="vq-gauge-hint">{t("gauge.hint")}</p>
    </>
  );

  const readings = state.readings;
  const countNote =
    !readings?.stitches && !readings?.rows
      ? "gauge.note.none"
      : state.suggested
        ? "gauge.note.suggested"
        : "gauge.note.manual";
  const countField = (which: "stitchCount" | "rowCount") => {
    const reading = which === "stitchCount" ? readings?.stitches : readings?.rows;
    const guess = state.suggested && reading?.lowConfidence === true && state[which] === String(reading.count);
    return (
      <Field
        label={t(which === "rowCount" ? "gauge.count.rows" : `gauge.count.${stitchesWord}`)}
        help={guess ? t("gauge.count.guess") : undefined}
      >
        {({ id, describedBy }) => (
          <input
            id={id}
            type="text"
            inputMode="numeric"
            placeholder="—"
            aria-describedby={describedBy}
            value={state[which]}
            onChange={(event) => photo.patch({ [which]: digitsOnly(event.target.value), suggested: false })}
          />
        )}
      </Field>
    );
  };
  const lengthField = (which: "yarnUsed" | "swatchWidth" | "swatchHeight", label: string) => (
    <Field label={label}>
      {({ id }) => (
        <input
          id={id}
          type="text"
          inputMode="decimal"
          aria-invalid={(state[which] !== "" && typedLength(state[which]) === null) || undefined}
          value={state[which]}
          onChange={(event) => photo.patch({ [which]: event.target.value })}
        />
      )}
    </Field>
  );
  const current = pattern?.gauge;
  const perUnit = (n: number) => oneDecimal(metric ? n * PER_10CM : n);
  const countSide = (
    <>
      <Note>{t(countNote, { stitches })}</Note>
      {countNote === "gauge.note.suggested" ? <Note>{t("gauge.note.beta")}</Note> : null}
      <div className="vq-gauge-counts">
        {countField("stitchCount")}
        {countField("rowCount")}
      </div>
      <p role="status">
        {measured
          ? t("gauge.line", {
              sts: oneDecimal(metric ? measured.stitchesPer10cm : measured.stitchesPer4in),
              rows: oneDecimal(metric ? measured.rowsPer10cm : measured.rowsPer4in),
              stitches,
              per,
            })
          : t("gauge.line.missing")}
      </p>
      {state.box && scale.pxPerMm !== null && state.box.width / scale.pxPerMm / MM_PER_INCH < settings.smallSwatchIn ? (
        <Note>{t("gauge.small", { n: settings.smallSwatchIn })}</Note>
      ) : null}
      {current ? (
        <p className="vq-gauge-hint">
          {t("gauge.now", { sts: perUnit(current.stitchesPer4in), rows: perUnit(current.rowsPer4in), per })}
        </p>
      ) : null}
      <Disclosure title={t("gauge.yarn")} open={state.yarnOpen} onToggle={(yarnOpen) => photo.patch({ yarnOpen })}>
        <div className="vq-gauge-yarn">
          {lengthField("yarnUsed", t(metric ? "gauge.yarn.used.m" : "gauge.yarn.used.yd"))}
          <div
            className="vq-gauge-counts"
            role="group"
            aria-label={t(metric ? "gauge.yarn.size.cm" : "gauge.yarn.size.in")}
          >
            <span aria-hidden="true">{t(metric ? "gauge.yarn.size.cm" : "gauge.yarn.size.in")}</span>
            {lengthField("swatchWidth", t("gauge.yarn.width"))}
            {lengthField("swatchHeight", t("gauge.yarn.height"))}
          </div>
          {yardsPerCell !== null ? (
            <p role="status">
              {t(metric ? "gauge.yarn.perCell.m" : "gauge.yarn.perCell.yd", {
                n: (metric ? yardsPerCell * 0.9144 : yardsPerCell).toFixed(2),
                cell: t(`noun.cell.${craft}`),
              })}
            </p>
          ) : null}
        </div>
      </Disclosure>
    </>
  );

  const footerStart =
    state.step === "count" && !canChange ? <span className="vq-gauge-footer-note">{t("gauge.readOnly")}</span> : null;
  const footer = (
    <>
      {state.step !== "photo" ? <Button onClick={back}>{t("gauge.back")}</Button> : null}
      <Button onClick={onClose}>{t("gauge.cancel")}</Button>
      {state.step === "scale" ? (
        <PrimaryButton disabled={!canCount(state, scale)} onClick={next}>
          {t("gauge.next")}
        </PrimaryButton>
      ) : null}
      {state.step === "count" ? (
        <PrimaryButton disabled={!measured || !canChange} onClick={apply}>
          {t("gauge.use")}
        </PrimaryButton>
      ) : null}
    </>
  );

  const busy = state.busy ? (
    <p className="vq-gauge-busy" role="status">
      <Spinner />
      {t(state.busy === "ruler" ? "gauge.lookingRuler" : "gauge.lookingStitches")}
    </p>
  ) : null;
  const onStage = picture !== null && state.step !== "photo" && state.size !== null;

  return (
    <DialogFrame
      title={t("gauge.title")}
      size="xl"
      fill={onStage}
      body={onStage ? "fit" : "scroll"}
      onClose={onClose}
      closeLabel={t("gauge.close")}
      footer={footer}
      footerStart={footerStart}
    >
      <div className="vq-gauge-body">
        <Stepper step={state.step} hasPicture={picture !== null} go={(step) => photo.patch({ step })} t={t} />
        {onStage ? (
          <div className="vq-gauge-layout">
            <PhotoStage
              picture={{
                width: state.size!.width,
                height: state.size!.height,
                display: picture.display,
                displayWidth: picture.displayWidth,
                displayHeight: picture.displayHeight,
              }}
              label={t(state.step === "count" ? "gauge.stage.count" : "gauge.stage.scale")}
              shapes={shapes}
            >
              {markers}
            </PhotoStage>
            <div className="vq-gauge-side">
              {busy}
              {state.failed ? (
                <p className="vq-gauge-warning" role="alert">
                  {state.failed}
                </p>
              ) : null}
              {state.step === "scale" ? scaleSide : countSide}
            </div>
          </div>
        ) : (
          <>
            <PhotoIntake photo={input} label={t("gauge.intake")} t={t} coaching={<Coaching photo={photo} t={t} />} />
            {busy}
          </>
        )}
      </div>
    </DialogFrame>
  );
}
