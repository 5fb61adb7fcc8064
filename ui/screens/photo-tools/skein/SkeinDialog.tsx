import { useState, type ReactNode } from "react";
import { rgbToHex } from "../../../document";
import type { Rgb } from "../../../base/vocabulary";
import { Button, Disclosure, PrimaryButton, SegmentedControl, Spinner } from "../../../shell/components";
import { DialogFrame } from "../../../shell/overlays";
import type { Translate } from "../../../shell/text";
import { skeinSettings, type SkeinMode, type VisionClient, type VisionSettings } from "../../../vision";
import { ColorValueField } from "../../settings";
import { PhotoIntake } from "../PhotoIntake";
import { PhotoStage, useStageGeometry } from "../PhotoStage";
import { usePhotoInput, type PhotoInputDeps } from "../photo-input";
import type { StageShape } from "../StageOverlay";
import { chartTarget, setEntryColor, type SkeinChart } from "./chart-target";
import {
  checkedRgb,
  colorInUse,
  colorUsable,
  correctionLabelKey,
  noteKeys,
  tagPoint,
  uncorrected,
  type SkeinView,
} from "./reading";
import { useSkeinPhoto, type SkeinPhoto } from "./use-skein-photo";
import lampPicture from "./coaching/lamp.jpg";
import paperPicture from "./coaching/paper.jpg";
import shadowPicture from "./coaching/shadow.jpg";
import "./skein.css";

/** The longer side of the photo the skein reader works on. */
const SKEIN_WORK_SIDE = 1600;

export interface SkeinToast {
  readonly message: string;
  readonly action: { readonly label: string; readonly run: () => void };
}

export interface SkeinDialogProps {
  /** The palette colour to set; null to add the skein's colour as a new one. */
  readonly paletteKey: number | null;
  /** The active chart as it stands; none without one. */
  readonly chart: SkeinChart | undefined;
  /** The remote "skeinMatch" settings. */
  readonly settings: VisionSettings | undefined;
  readonly photoDeps: PhotoInputDeps;
  readonly t: Translate;
  /** Runs an editor command of the active chart. */
  readonly runCommand: (id: string, args: Readonly<Record<string, unknown>>) => void;
  readonly showToast: (toast: SkeinToast) => void;
  readonly onClose: () => void;
  /** Makes the dialog's vision client (the vision worker's by default). */
  readonly createClient?: () => VisionClient;
}

const rgbCss = ({ r, g, b }: Rgb) => `rgb(${r} ${g} ${b})`;
const sameRgb = (a: Rgb | null, b: Rgb) => a !== null && a.r === b.r && a.g === b.g && a.b === b.b;

const EXAMPLES = [
  ["skein.example.paper", paperPicture],
  ["skein.example.lamp", lampPicture],
  ["skein.example.shadow", shadowPicture],
] as const;

function Coaching({ t }: { readonly t: Translate }) {
  return (
    <div className="vq-skein-coaching">
      <p>{t("skein.coaching")}</p>
      <ul className="vq-skein-examples" aria-label={t("skein.examples")}>
        {EXAMPLES.map(([key, src]) => (
          <li key={key}>
            <figure>
              <img src={src} alt="" width={120} height={80} />
              <figcaption>{t(key)}</figcaption>
            </figure>
          </li>
        ))}
      </ul>
    </div>
  );
}

/** A tag at a picture point given in fractions of the picture. */
function StageTag({ at, children }: { readonly at: { x: number; y: number }; readonly children: ReactNode }) {
  const { scale, width, height } = useStageGeometry();
  return (
    <span className="vq-skein-tag" role="note" style={{ left: at.x * width * scale, top: at.y * height * scale }}>
      {children}
    </span>
  );
}

function Chip({ color, label }: { readonly color: Rgb; readonly label: string }) {
  return (
    <figure className="vq-skein-chip" role="group" aria-label={`${label}: ${rgbToHex(color)}`}>
      <span className="vq-skein-chip__swatch" style={{ background: rgbCss(color) }} />
      <figcaption aria-hidden="true">
        <span>{label}</span>
        <code>{rgbToHex(color)}</code>
      </figcaption>
    </figure>
  );
}

