import { useEffect, useMemo, useRef, useState } from "react";
import { suggestedColorCount } from "../../document";
import { projectCellAspect, type ChartSizeChoice, type PhotoProject } from "../../photo";
import { isEmbroideryFileName, PhotoDecodeError, pictureErrorText } from "../../photo/intake";
import { Button, PrimaryButton, SCROLL_COLUMN, Spinner, cx } from "../../shell/components";
import { useCore, useSettings } from "../../shell/core";
import type { ReadFile } from "../../shell/intake";
import { ChartPreview } from "./ChartPreview";
import { CropView } from "./CropView";
import { EmbroideryNotice } from "./EmbroideryNotice";
import { FitChooser } from "./FitChooser";
import { LassoView } from "./LassoView";
import { makePhotoChart } from "./make";
import { PixelArtColors, PixelArtSize, PixelArtSuggestion } from "./PixelArt";
import { enlargesFirst, openSource, type OpenedPhoto } from "./open";
import { arrivingPicture, usePictureClaim } from "./picture-claim";
import { WHOLE_CROP } from "./crop";
import { PreviewPanes } from "./PreviewPanes";
import { isCurrent, NO_PREVIEW, PreviewRunner, type PreviewState } from "./preview";
import { CropStep, type PictureSize } from "./CropStep";
import { fitApplies, fitPlaceFor, followShape, frameAspect } from "./shape";
import { SizeReadout } from "./SizeReadout";
import { SizeStep } from "./SizeStep";
import { ColorsStep } from "./ColorsStep";
import { Stepper } from "./Stepper";
import { useSubjectMask, type SubjectEvent } from "./subject-mask";
import {
  backgroundInEffect,
  goToStep,
  hasStitches,
  initialSettings,
  MAX_COLORS,
  MIN_COLORS,
  nextStep,
  planFor,
  previewKey,
  recommendKey,
  runSettings,
  turnedSize,
  withRecommendation,
} from "./state";
import "./photo-screen.css";

export interface PhotoScreenProps {
  readonly tabId: string;
  readonly source: ReadFile;
  readonly project: PhotoProject;
  readonly size?: ChartSizeChoice;
  /** Back to the view the screen was opened from. */
  readonly onBack: () => void;
  /** The picture picker again, with the same project. */
  readonly onChooseAnother: () => void;
}

type Load =
  | { readonly kind: "loading" }
  | { readonly kind: "ready"; readonly opened: OpenedPhoto }
  | { readonly kind: "error"; readonly message: string };

/**
 * A picture becomes a chart: the screen opens the source in a photo engine
 * (which it owns until it closes), leads through the picture, size and
 * colour steps with a live preview, and makes the chart in the start tab's
 * place.
 */
export function PhotoScreen(given: PhotoScreenProps) {
  const core = useCore();
  const { t } = core;
  const [load, setLoad] = useState<Load>({ kind: "loading" });
  // A picture pasted or dropped on the screen can take the source's place.
  const [source, setSource] = useState(given.source);
  useEffect(() => setSource(given.source), [given.source]);
  const props = { ...given, source };
  usePictureClaim(
    () => arrivingPicture(load.kind, load.kind === "ready" && load.opened.embroidery !== null),
    setSource,
  );

  useEffect(() => {
    let alive = true;
    let engine: OpenedPhoto["engine"] | null = null;
    setLoad({ kind: "loading" });
    openSource(
      props.source,
      () => alive,
      (message) => core.log.warn("photo.workerFailed", { message }),
    ).then(
      (opened) => {
        if (!alive) return opened.engine.dispose();
        engine = opened.engine;
        core.log.info("photo.opened", { w: opened.width, h: opened.height, mode: opened.engine.mode });
        setLoad({ kind: "ready", opened });
      },
      (error: unknown) => {
        if (!alive) return;
        core.log.warn("photo.unreadable", { kind: error instanceof PhotoDecodeError ? error.kind : "other" });
        setLoad({ kind: "error", message: pictureErrorText(t, error, core.platform) });
      },
    );
    return () => {
      alive = false;
      engine?.dispose();
    };
  }, [core, t, props.source]);

  if (load.kind === "ready") return <PhotoReady {...props} opened={load.opened} />;
  return (
    <div className="vq-photo" data-step="crop" data-preview="none">
      <PhotoHead source={props.source} onBack={props.onBack} />
      {load.kind === "loading" ? (
        <p className="vq-photo__status" role="status">
          <Spinner /> {t("photo.loading")}
        </p>
      ) : (
        <div className="vq-photo__error" role="alert">
          <p>{load.message}</p>
          <div className="vq-photo__row">
            <PrimaryButton onClick={props.onChooseAnother}>{t("error.photoUnreadable.action")}</PrimaryButton>
            <Button onClick={props.onBack}>{t("action.cancel")}</Button>
          </div>
        </div>
      )}
    </div>
  );
}