/** The side panel: what the reader found, the colours, and the options. */
function SidePanel({
  photo,
  view,
  color,
  settings,
  moreOpen,
  t,
}: {
  readonly photo: SkeinPhoto;
  readonly view: SkeinView;
  readonly color: Rgb | null;
  readonly settings: VisionSettings | undefined;
  readonly moreOpen: boolean;
  readonly t: Translate;
}) {
  const { reading } = photo;
  const result = reading?.result ?? null;
  const notes = noteKeys(view);
  const allowB = skeinSettings(settings).brightenerAllowB;
  const modes: readonly { value: SkeinMode; label: string }[] = [
    { value: "full", label: t("skein.mode.full") },
    { value: "whiteBalanceOnly", label: t("skein.mode.whiteBalanceOnly") },
  ];
  return (
    <div className="vq-skein-side">
      {photo.busy && !reading ? (
        <p className="vq-skein-looking" role="status">
          <Spinner />
          {t("skein.looking")}
        </p>
      ) : null}
      {photo.failed ? (
        <p className="vq-skein-warning" role="alert">
          {photo.failed}
        </p>
      ) : null}
      {notes.map((key) => (
        <p key={key} className="vq-skein-note" role="note">
          {t(key)}
          {key === "skein.note.noPaper" ? (
            <>
              {" "}
              <Button variant="link" aria-pressed={photo.useAsIs} onClick={() => photo.setUseAsIs(!photo.useAsIs)}>
                {t("skein.useAsIs")}
              </Button>
            </>
          ) : null}
        </p>
      ))}
      {result && color ? (
        <div className="vq-skein-chips">
          <Chip color={result.asPhotographed} label={t("skein.chip.photographed")} />
          <Chip color={color} label={t(correctionLabelKey(view))} />
        </div>
      ) : null}
      {result?.variegated ? (
        <>
          <p>{t("skein.variegated")}</p>
          <div className="vq-skein-strip" role="group" aria-label={t("skein.strip")}>
            {result.colors.map(({ rgb, share }, i) => (
              <button
                key={i}
                type="button"
                className="vq-skein-strip__color"
                style={{ background: rgbCss(rgb), flexGrow: share }}
                aria-pressed={sameRgb(photo.picked, rgb)}
                aria-label={t("skein.strip.color", { hex: rgbToHex(rgb), share: Math.round(share * 100) })}
                onClick={() => photo.pick(rgb)}
              />
            ))}
          </div>
        </>
      ) : null}
      {result ? (
        <p className="vq-skein-hint">{t(uncorrected(view) ? "skein.notCorrected" : "skein.approximate")}</p>
      ) : null}
      {moreOpen ? (
        <section className="vq-skein-more" aria-label={t("skein.moreOptions")}>
          <SegmentedControl label={t("skein.correctFor")} options={modes} value={photo.mode} onChange={photo.setMode} />
          {reading?.notes.includes("paperBlue") ? (
            <p className="vq-skein-hint">{t(allowB < 0 ? "skein.blueAllowed" : "skein.blueWarm")}</p>
          ) : null}
          {reading?.paper ? (
            <p className="vq-skein-hint">{t("skein.paperRead", { hex: rgbToHex(reading.paper.rgb) })}</p>
          ) : null}
        </section>
      ) : null}
      {color ? (
        <Disclosure title={t("skein.typeColor")}>
          <ColorValueField
            value={color}
            onCommit={(typed) => {
              const checked = checkedRgb(typed);
              if (checked) photo.pick(checked);
            }}
          />
        </Disclosure>
      ) : null}
    </div>
  );
}