function PhotoHead({
  source,
  onBack,
  children,
}: {
  readonly source: ReadFile;
  readonly onBack: () => void;
  readonly children?: React.ReactNode;
}) {
  const { t } = useCore();
  return (
    <header className="vq-photo__head">
      <Button variant="link" icon="chevron-left" onClick={onBack}>
        {t("action.back")}
      </Button>
      <h1 tabIndex={-1} data-view-heading>
        {t(isEmbroideryFileName(source.name) ? "embroidery.title" : "photo.title")}
      </h1>
      {children}
    </header>
  );
}

function PhotoReady({
  tabId,
  source,
  project,
  size,
  onBack,
  opened,
}: PhotoScreenProps & { readonly opened: OpenedPhoto }) {
  const core = useCore();
  const { t } = core;
  const { editor } = useSettings();
  const design = opened.embroidery;
  const designColors = design ? suggestedColorCount(design, MIN_COLORS, MAX_COLORS) : undefined;
  const [settings, setSettings] = useState(() => initialSettings(project, size, designColors, design === null));
  const [preview, setPreview] = useState<PreviewState>(NO_PREVIEW);
  const [requested, setRequested] = useState(false);
  const [making, setMaking] = useState(false);
  const asked = useRef<string | null>(null);
  const runner = useMemo(() => new PreviewRunner(opened.engine, setPreview), [opened.engine]);
  useEffect(() => () => runner.dispose(), [runner]);

  const { analysis } = opened;
  const finder = core.services.subject;
  const subject = useSubjectMask({
    engine: opened.engine,
    finder,
    wanted:
      settings.removeBackground &&
      !analysis.hasTransparency &&
      settings.backgroundMethod === "subject" &&
      !settings.pixelArt,
    rotation: settings.rotation,
    onEvent: (event: SubjectEvent) => {
      if (event.kind === "fallback") core.log.warn("photo.subjectFallback", { reason: event.reason });
      else core.log.info(`photo.subject.${event.kind}`, { ms: event.ms });
    },
  });
  // Subject finding failed: removal goes on by colour, and the screen says so.
  useEffect(() => {
    if (subject.status === "fallback")
      setSettings((s) =>
        s.backgroundMethod === "subject" ? { ...s, backgroundMethod: "color", subjectFallback: true } : s,
      );
  }, [subject.status]);
  // The host's model stays loaded while the screen is open.
  useEffect(() => () => void finder?.release(), [finder]);
  const plan = planFor(settings, opened.width, opened.height, analysis.pixelScale);
  const picture: PictureSize = {
    width: opened.width,
    height: opened.height,
    turned: turnedSize(settings.rotation, opened.width, opened.height),
  };
  const place = fitPlaceFor(settings, plan.cols, plan.rows, picture.turned.width, picture.turned.height);
  const preEnlarge = useMemo(() => enlargesFirst(opened, plan.cols, plan.rows), [opened, plan.cols, plan.rows]);
  const background = backgroundInEffect(settings, analysis.hasTransparency, subject.maskId);
  const run = runSettings(settings, plan, { place, preEnlarge, distinctColors: analysis.distinctColors, background });
  const key = previewKey(run);
  const current = isCurrent(preview, key);

  useEffect(() => {
    const recommend = !settings.pixelArt && recommendKey(run) !== asked.current;
    asked.current = recommendKey(run);
    runner.request(run, recommend);
    // The key stands for every field of the run.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [runner, key]);

  useEffect(() => setSettings((s) => withRecommendation(s, preview.recommended)), [preview.recommended]);

  const chart = preview.chart;
  const empty = chart !== null && !hasStitches(chart);
  useEffect(() => {
    if (!requested || !current || making || !chart || subject.status === "working") return;
    setRequested(false);
    if (!hasStitches(chart)) return;
    setMaking(true);
    void makePhotoChart(core, tabId, source.name, { chart, project: settings.project, notes: design?.notes }).finally(
      () => setMaking(false),
    );
  }, [requested, current, making, chart, core, tabId, source.name, settings.project, design, subject.status]);

  const next = nextStep(settings.step);
  const busy = making || requested;
  return (
    <div
      className="vq-photo"
      data-step={settings.step}
      data-preview={preview.updating ? "updating" : chart ? "ready" : "none"}
      data-engine={opened.engine.mode}
    >
      <PhotoHead source={source} onBack={onBack}>
        <Stepper
          step={settings.step}
          visited={settings.visited}
          onStep={(step) => setSettings((s) => goToStep(s, step))}
        />
      </PhotoHead>
      <div className="vq-photo__body">
        <section className="vq-photo__panel" data-frame-panel="">
          <div className={cx("vq-photo__controls", SCROLL_COLUMN)}>
            {analysis.looksLikePixelArt && !settings.pixelArt && !settings.pixelArtDismissed && (
              <PixelArtSuggestion settings={settings} onSettings={setSettings} />
            )}
            {design && <EmbroideryNotice info={design} />}
            {settings.step === "crop" && (
              <CropStep
                settings={settings}
                onSettings={setSettings}
                big={opened.big}
                picture={picture}
                background={{ seeThrough: analysis.hasTransparency, status: subject.status }}
              />
            )}
            {settings.step === "size" && settings.pixelArt && (
              <PixelArtSize settings={settings} onSettings={setSettings} />
            )}
            {settings.step === "colors" && settings.pixelArt && (
              <PixelArtColors
                settings={settings}
                onSettings={setSettings}
                distinctColors={analysis.distinctColors}
                colors={chart?.colors.length}
              />
            )}
            {settings.step === "size" && !settings.pixelArt && (
              <SizeStep
                settings={settings}
                onSettings={(change) =>
                  setSettings((s) => followShape(s, change(s), picture.turned.width, picture.turned.height))
                }
                plan={plan}
                units={editor.units}
              />
            )}
            {settings.step === "colors" && !settings.pixelArt && (
              <ColorsStep
                settings={settings}
                onSettings={setSettings}
                chart={chart}
                recommended={preview.recommended}
                designColors={designColors}
              />
            )}
            {preview.failed && (
              <p className="vq-photo__banner" role="alert">
                {t("error.photoUnreadable")}
              </p>
            )}
            {!preview.failed && empty && (
              <p className="vq-photo__banner" role="alert">
                {t("photo.noColors")}
              </p>
            )}
          </div>
          <SizeReadout plan={plan} project={settings.project} units={editor.units} />
          <div className="vq-photo__actions">
            {next && (
              <Button onClick={() => setSettings((s) => goToStep(s, next))}>
                {t("photo.next", { step: t(`photo.step.${next}`) })}
              </Button>
            )}
            <PrimaryButton
              className="vq-photo__make"
              disabled={busy || preview.failed || empty}
              aria-busy={busy}
              onClick={() => setRequested(true)}
            >
              {busy ? t(subject.status === "working" ? "photo.bg.finishing" : "photo.making") : t("photo.make")}
            </PrimaryButton>
          </div>
        </section>
        <PreviewPanes
          step={settings.step}
          photo={
            opened.display && (
              <CropView
                display={opened.display}
                rotation={settings.rotation}
                brightness={settings.brightness}
                contrast={settings.contrast}
                crop={settings.freehand ? WHOLE_CROP : settings.crop}
                aspect={frameAspect(settings, picture.turned.width, picture.turned.height)}
                interactive={settings.step === "crop" && !settings.pixelArt && !settings.freehand}
                onCrop={(crop) => setSettings((s) => ({ ...s, crop }))}
              >
                {settings.freehand && (
                  <LassoView
                    outline={settings.lasso}
                    interactive={settings.step === "crop" && !settings.lasso}
                    onOutline={(lasso) => setSettings((s) => ({ ...s, lasso }))}
                  />
                )}
              </CropView>
            )
          }
          chart={
            <>
              <ChartPreview
                chart={chart}
                cellAspect={projectCellAspect(settings.project)}
                updating={preview.updating}
              />
              {settings.step !== "crop" && place && fitApplies(settings) && (
                <FitChooser
                  fit={settings.fit}
                  place={place}
                  cols={plan.cols}
                  rows={plan.rows}
                  cellAspect={projectCellAspect(settings.project)}
                  onFit={(fit) => setSettings((s) => ({ ...s, fit }))}
                />
              )}
            </>
          }
        />
      </div>
    </div>
  );
}