/** "Match to my skein": the colour of a skein photographed on white paper, for a palette colour of the active chart. */
export function SkeinDialog(props: SkeinDialogProps) {
  const { paletteKey, chart, settings, t, runCommand, onClose } = props;
  const photo = useSkeinPhoto({ t, settings, createClient: props.createClient });
  const input = usePhotoInput(props.photoDeps, { workMaxSide: SKEIN_WORK_SIDE, onPhoto: photo.load });
  const [moreOpen, setMoreOpen] = useState(false);
  const target = chartTarget(chart, paletteKey);
  const view: SkeinView = photo;
  const color = checkedRgb(colorInUse(view));
  const usable = color !== null && colorUsable(view);
  const name = t("skein.name");
  const { picture, reading } = photo;

  const findShade = () => {
    if (!color) return;
    runCommand("color.shadeFor", { key: target.entry?.key ?? null, r: color.r, g: color.g, b: color.b, name });
    onClose();
  };
  const setOrAdd = () => {
    if (!color || !target.canChange) return;
    const entry = target.entry;
    if (entry && chart) {
      if (setEntryColor(chart, entry, color, t("skein.history", { color: entry.name }))) {
        const doc = chart.doc;
        props.showToast({
          message: t("skein.toast", { color: entry.name }),
          action: { label: t("toast.undo"), run: () => void doc?.undo() },
        });
      }
    } else runCommand("color.addRgb", { r: color.r, g: color.g, b: color.b, name });
    onClose();
  };

  const shapes: StageShape[] = [
    ...(reading?.paper ? [{ kind: "outline", segments: reading.paper.outline, tone: "accent" } as const] : []),
    ...(reading?.yarn ? [{ kind: "outline", segments: reading.yarn.outline, tone: "warm" } as const] : []),
  ];
  const paperTag = reading?.paper ? tagPoint(reading.paper.outline) : null;
  const yarnTag = reading?.yarn ? tagPoint(reading.yarn.outline) : null;

  const footerStart = (
    <div className="vq-skein-footer-notes">
      <span>{t("skein.footer.approximate")}</span>
      {picture && !target.hasChart ? <span>{t("skein.footer.noChart")}</span> : null}
      {picture && target.hasChart && !target.canChange ? <span>{t("skein.footer.readOnly")}</span> : null}
    </div>
  );
  const footer = (
    <>
      <Button onClick={onClose}>{t("skein.cancel")}</Button>
      <Button disabled={!usable} onClick={findShade}>
        {t("skein.findShade")}
      </Button>
      <PrimaryButton disabled={!usable || !target.canChange} onClick={setOrAdd}>
        {t(target.entry ? "skein.set" : "skein.add")}
      </PrimaryButton>
    </>
  );

  return (
    <DialogFrame
      title={t("skein.title")}
      size="xl"
      fill={picture !== null}
      body={picture ? "fit" : "scroll"}
      onClose={onClose}
      closeLabel={t("skein.close")}
      footer={footer}
      footerStart={footerStart}
    >
      {picture ? (
        <div className="vq-skein-layout">
          <div className="vq-skein-main">
            <div className="vq-skein-toolbar">
              <Button aria-pressed={photo.target === "paper"} onClick={() => photo.setTarget("paper")}>
                {t("skein.tapPaper")}
              </Button>
              <Button aria-pressed={photo.target === "yarn"} onClick={() => photo.setTarget("yarn")}>
                {t("skein.tapYarn")}
              </Button>
              <Button onClick={input.choose} disabled={input.busy}>
                {t("skein.another")}
              </Button>
              <Button aria-expanded={moreOpen} onClick={() => setMoreOpen(!moreOpen)}>
                {t("skein.moreOptions")}
              </Button>
            </div>
            <PhotoStage
              picture={{
                width: picture.image.width,
                height: picture.image.height,
                display: picture.display,
                displayWidth: picture.displayWidth,
                displayHeight: picture.displayHeight,
              }}
              label={t(photo.target === "paper" ? "skein.stage.paper" : "skein.stage.yarn")}
              shapes={shapes}
              onTap={photo.tap}
            >
              {paperTag ? <StageTag at={paperTag}>{t("skein.tag.paper")}</StageTag> : null}
              {yarnTag ? <StageTag at={yarnTag}>{t("skein.tag.yarn")}</StageTag> : null}
            </PhotoStage>
            {input.error ? (
              <p className="vq-skein-warning" role="alert">
                {input.error}
              </p>
            ) : null}
          </div>
          <SidePanel photo={photo} view={view} color={color} settings={settings} moreOpen={moreOpen} t={t} />
        </div>
      ) : (
        <PhotoIntake photo={input} label={t("skein.intake")} t={t} coaching={<Coaching t={t} />} />
      )}
    </DialogFrame>
  );
}
